// Writing the page and waiting for a key with the calls of a POSIX system.
#include "console.hpp"
#include "key.hpp"

#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace
{

bool would_block(int error)
{
	return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until fd is ready for events, or reports an error or a hang-up that
// the next read or write will then tell.  Returns false if poll failed.
bool wait_until_ready(int fd, short events)
{
	pollfd watched{fd, events, 0};
	for (;;) {
		if (poll(&watched, 1, -1) != -1)
			return true;
		if (errno != EINTR)
			return false;
	}
}

// Reads at most size bytes as read does, except that an interrupted read and
// a non-blocking fd with nothing yet mean waiting, not the end of input.
ssize_t read_when_ready(int fd, char *buffer, std::size_t size)
{
	for (;;) {
		const ssize_t count = read(fd, buffer, size);
		if (count != -1 || (errno != EINTR && !would_block(errno)))
			return count;
		if (would_block(errno) && !wait_until_ready(fd, POLLIN))
			return -1;
	}
}

} // namespace

int write_all(int fd, std::string_view text)
{
	while (!text.empty()) {
		const ssize_t count = write(fd, text.data(), text.size());
		if (count > 0) {
			text.remove_prefix(static_cast<std::size_t>(count));
			continue;
		}
		// A write that takes nothing and reports nothing would loop for
		// ever; it must not pass for success either.
		if (count == 0)
			return EIO;
		if (errno == EINTR)
			continue;
		if (!would_block(errno) || !wait_until_ready(fd, POLLOUT))
			return errno;
	}
	return 0;
}

void report_write_error(int error)
{
	// One call, so that the line cannot be interleaved with another's.
	static constexpr std::string_view prefix = "wordpage: write error: ";
	char *reason = std::strerror(error);
	std::array<iovec, 3> line{iovec{const_cast<char *>(prefix.data()), prefix.size()},
				  iovec{reason, std::strlen(reason)},
				  iovec{const_cast<char *>("\n"), 1}};
	// Nothing is left to tell of a report that fails.
	const ssize_t written = writev(standard_error, line.data(), static_cast<int>(line.size()));
	static_cast<void>(written);
}

void wait_for_key(int fd)
{
	// A terminal hands over at most one line per read, and a 4 KiB buffer
	// holds the longest line it keeps.  Only a fd with an offset can give
	// back what was read past the key; anything else is read a byte at a time.
	std::array<char, 4096> buffer{};
	const bool terminal = isatty(fd) == 1;
	const bool seekable = !terminal && lseek(fd, 0, SEEK_CUR) != -1;
	const std::size_t size = terminal || seekable ? buffer.size() : 1;
	const std::ptrdiff_t past_key = read_to_key(
	    [fd](char *into, std::size_t most) { return read_when_ready(fd, into, most); },
	    buffer.data(), size);
	if (seekable && past_key > 0)
		lseek(fd, static_cast<off_t>(-past_key), SEEK_CUR);
}
