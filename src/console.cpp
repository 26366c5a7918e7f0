// How the page is written and the key is read, the same on every system.
#include "console.hpp"
#include "key.hpp"
#include "system.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace
{

bool would_block(int error)
{
	return error == EAGAIN || error == EWOULDBLOCK;
}

// Reads at most size bytes as read does, except that an interrupted read and
// a non-blocking fd with nothing yet mean waiting, not the end of input.  A
// terminal that is not in canonical mode reads nothing when nothing has been
// typed; that too means waiting, until the terminal hangs up.
std::ptrdiff_t read_when_ready(int fd, char *buffer, std::size_t size, InputKind kind)
{
	Readiness last_wait = Readiness::unknown;
	for (;;) {
		const std::ptrdiff_t count = read_once(fd, buffer, size);
		if (count > 0)
			return count;
		if (count == 0) {
			// A terminal that was just seen ready and still gives
			// nothing has hung up: Linux reports a hung-up terminal
			// as readable, and select cannot tell a hang-up at all.
			if (kind != InputKind::key_terminal || last_wait == Readiness::ready)
				return 0;
		} else if (errno == EINTR) {
			continue;
		} else if (!would_block(errno)) {
			return -1;
		}
		last_wait = wait_until_ready(fd, Direction::in);
		if (last_wait == Readiness::hung_up)
			return 0;
	}
}

// Reads fd to its key into buffer, and gives back what the last read took
// past the key where fd can take it back.
void take_key(int fd, InputKind kind, char *buffer, std::size_t size)
{
	const std::ptrdiff_t past_key = read_to_key(
	    [fd, kind](char *into, std::size_t most) {
		    return read_when_ready(fd, into, most, kind);
	    },
	    buffer, size);
	if ((kind == InputKind::seekable || kind == InputKind::direct_file) && past_key > 0)
		give_back(fd, past_key);
}

// A record input drops whatever of a record one read does not take, so the
// buffer holds 64 KiB, more than a datagram over the network can carry; a
// longer local record loses its rest, as the manual says.  Like the aligned
// buffer of a file opened for direct access, it stands in a function of its
// own, never taken inline, apart from the common inputs' buffer and left for
// the reads to fill, so that only the input that needs it touches its
// memory: every page of stack that a run touches costs it a page fault, and
// the stack-clash protection touches every page of a frame.
[[gnu::noinline]] void wait_for_key_in_records(int fd)
{
	constexpr std::size_t size = std::size_t{64} * 1024;
	std::array<char, size> buffer;
	take_key(fd, InputKind::records, buffer.data(), size);
}

// A file opened for direct access takes reads only into memory aligned to
// its blocks.
[[gnu::noinline]] void wait_for_key_in_direct_file(int fd)
{
	constexpr std::size_t size = 4096;
	alignas(size) std::array<char, size> buffer;
	take_key(fd, InputKind::direct_file, buffer.data(), size);
}

} // namespace

int write_all(int fd, std::string_view text)
{
	while (!text.empty()) {
		const std::ptrdiff_t count = write_once(fd, text.data(), text.size());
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
		if (!would_block(errno))
			return errno;
		wait_until_ready(fd, Direction::out);
	}
	return 0;
}

void report_write_error(int error)
{
	// One write where the system takes it whole, so that the line is not
	// interleaved with another's; a longer reason than the line holds is
	// cut short.
	static constexpr std::string_view prefix = "wordpage: write error: ";
	// Measured here rather than by string_view, whose constructor would
	// draw in the C++ run-time library's exception support.
	const char *const message = std::strerror(error);
	const std::string_view reason(message, std::strlen(message));
	std::array<char, 256> line{};
	const std::size_t length = std::min(prefix.size() + reason.size(), line.size() - 1);
	std::copy(prefix.begin(), prefix.end(), line.begin());
	std::copy_n(reason.begin(), length - prefix.size(), line.begin() + prefix.size());
	line[length] = '\n';
	// Nothing is left to tell of a report that fails.
	static_cast<void>(write_all(standard_error, std::string_view(line.data(), length + 1)));
}

void wait_for_key(int fd)
{
	const InputKind kind = input_kind(fd);
	if (kind == InputKind::records) {
		wait_for_key_in_records(fd);
		return;
	}
	if (kind == InputKind::direct_file) {
		wait_for_key_in_direct_file(fd);
		return;
	}
	// A terminal in canonical mode hands over at most one line per read, and
	// 4 KiB holds the longest line it keeps.  Only an input with an offset
	// can give back what was read past the key; anything else is read a
	// byte at a time.
	std::array<char, 4096> buffer{};
	const bool whole_buffer = kind == InputKind::line_terminal || kind == InputKind::seekable;
	take_key(fd, kind, buffer.data(), whole_buffer ? buffer.size() : 1);
}
