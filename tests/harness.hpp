// What the tests of the program share over child_process.hpp: starting the
// program, tracing it, and judging its page, its error line and its clock.
// A failure in the harness is thrown, which GoogleTest reports as the
// test's failure; what cannot be had here is a reason, which a test skips for.
#pragma once

#include "child_process.hpp"
#include "known_pages.hpp"
#include "named_cases.hpp"
#include "program_command.hpp"
#include "skip.hpp"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The harness's own values, as Descriptors, are named in failures too.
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

// Whether the program may hold any descriptor once it waits: with the
// limit of open descriptors lowered to none it must still wait the same.
enum class Descriptors { allowed, none };

inline std::string name_of(Descriptors descriptors)
{
	return descriptors == Descriptors::allowed ? "DescriptorsAllowed" : "NoDescriptorsAllowed";
}

inline constexpr std::array<Descriptors, 2> descriptor_limits{Descriptors::allowed,
							      Descriptors::none};

// The environment of a program whose descriptors are forbidden: the
// sanitizers' leak check opens files as the program ends.
inline const std::vector<std::string> no_leak_check{"ASAN_OPTIONS=detect_leaks=0"};

// Lowers the limit of the started child to what descriptors says; returns
// why it cannot, or nothing.
std::string limit_descriptors(const Child &child, Descriptors descriptors);

inline constexpr bool runs_natively = std::string_view(emulator_path).empty();

// The fixture of tests that start the program on a terminal or under a
// tracer, which act on the process they start: under an emulator that is
// the emulator rather than the program, so they apply to native builds alone.
template <typename Base = ::testing::Test>
class NativeOnly : public Base
{
      protected:
	void SetUp() override
	{
		SKIP_UNLESS_BUILT_FOR(runs_natively,
				      std::string("the program runs under ") + emulator_path +
					  ", which a terminal or a tracer would act on instead");
	}
};

// The fixture of tests on a terminal, which a system without
// pseudo-terminals cannot give.
template <typename Base = ::testing::Test>
class OnTerminal : public NativeOnly<Base>
{
      protected:
	void SetUp() override
	{
		NativeOnly<Base>::SetUp();
		if (this->IsSkipped())
			return;
		if (const std::string why = why_no_terminal(); !why.empty())
			SKIP_FOR(why);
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

// Whether the child, once ended, waited without spinning: its processor
// time, and that of what it waited for, stayed under half its run time,
// give or take its start.
::testing::AssertionResult waited_without_spinning(const Child &child);

// Why a namespace of kind, "pid" or "null" (see in_namespace.cpp), cannot
// be made here; empty where it can.
std::string why_no_namespace(const std::string &kind);

// Starts the program in a namespace of its own, as in_namespace's
// arguments before the program's command say, over launch's streams.
void start_in_namespace(Child &child, std::vector<std::string> arguments, const Launch &launch);

// Why strace cannot trace a child here, where it is not installed or a
// container forbids tracing; empty where it can.
std::string why_tracing_cannot_run();

// Starts the program under strace with its options, which write the trace
// to log, as launch says; the leak checker, which cannot work under a
// tracer, is off.
void start_traced(Child &child, const std::string &log, std::vector<std::string> options,
		  const Launch &launch);

// The lines of the trace in log that keep says to keep.
std::vector<std::string> traced_calls(const std::string &log,
				      const std::function<bool(const std::string &)> &keep);
