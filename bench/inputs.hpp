// The inputs that the benchmarks' runs read: blanks, then the key, then a
// rest that a run must leave to the next reader, each kind made by one
// function.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

// Nothing (/dev/null), or the blanks, the key and the rest through a pipe, a
// FIFO, a UNIX stream socket or a loopback TCP socket that a process of the
// harness's own fills as the run reads, or from a regular file on disk or on
// tmpfs.
enum class InputKind { nothing, pipe, fifo, stream_socket, tcp_socket, file, tmpfs_file };

// What every run of a benchmark reads, and where it is made.
struct InputPlan {
	InputKind kind = InputKind::nothing;
	std::uint64_t blanks = 0;
	// The processor that the feeder runs on, or -1 for any.
	int feeder_cpu = -1;
	// The folder that the folder of the FIFO or of a file on disk is made in.
	std::string parent;
	// The folder made for this process alone, and the FIFO or file in it.
	std::string folder;
	std::string path;
};

// One run's input: the descriptor that the run reads, which the harness
// reads after it as the next reader, and the process that feeds it, if any.
struct OpenInput {
	int run = -1;
	pid_t feeder = -1;
};

// The kind of its name, as the options spell it; false for none.
bool input_kind(std::string_view name, InputKind &kind);

// The bytes after the key, which the next reader must find whole.
std::string_view rest_after_key();

// Makes the FIFO or the file that every run of the plan opens; false, with a
// reason, where it cannot.
bool prepare_input(InputPlan &plan, std::string &why_not);

// Removes what prepare_input made.
void remove_input(const InputPlan &plan);

// Opens one run's input and starts its feeder; false where it cannot.
bool open_input(const InputPlan &plan, OpenInput &input);

// Once the run has ended: reads what it left, as the next reader, waits for
// the feeder and closes the input, and tells whether what was left is the
// rest after the key, whole; false where the reading or the feeder failed.
bool close_input(OpenInput &input, bool &left_whole);
