// Starting and tracing the program for its tests, and judging its page and error line.
#include "harness.hpp"

#include "console.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <system_error>

namespace
{

// Launches program_command.front() so that it runs the program, through
// the emulator if there is one, with launch's arguments after it.
Launch with_program(Launch launch)
{
	// The first word of program_command is the file that gets launched, so only the words after it
	// go in, ahead of the caller's. With a command of {emulator, program} and the argument -h the
	// list becomes {program, -h}; a command of one word adds nothing. The command must hold at
	// least one word, or begin() + 1 is out of range.
	launch.arguments.insert(launch.arguments.begin(), program_command.begin() + 1,
				program_command.end());
	return launch;
}

} // namespace

std::string limit_descriptors(const Child &child, Descriptors descriptors)
{
	return descriptors == Descriptors::none ? forbid_descriptors(child.pid) : std::string();
}

std::size_t blanks(std::string_view text)
{
	return static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
}

bool holds_whole_page(const Child &child)
{
	// The page ends with the blank after its last word, so the 500th blank means that the last
	// word is complete. More is accepted, since a terminal may echo typed blanks into the same
	// output.
	return blanks(child.out) >= 500;
}

void start_program(Child &child, const Launch &launch)
{
	start(child, program_command.front(), with_program(launch));
}

void run_program(Child &child, const Launch &launch)
{
	run(child, program_command.front(), with_program(launch));
}

Launch with_script(std::string script, std::vector<std::string> before_program)
{
	// The shell takes the word after the script as $0, so before_program starts at $1 and the
	// program's command follows it. A script given extra words must shift them off before "$@" is
	// the program alone.
	Launch launch{.arguments = {"-c", std::move(script), "sh"}};
	launch.arguments.insert(launch.arguments.end(), before_program.begin(),
				before_program.end());
	launch.arguments.insert(launch.arguments.end(), program_command.begin(),
				program_command.end());
	return launch;
}

// A program on another C library than the tests' words some reasons its
// own way, so there only the form of the line is checked.
::testing::AssertionResult is_error_line(std::string_view text, int error)
{
	const std::string expected = std::string(write_error_prefix) + std::strerror(error) + "\n";
	if (text == expected)
		return ::testing::AssertionSuccess();
	// The newline must be the first and the last one, and at least one character of reason must
	// stand before it: the prefix with "x\n" passes, the prefix with "\n" alone does not.
	if (!std::string_view(program_c_library).empty() &&
	    text.size() > write_error_prefix.size() + 1 && text.starts_with(write_error_prefix) &&
	    text.find('\n') == text.size() - 1)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << "not the line \"" << expected << "\": \"" << text << "\"";
}

// time() may read a coarse clock that turns over some milliseconds late,
// which would make a correct page look like the page of the wrong second.
std::time_t precise_second()
{
	timespec now{};
	if (clock_gettime(CLOCK_REALTIME, &now) == -1)
		fail("clock_gettime");
	return now.tv_sec;
}

::testing::AssertionResult is_page_of_a_second(std::string_view text, std::time_t first,
					       std::time_t last)
{
	// Both ends are included, and a last before first matches nothing. The seed is the second's
	// low 32 bits.
	for (std::time_t second = first; second <= last; ++second)
		if (text == text_of_seed(static_cast<std::uint32_t>(second)))
			return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << "not the page of any second from " << first << " to " << last << ": " << text;
}

::testing::AssertionResult waited_without_spinning(const Child &child)
{
	// A run's start, which the sanitizers or an emulator make long, is
	// allowed for.
	constexpr std::chrono::milliseconds starting{100};
	// Doubling the processor time avoids a rounding division. A run of 300 ms may use just under
	// 200 ms, half of 300 + 100.
	if (child.processor_time * 2 < child.run_time + starting)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << "it spun: " << child.processor_time.count() << " us of processor time in "
	       << child.run_time.count() << " us";
}

std::string why_no_namespace(const std::string &kind)
{
	if (std::string_view(in_namespace_path).empty())
		return "only Linux has the namespaces that this test makes";
	Child child;
	// The trial command does nothing, and the null kind binds /dev/null over itself, so only
	// making the namespace is put to the test.
	const std::vector<std::string> arguments =
	    kind == "pid" ? std::vector<std::string>{"pid", shell, "-c", ":"}
			  : std::vector<std::string>{"null", "/dev/null", shell, "-c", ":"};
	run(child, in_namespace_path, {.arguments = arguments});
	if (child.status == 0)
		return {};
	return "cannot make a namespace here, as a container may forbid: " +
	       child.err.substr(0, child.err.find('\n'));
}

void start_in_namespace(Child &child, std::vector<std::string> arguments, const Launch &launch)
{
	Launch in_namespace = launch;
	in_namespace.arguments = std::move(arguments);
	// Here in_namespace is the file launched, so the whole program command goes in, between
	// in_namespace's own words and the program's arguments.
	in_namespace.arguments.insert(in_namespace.arguments.end(), program_command.begin(),
				      program_command.end());
	in_namespace.arguments.insert(in_namespace.arguments.end(), launch.arguments.begin(),
				      launch.arguments.end());
	start(child, in_namespace_path, in_namespace);
}

std::string why_tracing_cannot_run()
{
	if (strace.empty())
		return "strace is not installed: install the Debian package strace";
	Child child;
	// Sending the trace to /dev/null keeps it off standard error, whose first line then serves as
	// the reason.
	run(child, strace, {.arguments = {"-qq", "-o", "/dev/null", shell, "-c", ":"}});
	if (child.status == 0)
		return {};
	return "strace cannot trace a child here, as a container may forbid: " +
	       child.err.substr(0, child.err.find('\n'));
}

void start_traced(Child &child, const std::string &log, std::vector<std::string> options,
		  const Launch &launch)
{
	std::vector<std::string> arguments{"-qq", "-o", log};
	arguments.insert(arguments.end(), options.begin(), options.end());
	// This has to precede the program's command, because strace takes everything from the command
	// on as the command's own arguments.
	arguments.insert(arguments.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0"});
	arguments.insert(arguments.end(), program_command.begin(), program_command.end());
	arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
	Launch traced = launch;
	traced.arguments = std::move(arguments);
	start(child, strace, traced);
}

std::vector<std::string> traced_calls(const std::string &log,
				      const std::function<bool(const std::string &)> &keep)
{
	std::vector<std::string> calls;
	std::istringstream trace(read_file(log));
	for (std::string line; std::getline(trace, line);)
		if (keep(line))
			calls.push_back(line);
	return calls;
}
