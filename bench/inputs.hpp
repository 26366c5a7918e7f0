// The inputs that the benchmarks' runs read: white space, then the key, then
// a rest that a run must leave to the next reader, each kind made by the
// process library's one table of the kinds (support/stream_kinds.hpp).
#pragma once

#include "child_process.hpp"
#include "white_space_runs.hpp"

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What every run of a benchmark reads, and where it is made: nothing
// (StreamKind::null), or the white space, the key and the rest through a pipe, a FIFO,
// a UNIX stream socket or a loopback TCP socket that a process of the
// harness's own fills as the run reads, or from a file on disk or on tmpfs.
struct InputPlan {
	StreamKind kind = StreamKind::null;
	// A file's folder is on tmpfs (/dev/shm), else on a disk.
	bool on_tmpfs = false;
	// How many bytes of white space come before the key, and which.
	std::uint64_t white_bytes = 0;
	WhiteSpace white_space = WhiteSpace::blanks;
	// The processor that the feeder runs on, or -1 for any.
	int feeder_cpu = -1;
	// The folder that the folder of the FIFO or of a file is made in.
	std::string parent;
	// The folder made for this process alone, with all it holds, and the
	// file in it.
	std::optional<TemporaryDirectory> folder;
	std::string path;
};

// One run's input: the descriptor that the run reads, which the harness
// reads after it as the next reader, and the process that feeds it, if any.
struct OpenInput {
	Descriptor run;
	pid_t feeder = -1;
};

// Sets the plan's kind to that of its name, as the options spell it; false
// for none.
bool set_plan_kind(std::string_view name, InputPlan &plan);

// The names of the kinds, as the options spell them, tmpfs_file last.
std::vector<std::string> plan_kind_options();

// Sets the plan's white space to the run of its name (white_space_runs.hpp);
// false for none.
bool white_space_run(std::string_view name, InputPlan &plan);

// The bytes after the key, which the next reader must find whole.
std::string_view rest_after_key();

// Makes the folder and the file that every run of the plan reads; false,
// with a reason, where the system cannot.  Throws std::system_error where a
// call fails.
bool prepare_input(InputPlan &plan, std::string &why_not);

// Opens one run's input and starts its feeder; throws std::system_error
// where it cannot.
OpenInput open_input(const InputPlan &plan);

// Once the run has ended: reads what it left, as the next reader, waits for
// the feeder and closes the input, and tells whether what was left is the
// rest after the key, whole; false where the reading or the feeder failed.
bool read_rest_and_close(OpenInput &input, bool &left_whole);
