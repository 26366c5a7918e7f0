// The few calls that the program needs from each system: its descriptors and its clock.
#pragma once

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

// What an input is, which decides how the wait reads it.
enum class InputKind {
	// A terminal in canonical mode: it hands over at most one line a read.
	line_terminal,
	// A terminal in any other mode: a read takes what has been typed, and
	// may take nothing at all without the input having ended.
	key_terminal,
	// An input with an offset, which can be moved back over what was read
	// past the key.
	seekable,
	// An input with an offset that was opened for direct access: a read
	// must go to memory aligned to the file system's blocks.
	direct_file,
	// A datagram or sequenced-packet socket: a read takes one whole record
	// and drops what does not fit.
	records,
	// A pipe, a stream socket or anything else that can give nothing back.
	stream,
};

InputKind input_kind(int fd);

// One read or write, as the system does it: the count, or -1 with the
// reason in errno.
std::ptrdiff_t read_once(int fd, char *buffer, std::size_t size);
std::ptrdiff_t write_once(int fd, const char *text, std::size_t size);

enum class Direction { in, out };

// What waiting on a descriptor learnt.  Where the system could not watch it,
// the wait only paused, and the caller tries again.
enum class Readiness { ready, hung_up, unknown };

// Waits until fd can be read or written without blocking, or can tell an
// error or a hang-up through the next call.  It never fails: where the
// system cannot watch fd, it pauses briefly instead.
Readiness wait_until_ready(int fd, Direction direction);

// Moves the offset of fd back by count bytes.
void give_back(int fd, std::ptrdiff_t count);

// Closes fd; returns 0, or the error number of the failure.
int close_descriptor(int fd);
