// How the page is written and the key is read, the same on every system.
#include "console.hpp"
#include "key.hpp"
#include "system.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace
{

// Makes call(), one read or look at fd as the system does it, until it
// gives a result that is neither an interruption nor, from a non-blocking
// fd, nothing yet: those mean waiting, not the end of input.  A stream
// socket is read only once it holds something, since the system would not
// wake a read below its low-water mark, which its owner may raise at any
// time.  A wait that finds fd ready, and a call that still finds nothing,
// mean bytes that the call cannot take, as an out-of-band byte: select
// would report them at once again, so a look gives up, and a read pauses
// before it tries again.
template <typename Call>
Result when_ready(int fd, InputKind kind, bool looks, Call call)
{
	Readiness last = Readiness::paused_try_again;
	if (kind == InputKind::stream_socket && !looks)
		last = wait_for_bytes(fd);
	for (;;) {
		const Result result = call();
		if (result.outcome == Outcome::interrupted)
			continue;
		if (result.outcome != Outcome::nothing_yet)
			return result;
		if (last == Readiness::ready) {
			if (looks)
				return {Outcome::cannot};
			last = pause_briefly();
		} else if (kind == InputKind::stream_socket) {
			last = wait_for_bytes(fd);
		} else {
			last = wait_until_ready(fd, Direction::in);
		}
	}
}

Result read_when_ready(int fd, InputKind kind, char *buffer, std::size_t size)
{
	return when_ready(fd, kind, false, [=] { return read_once(fd, buffer, size); });
}

// Reads fd, size bytes a read, to its key, and returns how many bytes the
// last read took past it.
std::ptrdiff_t read_through_key(int fd, InputKind kind, char *buffer, std::size_t size)
{
	return count_read_past_key(
	    [fd, kind](char *into, std::size_t most) {
		    const Result read = read_when_ready(fd, kind, into, most);
		    return read.outcome == Outcome::got ? static_cast<std::ptrdiff_t>(read.count)
							: 0;
	    },
	    buffer, size);
}

// Takes count bytes that a peek has seen, in as many reads as a pipe in
// packet mode needs, each read taking one packet.  False if fewer come.
bool take_seen(int fd, InputKind kind, char *buffer, std::size_t count)
{
	while (count > 0) {
		const Result taken = read_when_ready(fd, kind, buffer, count);
		if (taken.outcome != Outcome::got)
			return false;
		count -= taken.count;
	}
	return true;
}

// Looks at what fd holds, takes the white space it sees, and at last the
// key and nothing after it.  False, having taken only white space, where fd
// cannot be looked at without taking its bytes: any failure of a look is
// taken for that, since the system refuses one for reasons of its own, a
// sandbox's rule or a want of memory, that a read would not meet, and a
// real read error shows again in the read that follows.
bool take_key_by_peeking(int fd, InputKind kind, char *buffer, std::size_t size)
{
	const Peek peek = start_peeking(fd, kind);
	bool peeked = true;
	bool discarding = true;
	KeyScan scan;
	for (;;) {
		const Result seen =
		    when_ready(fd, kind, true, [&] { return peek_once(fd, peek, buffer, size); });
		if (seen.outcome != Outcome::got) {
			peeked = seen.outcome == Outcome::ended;
			break;
		}
		const char *const end = buffer + seen.count;
		const char *const key = find_key_in_read(scan, buffer, seen.count, size);
		// White space alone is taken uncopied where the system can: what
		// it leaves, the next look sees again.
		if (key == end && discarding) {
			const Result taken = discard_seen(fd, peek, buffer, seen.count);
			if (taken.outcome == Outcome::got)
				continue;
			if (taken.outcome == Outcome::cannot)
				discarding = false;
		}
		const std::size_t through_key =
		    key == end ? seen.count : static_cast<std::size_t>(key + 1 - buffer);
		if (!take_seen(fd, kind, buffer, through_key) || key != end)
			break;
	}
	stop_peeking(peek);
	return peeked;
}

// Reads a terminal to its key, in the mode it is in at each read, which
// another process may change during the wait.  The read comes first, with
// no select before it, so that job control acts on it: a background job is
// stopped by SIGTTIN, and one in an orphaned group is refused with EIO,
// which ends the wait.  Out of canonical mode a read of one byte returns
// once one byte is typed, whatever MIN asks, while select would wait for
// MIN bytes; there a read of nothing means nothing typed yet, and only then
// is the terminal waited on, and a read of nothing just after the terminal
// was seen ready is a hang-up.  In canonical mode it is the end of input.
void read_terminal_through_key(int fd, InputKind kind, char *buffer, std::size_t size)
{
	const auto mode_now = [fd](InputKind before) {
		const InputKind now = input_kind(fd);
		// A terminal that hangs up may no longer say what it is.
		return now == InputKind::line_terminal || now == InputKind::key_terminal ? now
											 : before;
	};
	Readiness last = Readiness::paused_try_again;
	for (;;) {
		kind = mode_now(kind);
		const Result read =
		    read_once(fd, buffer, kind == InputKind::line_terminal ? size : 1);
		switch (read.outcome) {
		case Outcome::got:
			if (find_key(buffer, buffer + read.count) != buffer + read.count)
				return;
			last = Readiness::paused_try_again;
			break;
		case Outcome::ended:
			if (mode_now(kind) == InputKind::line_terminal || last == Readiness::ready)
				return;
			last = wait_until_ready(fd, Direction::in);
			break;
		case Outcome::nothing_yet:
			last = wait_until_ready(fd, Direction::in);
			break;
		case Outcome::interrupted:
			break;
		case Outcome::cannot:
		case Outcome::failed:
			return;
		}
	}
}

} // namespace

int write_all(int fd, std::string_view text)
{
	const char *next = text.data();
	std::size_t left = text.size();
	while (left > 0) {
		const std::ptrdiff_t count = write_once(fd, next, left);
		if (count > 0) {
			next += count;
			left -= static_cast<std::size_t>(count);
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
	// cut short.  Measured here rather than by string_view, whose
	// constructor would draw in the C++ run-time library's exception
	// support.
	const char *const reason = std::strerror(error);
	std::array<char, 256> line{};
	char *const end =
	    std::copy(write_error_prefix.begin(), write_error_prefix.end(), line.begin());
	char *const reason_end = std::copy_n(
	    reason, std::min(std::strlen(reason), static_cast<std::size_t>(line.end() - end) - 1),
	    end);
	*reason_end = '\n';
	// Nothing is left to tell of a report that fails.
	static_cast<void>(write_all(
	    standard_error,
	    std::string_view(line.data(), static_cast<std::size_t>(reason_end + 1 - line.data()))));
}

void wait_for_key(int fd)
{
	// One buffer for every input, static so that no stack limit reaches it,
	// and untouched until a read fills it.  64 KiB holds a datagram of the
	// network whole.  A file opened for direct access needs it aligned to
	// a page, which it is made here rather than by its declaration: a page's
	// alignment would leave a gap in the program's other static data that
	// splits it over one more page, which every run would touch.
	constexpr std::size_t size = std::size_t{64} * 1024;
	constexpr std::size_t page = 4096;
	// Where the linker keeps a place for large data after all the rest, it
	// goes there: in among the static data it would push the C library's
	// own variables onto a page past its end, one more fault every run.
	// Clang before 17 would store that place's zeros in the file.
#if defined(__x86_64__) && defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
	[[gnu::section(".lbss")]] static std::array<char, size + page> buffer;
#else
	static std::array<char, size + page> buffer;
#endif
	const auto start = reinterpret_cast<std::uintptr_t>(buffer.data());
	char *const bytes = buffer.data() + (page - start % page) % page;
	const InputKind kind = input_kind(fd);
	switch (kind) {
	case InputKind::seekable: {
		const std::ptrdiff_t past_key = read_through_key(fd, kind, bytes, size);
		if (past_key > 0)
			give_back(fd, past_key);
		return;
	}
	// A record input hands over one record a read, dropping what the read
	// does not take.
	case InputKind::records:
		read_through_key(fd, kind, bytes, size);
		return;
	case InputKind::line_terminal:
	case InputKind::key_terminal:
		read_terminal_through_key(fd, kind, bytes, size);
		return;
	case InputKind::stream_socket:
	case InputKind::pipe_or_other:
		break;
	}
	// A key that comes first ends the wait in one read of one byte; white
	// space before it is looked at in bulk where fd allows it, and read a
	// byte at a time where it does not.
	if (read_when_ready(fd, kind, bytes, 1).outcome != Outcome::got || !is_white_space(*bytes))
		return;
	if (!take_key_by_peeking(fd, kind, bytes, size))
		read_through_key(fd, kind, bytes, 1);
}
