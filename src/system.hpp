// The few calls that the program needs from each system: its descriptors and its clock.
#pragma once

#include <cerrno>
#include <cstddef>
#include <ctime>

// From 2038 a 32-bit time_t can no longer hold the second, and every run
// would print the same page.
static_assert(sizeof(std::time_t) >= 8, "the calendar second needs a 64-bit time_t");

// The calendar second, from the precise clock, the one that date shows:
// time() may read a coarse clock that turns over some milliseconds after
// the true second, so that a run early in a second would print the page of
// the second before.
std::time_t calendar_second();

// What an input is, which decides how the wait reads it.  A terminal's
// mode can change while the wait waits on it, and is asked again before
// each read.  The controlling side of a pseudo-terminal answers for its
// other side's mode, but hands over what that side writes, as a pipe does.
enum class InputKind {
	// A terminal in canonical mode: it hands over at most one line a read.
	line_terminal,
	// A terminal in any other mode: a read takes what has been typed, and
	// may take nothing at all without the input having ended.
	key_terminal,
	// An input with an offset, which can be moved back over what was read
	// past the key.  One opened for direct access, past the system's cache,
	// takes reads only into memory aligned to the file system's blocks,
	// which the wait's buffer is.
	seekable,
	// A datagram or sequenced-packet socket: a read takes one whole record
	// and drops what does not fit.
	records,
	// A stream socket, whose bytes can be looked at before they are taken.
	// Its owner may give it a low-water mark above one byte, as SO_RCVLOWAT
	// sets it, at any time, the wait's own included: then the system wakes
	// no reader, and a blocking read waits, until that many bytes are
	// there, so the wait asks how much it holds before each read and
	// watches it with a pause.
	stream_socket,
	// A pipe, a FIFO or anything else that can give nothing back.
	pipe_or_other,
};

InputKind input_kind(int fd);

// What one read of an input, one look at its bytes or one take of the
// bytes seen did, which the wait acts on.
enum class Outcome {
	// It read, saw or took count bytes, at least one.
	got,
	// The input has ended.
	ended,
	// A non-blocking input holds nothing yet: the caller waits on it.
	nothing_yet,
	// A signal interrupted the call: the caller makes it again at once.
	interrupted,
	// The system will not look at the input, or take its bytes, in this
	// way, for whatever reason: the caller reads them instead.
	cannot,
	// The read failed.
	failed,
};

struct Result {
	Outcome outcome;
	std::size_t count = 0;
};

// Whether a call failed with error only because a non-blocking descriptor
// has nothing for it yet, or no room.
inline bool would_block(int error)
{
	return error == EAGAIN || error == EWOULDBLOCK;
}

// What a call of the system's that returned count did, with errno telling
// why where it returned -1: any failure but an interruption or nothing yet
// is failure, as the caller names it.
inline Result result_of(std::ptrdiff_t count, Outcome failure)
{
	if (count > 0)
		return {Outcome::got, static_cast<std::size_t>(count)};
	if (count == 0)
		return {Outcome::ended};
	if (errno == EINTR)
		return {Outcome::interrupted};
	if (would_block(errno))
		return {Outcome::nothing_yet};
	return {failure};
}

// One read as the system does it.  A read never says cannot.
Result read_once(int fd, char *buffer, std::size_t size);

// One write as the system does it: the count, or -1 with the reason in
// errno, which the program reports.
std::ptrdiff_t write_once(int fd, const char *text, std::size_t size);

enum class Direction { in, out };

// What waiting on a descriptor learnt: that it is ready, or only that the
// system could not watch it and paused, so that the caller tries again.
enum class Readiness { ready, paused_try_again };

// Waits until fd can be read or written without blocking, or can tell an
// error or a hang-up through the next call.  It never fails: where the
// system cannot watch fd, it pauses briefly instead.
Readiness wait_until_ready(int fd, Direction direction);

// Pauses for 10 ms: the wait on a descriptor that the system reports ready
// while a call finds nothing in it, which waiting with select would spin on.
Readiness pause_briefly();

// Waits until a stream socket holds a byte, or has its end or an error to
// tell, whatever its low-water mark is or becomes: it asks how much fd
// holds, by FIONREAD or else by a look at one byte, and watches it with a
// pause of 10 ms while the mark is above one byte, of 100 ms while it is
// one, since a mark raised meanwhile keeps select from waking for fewer
// bytes.  Ready once fd holds something or select says so; where the system
// will say nothing of what fd holds, it returns at once.
Readiness wait_for_bytes(int fd);

// How the wait looks at a stream input's bytes before it takes them.
enum class Look {
	// It cannot, and reads them one at a time.
	not_at_all,
	// By a read that leaves a stream socket's bytes in place.
	socket_peek,
	// By a copy of a pipe's bytes into a pipe of the program's own, read
	// there, which takes nothing from the original.
	pipe_copy,
};

// How the wait takes the white space that a look has seen.
enum class Take {
	// By reading it, as any read.
	reading,
	// By a read of a stream socket that asks for its bytes to be dropped,
	// which a TCP socket does without copying them.
	socket_truncate,
	// By moving a pipe's bytes into the null device, uncopied.
	into_null_device,
};

// What the wait holds while it looks at a stream input's bytes before it
// takes them: how it looks and takes, chosen once when it starts, and
// where a pipe is copied to be looked at, that copy's ends and the null
// device that the bytes seen are then moved into.
struct Peek {
	Look look = Look::not_at_all;
	Take take = Take::reading;
	int copy_read = -1;
	int copy_write = -1;
	int null_device = -1;
};

// Chooses how the wait looks at fd, an input of kind, and takes what it
// sees: the ways that this system has for that kind, where fd allows them.
// A socket whose owner set a peek offset (SO_PEEK_OFF) shows a look what
// lies past that offset rather than what comes next, and is not looked at.
// The null device is used only when what opens at its name is the system's
// null device.
Peek start_peeking(int fd, InputKind kind);

// Copies into buffer up to size bytes of what fd holds, in the way that
// peek chose, and leaves them there for the next read.  A stream socket's
// look never waits, so that it takes no more than is there; where nothing
// is, it finds nothing yet.  Any failure but an interruption or nothing
// yet is cannot: fd cannot be looked at so.
Result peek_once(int fd, const Peek &peek, char *buffer, std::size_t size);

// Takes up to count bytes that a look has just seen from fd, in the way
// that peek chose; never waits.  It may take fewer.  Cannot where fd's
// bytes cannot be taken so, and the caller reads them.
Result discard_seen(int fd, const Peek &peek, char *buffer, std::size_t count);

void stop_peeking(const Peek &peek);

// Moves the offset of fd back by count bytes.
void give_back(int fd, std::ptrdiff_t count);

// Closes fd; returns 0, or the error number of the failure.
int close_descriptor(int fd);

// Where the program is the first process of a PID namespace, which the
// system spares every signal whose action is the default, lets a hang-up,
// an interrupt and a termination that are not ignored end it with the status
// that a shell reports elsewhere for a program that the signal ended: 128
// and the signal's number.  Elsewhere it changes nothing.
void end_on_signals_as_elsewhere();
