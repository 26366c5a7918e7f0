// The few calls on a file descriptor that the console needs from each system.
#pragma once

#include <cstddef>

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
