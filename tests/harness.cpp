// Starting the program for its tests, making its inputs, and judging its page and error line.
#include "harness.hpp"

#include "console.hpp"
#include "page_of_seed.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <system_error>
#include <thread>

namespace
{

// Launches program_command.front() so that it runs the program, through
// the emulator if there is one, with launch's arguments after it.
Launch with_program(Launch launch)
{
	launch.arguments.insert(launch.arguments.begin(), program_command.begin() + 1,
				program_command.end());
	return launch;
}

std::string page_of_second(std::time_t second)
{
	const Page page = page_of_seed(static_cast<std::uint32_t>(second));
	return std::string(page.text());
}

} // namespace

std::size_t blanks(std::string_view text)
{
	return static_cast<std::size_t>(std::count(text.begin(), text.end(), ' '));
}

bool holds_whole_page(const Child &child)
{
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
		throw std::system_error(errno, std::generic_category(), "clock_gettime");
	return now.tv_sec;
}

::testing::AssertionResult is_page_of_a_second(std::string_view text, std::time_t first,
					       std::time_t last)
{
	for (std::time_t second = first; second <= last; ++second)
		if (text == page_of_second(second))
			return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	       << "not the page of any second from " << first << " to " << last << ": " << text;
}

std::string why_tracing_cannot_run()
{
	if (strace.empty())
		return "strace is not installed";
	Child child;
	run(child, strace, {.arguments = {"-qq", "-o", "/dev/null", shell, "-c", ":"}});
	return child.status == 0 ? "" : "tracing is not permitted here";
}

// Then it stops the process and lets it go on, so that a wait it was
// already in starts again under the new limit.
std::string forbid_descriptors(pid_t pid)
{
#ifdef __linux__
	const rlimit none{0, 0};
	if (prlimit(pid, RLIMIT_NOFILE, &none, nullptr) == -1)
		return std::string("prlimit: ") + std::strerror(errno);
	int status = 0;
	if (kill(pid, SIGSTOP) == -1 || waitpid(pid, &status, WUNTRACED) != pid ||
	    !WIFSTOPPED(status) || kill(pid, SIGCONT) == -1)
		throw std::system_error(errno, std::generic_category(), "stopping the program");
	return {};
#else
	static_cast<void>(pid);
	return "setting another process's descriptor limit needs prlimit, which only Linux has";
#endif
}

namespace
{

void close_if_open(int fd)
{
	if (fd != -1)
		close(fd);
}

} // namespace

Ends::~Ends()
{
	close_if_open(reader);
	if (writer != reader)
		close_if_open(writer);
}

void make_ends(Ends &ends, Source source, const std::string &directory)
{
	std::array<int, 2> pair{-1, -1};
	switch (source) {
	case Source::pipe:
		ASSERT_EQ(pipe2(pair.data(), O_CLOEXEC), 0) << std::strerror(errno);
		break;
	case Source::packet_pipe:
#if defined(__linux__) && defined(O_DIRECT)
		ASSERT_EQ(pipe2(pair.data(), O_CLOEXEC | O_DIRECT), 0) << std::strerror(errno);
#else
		ends.why_not = "only Linux has pipes in packet mode";
		return;
#endif
		break;
	case Source::fifo: {
		const std::string path = directory + "/fifo";
		ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << std::strerror(errno);
		// Open for both, so that opening does not block and the test's
		// one descriptor both writes and reads what is left.
		pair[0] = open(path.c_str(), O_RDWR | O_CLOEXEC);
		ASSERT_NE(pair[0], -1) << std::strerror(errno);
		pair[1] = pair[0];
		break;
	}
	case Source::stream_socket:
	case Source::datagram_socket: {
		const int type = source == Source::stream_socket ? SOCK_STREAM : SOCK_DGRAM;
		ASSERT_EQ(socketpair(AF_UNIX, type | SOCK_CLOEXEC, 0, pair.data()), 0)
		    << std::strerror(errno);
		break;
	}
	case Source::file: {
		const std::string path = directory + "/input";
		pair[1] = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
		ASSERT_NE(pair[1], -1) << std::strerror(errno);
		pair[0] = open(path.c_str(), O_RDONLY | O_CLOEXEC);
		ASSERT_NE(pair[0], -1) << std::strerror(errno);
		break;
	}
	}
	ends.reader = pair[0];
	ends.writer = pair[1];
}

bool feed(int fd, const std::vector<Chunk> &chunks)
{
	return std::all_of(chunks.begin(), chunks.end(), [fd](const Chunk &chunk) {
		if (!write_whole(fd, chunk.bytes))
			return false;
		std::this_thread::sleep_for(chunk.pause);
		return true;
	});
}

std::string what_is_left(int fd)
{
	const int flags = fcntl(fd, F_GETFL);
	fcntl(fd, F_SETFL, flags | O_NONBLOCK);
	std::string left;
	std::array<char, 65536> block{};
	for (;;) {
		const ssize_t count = read(fd, block.data(), block.size());
		if (count > 0)
			left.append(block.data(), static_cast<std::size_t>(count));
		else if (count == 0 || errno != EINTR)
			return left;
	}
}
