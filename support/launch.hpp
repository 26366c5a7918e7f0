// Starting a program as a child process over three standard streams of the caller's choice.
#pragma once

#include "descriptor.hpp"
#include "stream_kinds.hpp"

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

// Starts the program at path, a full path, as launch says: by posix_spawn,
// or, on a terminal, by a fork that makes it a session on the terminal.
void start(Child &child, const std::string &path, const Launch &launch);
