// What the tests of the program share: starting it, making its inputs, and
// judging its page, its error line and its clock.
#pragma once

#include "child_process.hpp"
#include "named_cases.hpp"
#include "program_command.hpp"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// The tables' cases declared here are printed by their names.
using named_cases::PrintTo;

inline const std::string shell = shell_path;
inline const std::string strace = strace_path;

// Long enough for a program that wrongly ended to have been seen ending.
inline constexpr std::chrono::milliseconds settle{300};
// A program that ends "at once" is done well within this, even sanitized.
inline constexpr std::chrono::milliseconds at_once{2000};

// Bytes sent to the program's input, and whether they end its wait.
struct Input {
	const char *name;
	std::string bytes;
	bool ends_the_wait;
};

// Whether the program may hold any descriptor, once it waits: with the
// limit of open descriptors lowered to none it must still wait the same.
struct DescriptorLimit {
	const char *name;
	bool none_allowed;
};

inline constexpr std::array<DescriptorLimit, 2> descriptor_limits{
    {{"DescriptorsAllowed", false}, {"NoDescriptorsAllowed", true}}};

// An input that the test makes and keeps both ends of.
enum class Source { pipe, packet_pipe, fifo, stream_socket, datagram_socket, file };

// One write to an input, then a pause.
struct Chunk {
	std::string bytes;
	std::chrono::milliseconds pause{0};
};

// The two ends of an input: the program reads from reader, the test writes
// to writer and, after the program, reads the rest from reader.  why_not
// says why this system cannot make the input, if it cannot.
struct Ends {
	int reader = -1;
	int writer = -1;
	std::string why_not{};

	Ends() = default;
	Ends(const Ends &) = delete;
	Ends &operator=(const Ends &) = delete;
	~Ends();
};

// Makes the input source, with any file it needs in directory; a failure
// to make it is a fatal failure of the test.
void make_ends(Ends &ends, Source source, const std::string &directory);

// Writes every chunk to fd, pausing after each; false if a write fails.
bool feed(int fd, const std::vector<Chunk> &chunks);

// All that fd holds now, read without waiting for more.
std::string what_is_left(int fd);

// The fixture of tests that start the program on a terminal or under a
// tracer, which act on the process they start: under an emulator that is
// the emulator rather than the program, so there they are skipped.
template <typename Base = ::testing::Test>
class NativeOnly : public Base
{
      protected:
	void SetUp() override
	{
		if (!std::string_view(emulator_path).empty())
			GTEST_SKIP() << "runs only where the program runs natively, not under "
				     << emulator_path;
	}
};

std::size_t blanks(std::string_view text);

// Whether the child has written at least the blanks of a whole page.
bool holds_whole_page(const Child &child);

// Starts the program, through the emulator if there is one.
void start_program(Child &child, const Launch &launch);

// Runs the program with its input ended at once, to its end.
void run_program(Child &child, const Launch &launch);

// Launches the shell with script, which runs the program as "$@", with
// more arguments before the program's.
Launch with_script(std::string script, std::vector<std::string> before_program = {});

// Whether text is the program's one error line for a failed write for the
// reason error.
::testing::AssertionResult is_error_line(std::string_view text, int error);

// The second of the clock that date shows.
std::time_t precise_second();

// Whether text is the page of a second from first to last: a run that
// straddles a second boundary may have started in either.
::testing::AssertionResult is_page_of_a_second(std::string_view text, std::time_t first,
					       std::time_t last);

// Why strace cannot trace a child here, where it is not installed or a
// container forbids tracing; empty where it can.
std::string why_tracing_cannot_run();

// The environment of a program whose descriptors are forbidden: the
// sanitizers' leak check opens files as the program ends.
inline const std::vector<std::string> no_leak_check{"ASAN_OPTIONS=detect_leaks=0"};

// Lowers the limit of open descriptors of the process pid to none, so that
// it can open no descriptor of its own; returns why it cannot, or nothing.
std::string forbid_descriptors(pid_t pid);
