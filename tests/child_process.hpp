// Runs the program as a child process through real pipes or a terminal.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where one of the child's standard streams goes.
// A broken pipe has no reader left.  A non-blocking pipe is non-blocking at
// the child's end; as output it is full before the child starts, until the
// test reads from it.  The terminal is a new pseudo-terminal that takes both
// input and output.  A descriptor is one the test opened itself and keeps.
enum class Stream {
	pipe,
	nonblocking_pipe,
	closed,
	null,
	full,
	file,
	broken_pipe,
	terminal,
	descriptor
};

struct Launch {
	std::vector<std::string> arguments{};
	// Replaces the whole environment when set.
	std::optional<std::vector<std::string>> environment{};
	Stream input = Stream::pipe;
	Stream output = Stream::pipe;
	// The files that a file input comes from and a file output goes to.
	std::string input_path{};
	std::string output_path{};
	// The descriptors that a descriptor input and output are.
	int input_descriptor = -1;
	int output_descriptor = -1;
	// Standard error: a pipe, or a non-blocking pipe that is full at first.
	Stream error = Stream::pipe;
};

// A started child.  Whatever is still running when it goes out of scope is
// killed and reaped, so that a failed test leaves nothing behind.
struct Child {
	pid_t pid = -1;
	int input = -1;               // the write end of the child's standard input, or -1
	int output = -1;              // the read end of its standard output, or -1
	std::size_t filler = 0;       // bytes that filled a non-blocking output first
	int error = -1;               // the read end of its standard error
	std::size_t error_filler = 0; // bytes that filled a non-blocking error first
	int terminal = -1;            // the terminal's controlling side, when it has one
	std::string out;
	std::string err;
	std::optional<int> status; // exit status, or 128 + signal

	Child() = default;
	Child(const Child &) = delete;
	Child &operator=(const Child &) = delete;
	~Child();
};

inline constexpr std::chrono::milliseconds patience{10000};

// A fresh directory for one test's files, removed with all it holds.
struct TemporaryDirectory {
	std::string path;

	TemporaryDirectory();
	TemporaryDirectory(const TemporaryDirectory &) = delete;
	TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;
	~TemporaryDirectory();
};

// The whole content of a file.
std::string read_file(const std::string &path);

// Writes content to a new file at path.
void write_file(const std::string &path, std::string_view content);

// Starts the program at path as launch says.
void start(Child &child, const std::string &path, const Launch &launch);

// Writes all of bytes to fd, resuming an interrupted write; false if a
// write fails.
bool write_whole(int fd, std::string_view bytes);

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
