// The kinds of input and output that a child is given, and the two ends that the caller makes.
// Each kind has one row of one table (stream_kinds.cpp): its name, the
// maker of its two ends, if it has two, and why a system may lack it.
#pragma once

#include "descriptor.hpp"

#include <iosfwd>
#include <string>
#include <utility>

// Each kind of input and output that the program is given.  A non-blocking
// pipe or socket is non-blocking at the program's end; as an output, the
// pipe is full before the program starts, until the test reads from it.  A
// pipe in packet mode hands over one write a read, as a datagram socket
// does.  A TCP socket is a loopback connection.  A socket with a low-water
// mark wakes no reader, and a blocking read or look waits, until
// low_water_mark bytes are there.  A broken pipe has no reader left.  The terminal is a new
// pseudo-terminal that takes the three standard streams; as two ends, the
// terminal's controlling side reads what its other side writes.  A file is the one
// at the stream's path; given is a descriptor the caller opened and keeps.
enum class StreamKind {
	pipe,
	nonblocking_pipe,
	packet_pipe,
	fifo,
	stream_socket,
	nonblocking_stream_socket,
	tcp_socket,
	low_water_stream_socket,
	low_water_tcp_socket,
	datagram_socket,
	sequenced_packet_socket,
	file,
	null,
	full,
	closed,
	broken_pipe,
	terminal,
	terminal_controller,
	given,
};

// The kind's name in a test's name: "Pipe", "DatagramSocket"...
std::string name_of(StreamKind kind);

// Writes the kind's name, so that a failure names the kind it was on.
std::ostream &operator<<(std::ostream &out, StreamKind kind);

// Why this system cannot make the kind, or empty where it can.
std::string why_unavailable(StreamKind kind);

// The two ends of an input or output that the caller makes: the reader
// and the writer, one descriptor each, closed at exec.  A FIFO's reader is
// opened before its writer without waiting for one, then made to wait as a
// pipe's does, and sees the end once the writer is closed; the FIFO is gone
// from its directory once both are open, so that the directory can hold the
// next.  A file's reader reads from its start, and path names the file, for
// further readers.
struct Ends {
	Descriptor reader;
	Descriptor writer;
	std::string path{};
};

// Makes an input or output of kind pipe, nonblocking_pipe, packet_pipe,
// fifo, the sockets, terminal_controller or file, with the file or FIFO it
// needs in directory.
Ends make_ends(StreamKind kind, const std::string &directory);

// The receive low-water mark, in bytes, of the reader of a kind with one:
// more than a test's white space, key and rest make together.
inline constexpr int low_water_mark = 100;

// The receive low-water mark of the socket fd, as the system reports it.
int low_water_mark_of(int fd);

// Sets the receive low-water mark of the socket fd, as its owner may while
// the program waits on it.
void set_low_water_mark(int fd, int mark);

// Whether the system has a device that is always full.
bool has_full_device();

// One of the child's standard streams: a kind, and the path of a file or
// the descriptor given.
struct Stream {
	StreamKind kind = StreamKind::pipe;
	std::string path{};
	int descriptor = -1;

	// A kind alone reads as the stream of that kind.
	// cppcheck-suppress noExplicitConstructor
	Stream(StreamKind stream_kind) : kind(stream_kind) {} // NOLINT(google-explicit-constructor)
	Stream(StreamKind stream_kind, std::string file, int fd)
	    : kind(stream_kind), path(std::move(file)), descriptor(fd)
	{
	}
};

// The file at path, read or written from its start.
Stream file_at(std::string path);
// A descriptor that the caller opened and keeps.
Stream given(int fd);
