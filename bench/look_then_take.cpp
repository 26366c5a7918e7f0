// The cheapest reader that looks before it takes: the floor under the wait's socket rows.
//
// It looks at up to 64 KiB a turn, as the wait does, takes what it saw,
// and goes on to the end of its input, comparing nothing.  What it costs
// beyond cat, which takes each byte in its one look, is what looking first
// costs on this system, whatever the reader does with what it sees.
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

int main()
{
	static std::array<char, std::size_t{64} * 1024> buffer;
	for (;;) {
		const ssize_t seen = recv(STDIN_FILENO, buffer.data(), buffer.size(), MSG_PEEK);
		if (seen == 0)
			return 0;
		if (seen == -1 && errno == EINTR)
			continue;
		if (seen == -1) {
			std::perror("look_then_take: look");
			return 1;
		}
		// A TCP socket drops what it saw without copying it; any other
		// copies it into the buffer, as the wait's take does.
		for (ssize_t left = seen; left > 0;) {
			const ssize_t taken = recv(STDIN_FILENO, buffer.data(),
						   static_cast<std::size_t>(left), MSG_TRUNC);
			if (taken > 0)
				left -= taken;
			else if (taken == 0 || errno != EINTR) {
				std::perror("look_then_take: take");
				return 1;
			}
		}
	}
}
