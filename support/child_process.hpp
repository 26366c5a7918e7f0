// Runs a program as a child process over three descriptors of the caller's choice.
// Nothing here needs GoogleTest, so that the benchmarks can start the
// program the same way.  Every call that fails throws std::system_error;
// what a system cannot do at all is told by a why_... function beforehand,
// as a reason, empty where it can.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A descriptor that closes itself.
class Descriptor
{
      public:
	Descriptor() = default;
	explicit Descriptor(int fd) noexcept : fd_(fd) {}
	Descriptor(Descriptor &&other) noexcept : fd_(other.release()) {}
	Descriptor &operator=(Descriptor &&other) noexcept;
	Descriptor(const Descriptor &) = delete;
	Descriptor &operator=(const Descriptor &) = delete;
	~Descriptor() { reset(); }

	[[nodiscard]] int get() const noexcept { return fd_; }
	[[nodiscard]] bool is_open() const noexcept { return fd_ != -1; }
	// Closes what it holds and takes fd instead.
	void reset(int fd = -1) noexcept;
	[[nodiscard]] int release() noexcept;

      private:
	int fd_ = -1;
};

// Throws the system's error for errno, saying what failed.
[[noreturn]] void fail(const std::string &what);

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
// fifo, the sockets or file, with the file or FIFO it needs in directory.
Ends make_ends(StreamKind kind, const std::string &directory);

// The receive low-water mark, in bytes, of the reader of a kind with one:
// more than a test's white space, key and rest make together.
inline constexpr int low_water_mark = 100;

// The receive low-water mark of the socket fd, as the system reports it.
int low_water_mark_of(int fd);

// Sets the receive low-water mark of the socket fd, as its owner may while
// the program waits on it.
void set_low_water_mark(int fd, int mark);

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

// How to start a child.
struct Launch {
	std::vector<std::string> arguments{};
	// Replaces the whole environment when set.
	std::optional<std::vector<std::string>> environment{};
	Stream input = StreamKind::pipe;
	Stream output = StreamKind::pipe;
	// A pipe, or a non-blocking pipe that is full at first.
	Stream error = StreamKind::pipe;
};

// A started child, in a process group of its own, which every process it
// starts joins.  When it goes out of scope the whole group is killed, so
// that a test leaves nothing running, whether it passed or failed.
struct Child {
	pid_t pid = -1;               // the child, and its process group
	Descriptor input;             // the test's end of a pipe or socket input
	Descriptor output;            // the test's end of a pipe or socket output
	std::size_t filler = 0;       // bytes that filled a non-blocking output first
	Descriptor error;             // the read end of its standard error
	std::size_t error_filler = 0; // bytes that filled a non-blocking error first
	Descriptor terminal;          // the terminal's controlling side, when it has one
	std::string out;
	std::string err;
	std::optional<int> status; // exit status, or 128 + signal
	// From its start to its end, and the processor time that it and the
	// processes it waited for took, once it has ended.
	std::chrono::steady_clock::time_point started{};
	std::chrono::microseconds run_time{0};
	std::chrono::microseconds processor_time{0};

	Child() = default;
	Child(const Child &) = delete;
	Child &operator=(const Child &) = delete;
	Child(Child &&) = delete;
	Child &operator=(Child &&) = delete;
	~Child();
};

inline constexpr std::chrono::milliseconds patience{10000};

// The directory that temporary files go in: TMPDIR, or /tmp.
std::string temporary_parent();

// A fresh directory for one test's or benchmark's files, in parent, removed
// with all it holds.
struct TemporaryDirectory {
	std::string path;

	TemporaryDirectory() : TemporaryDirectory(temporary_parent()) {}
	explicit TemporaryDirectory(const std::string &parent);
	TemporaryDirectory(const TemporaryDirectory &) = delete;
	TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;
	TemporaryDirectory(TemporaryDirectory &&) = delete;
	TemporaryDirectory &operator=(TemporaryDirectory &&) = delete;
	~TemporaryDirectory();
};

// The whole content of a file.
std::string read_file(const std::string &path);

// Writes content to a new file at path.
void write_file(const std::string &path, std::string_view content);

// Why this system has no pseudo-terminal to give a child, or empty where it has.
std::string why_no_terminal();

// Starts the program at path, a full path, as launch says: by posix_spawn,
// or, on a terminal, by a fork that makes it a session on the terminal.
void start(Child &child, const std::string &path, const Launch &launch);

// Writes all of bytes to fd, resuming an interrupted write; false if a
// write fails.
bool write_whole(int fd, std::string_view bytes);

// One write to an input, then a pause.
struct Chunk {
	std::string bytes;
	std::chrono::milliseconds pause{0};
};

// Writes every chunk to fd, pausing after each; false if a write fails.
bool feed(int fd, const std::vector<Chunk> &chunks);

// All that fd holds now, read without waiting for more.
std::string what_is_left(int fd);

// Takes the child's terminal into canonical mode, or out of it with no
// minimum and no time, so that a read finds nothing when nothing has been
// typed, as another process may while the child runs.
void set_canonical_mode(const Child &child, bool canonical);

// Writes bytes to the child's input, or to its terminal; false if it cannot.
bool send(const Child &child, std::string_view bytes);

// Closes the child's input, which it sees as the end of input.
void close_input(Child &child);

// Whether the system has a device that is always full.
bool has_full_device();

// Reads output and errors until predicate(child) holds, nothing more can
// come or the time runs out; returns whether predicate holds.
template <typename Predicate>
bool read_until(Child &child, Predicate predicate, std::chrono::milliseconds limit = patience);

// Reads output and errors until the child ends or the time runs out;
// returns whether it ended.
bool wait_for_exit(Child &child, std::chrono::milliseconds limit = patience);

// Reads what the child writes until the time runs out, and returns whether
// it is still running then.
bool still_running_after(Child &child, std::chrono::milliseconds span);

// Starts the child with its input ended at once, then waits for it to finish.
void run(Child &child, const std::string &path, const Launch &launch);

// Reads whatever is ready within limit; returns false once nothing more can
// come.  The building block of read_until.
bool read_some(Child &child, std::chrono::milliseconds limit);

template <typename Predicate>
bool read_until(Child &child, Predicate predicate, std::chrono::milliseconds limit)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	while (!predicate(child)) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
		    deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0 || !read_some(child, left))
			return predicate(child);
	}
	return true;
}

// What only Linux has, in tests/linux_only.cpp; elsewhere each says why not.

// Makes a pipe in packet mode; returns why it cannot, or nothing.
std::string make_packet_pipe(Ends &ends);

// Lowers the limit of open descriptors of the process pid to none, so that
// it can open no descriptor of its own; returns why it cannot, or nothing.
// Then it stops the process and lets it go on, so that a wait it was
// already in starts again under the new limit.
std::string forbid_descriptors(pid_t pid);

// Sets a peek offset of 0 on the socket fd, from which each look then
// starts, as its owner may; returns why it cannot, or nothing.
std::string set_peek_offset(int fd);

// Opens the file at path for reading past the system's cache, into
// fd; returns why it cannot, or nothing.
std::string open_for_direct_access(const std::string &path, Descriptor &fd);
