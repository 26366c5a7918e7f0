// Starting, feeding and reading the program as a child process.
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

// POSIX requires no header to declare it; glibc's does, which the check
// of redundant declarations would take for a mistake.
extern char **environ; // NOLINT(readability-redundant-declaration)

namespace
{

[[noreturn]] void fail(const char *what)
{
	throw std::system_error(errno, std::generic_category(), what);
}

// A test runner may start with a standard stream closed; a pipe must not
// then take its number and be mistaken for it.
void open_missing_standard_streams()
{
	// Going upwards matters: open returns the lowest free number, which is then fd itself. With 0
	// open and 1 closed, the open at fd 1 returns 1.
	for (int fd = 0; fd <= 2; ++fd)
		if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) == -1)
			fail("open /dev/null");
}

void close_fd(int &fd)
{
	if (fd != -1)
		close(fd);
	fd = -1;
}

// The result points into the strings' own buffers, so the vector must neither change nor go away
// while the pointers are used. A null ends the list, as exec expects: a path and two arguments
// give four pointers.
std::vector<char *> pointers(std::vector<std::string> &strings)
{
	std::vector<char *> result;
	result.reserve(strings.size() + 1);
	std::transform(strings.begin(), strings.end(), std::back_inserter(result),
		       [](std::string &string) { return string.data(); });
	result.push_back(nullptr);
	return result;
}

void make_nonblocking(int fd)
{
	const int flags = fcntl(fd, F_GETFL);
	if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1)
		fail("fcntl");
}

// Writes to a non-blocking pipe until it takes no more; returns how much.
std::size_t fill(int fd)
{
	const std::string block(4096, '.');
	std::size_t total = 0;
	for (;;) {
		const ssize_t n = write(fd, block.data(), block.size());
		if (n > 0) {
			total += static_cast<std::size_t>(n);
			continue;
		}
		// The normal way out, reached only because fd is non-blocking: on a blocking pipe that
		// nobody reads, the write would wait for ever.
		if (errno == EAGAIN || errno == EWOULDBLOCK)
			return total;
		if (errno != EINTR)
			fail("fill pipe");
	}
}

// A pipe whose ends are closed in the child at its exec.
void make_pipe(int (&ends)[2])
{
	if (pipe(ends) == -1 || fcntl(ends[0], F_SETFD, FD_CLOEXEC) == -1 ||
	    fcntl(ends[1], F_SETFD, FD_CLOEXEC) == -1)
		fail("pipe");
}

// Opens a new pseudo-terminal; returns its controlling side and the path of
// the side that the child takes as its terminal.
int open_terminal(std::string &path)
{
	const int controller = posix_openpt(O_RDWR | O_NOCTTY);
	if (controller == -1)
		fail("posix_openpt");
	const char *name = nullptr;
	if (fcntl(controller, F_SETFD, FD_CLOEXEC) == -1 || grantpt(controller) == -1 ||
	    unlockpt(controller) == -1 || (name = ptsname(controller)) == nullptr) {
		close(controller);
		fail("pseudo-terminal");
	}
	path = name;
	return controller;
}

// Runs in the child between fork and exec: a new session whose controlling
// terminal is the one at path, on all three standard streams.
void take_terminal(const char *path)
{
	// Only a session leader without a terminal can acquire one. The new session also makes the
	// child the leader of its own process group, which the kill in ~Child relies on. Failures
	// leave by _exit, so that the copied test process runs no exit handlers and flushes no buffers
	// a second time.
	if (setsid() == -1)
		_exit(126);
	const int fd = open(path, O_RDWR);
	if (fd == -1)
		_exit(126);
#ifdef TIOCSCTTY
	// Some systems make the terminal the controlling one at open, others only at this request;
	// where the open has done it already, the request changes nothing.
	ioctl(fd, TIOCSCTTY, 0);
#endif
	for (int target = 0; target <= 2; ++target)
		dup2(fd, target);
	// A number up to 2 is itself one of the standard streams and must stay open.
	if (fd > 2)
		close(fd);
}

bool is_pipe(Stream stream)
{
	return stream == Stream::pipe || stream == Stream::nonblocking_pipe ||
	       stream == Stream::broken_pipe;
}

// Runs in the child between fork and exec, so it only makes system calls.
void redirect(Stream stream, int target, int pipe_end, const char *path, int descriptor)
{
	switch (stream) {
	case Stream::descriptor:
		dup2(descriptor, target);
		break;
	case Stream::pipe:
	case Stream::nonblocking_pipe:
	case Stream::broken_pipe:
		dup2(pipe_end, target);
		break;
	case Stream::closed:
		close(target);
		break;
	case Stream::null:
	case Stream::full:
	case Stream::file: {
		const char *const name = stream == Stream::null   ? "/dev/null"
					 : stream == Stream::full ? "/dev/full"
								  : path;
		const int flags = target == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
		const int fd = open(name, flags, 0644);
		if (fd == -1)
			_exit(126);
		dup2(fd, target);
		close(fd);
		break;
	}
	case Stream::terminal:
		break;
	}
}

// Folds both endings into one number as shells do: an exit with 3 gives 3, a death by SIGKILL,
// signal 9, gives 137.
void record_status(Child &child, int status)
{
	child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Never blocks. A child can be collected only once, so the status is kept and later calls answer
// from it without asking the system again.
bool reap(Child &child)
{
	if (child.status)
		return true;
	int status = 0;
	if (waitpid(child.pid, &status, WNOHANG) == child.pid)
		record_status(child, status);
	return child.status.has_value();
}

} // namespace

Child::~Child()
{
	if (pid > 0 && !status) {
		kill(pid, SIGKILL);
		waitpid(pid, nullptr, 0);
	}
	close_fd(input);
	close_fd(output);
	close_fd(error);
	close_fd(terminal);
}

TemporaryDirectory::TemporaryDirectory()
{
	std::string pattern = ::testing::TempDir() + "wordpage-test-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		fail("mkdtemp");
	path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
	std::error_code ignored;
	std::filesystem::remove_all(path, ignored);
}

// A file that cannot be opened reads as empty; no error is raised.
std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::string &path, std::string_view content)
{
	std::ofstream out(path, std::ios::binary);
	out.write(content.data(), static_cast<std::streamsize>(content.size()));
	if (!out.flush())
		throw std::runtime_error("cannot write " + path);
}

void start(Child &child, const std::string &path, const Launch &launch)
{
	open_missing_standard_streams();
	// Writing to a child that has ended must fail, not end the tests.
	signal(SIGPIPE, SIG_IGN);

	std::vector<std::string> argument_strings{path};
	argument_strings.insert(argument_strings.end(), launch.arguments.begin(),
				launch.arguments.end());
	std::vector<std::string> environment_strings =
	    launch.environment.value_or(std::vector<std::string>{});
	auto argv = pointers(argument_strings);
	auto envp = pointers(environment_strings);
	char **env = launch.environment ? envp.data() : environ;

	if (launch.input == Stream::terminal || launch.output == Stream::terminal) {
		std::string terminal_path;
		child.terminal = open_terminal(terminal_path);
		const pid_t pid = fork();
		if (pid == -1)
			fail("fork");
		if (pid == 0) {
			take_terminal(terminal_path.c_str());
			signal(SIGPIPE, SIG_DFL);
			execve(path.c_str(), argv.data(), env);
			_exit(127);
		}
		child.pid = pid;
		return;
	}

	int in[2] = {-1, -1};
	int out[2] = {-1, -1};
	int err[2] = {-1, -1};
	if (is_pipe(launch.input))
		make_pipe(in);
	if (is_pipe(launch.output))
		make_pipe(out);
	make_pipe(err);
	if (launch.input == Stream::nonblocking_pipe)
		make_nonblocking(in[0]);
	if (launch.output == Stream::nonblocking_pipe) {
		make_nonblocking(out[1]);
		child.filler = fill(out[1]);
	}
	if (launch.error == Stream::nonblocking_pipe) {
		make_nonblocking(err[1]);
		child.error_filler = fill(err[1]);
	}
	// Closing the only reader before the child exists leaves no race.
	if (launch.output == Stream::broken_pipe)
		close_fd(out[0]);
	const pid_t pid = fork();
	if (pid == -1)
		fail("fork");
	if (pid == 0) {
		// The test process ignores SIGPIPE; the program must get the default.
		signal(SIGPIPE, SIG_DFL);
		redirect(launch.input, 0, in[0], launch.input_path.c_str(),
			 launch.input_descriptor);
		redirect(launch.output, 1, out[1], launch.output_path.c_str(),
			 launch.output_descriptor);
		dup2(err[1], 2);
		execve(path.c_str(), argv.data(), env);
		_exit(127);
	}
	child.pid = pid;
	close_fd(in[0]);
	close_fd(out[1]);
	close_fd(err[1]);
	child.input = in[1];
	child.output = out[0];
	child.error = err[0];
}

bool has_full_device()
{
	struct stat status {
	};
	// An ordinary file of that name would accept writes, so only a character device counts.
	return stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode);
}

// A write may take only part: of 10 bytes it may take 4, and the next turn offers the other 6. On
// a non-blocking descriptor a full pipe counts as failure, with some bytes perhaps already
// written.
bool write_whole(int fd, std::string_view bytes)
{
	while (!bytes.empty()) {
		const ssize_t n = write(fd, bytes.data(), bytes.size());
		if (n == -1 && errno == EINTR)
			continue;
		if (n <= 0)
			return false;
		bytes.remove_prefix(static_cast<std::size_t>(n));
	}
	return true;
}

bool send(const Child &child, std::string_view bytes)
{
	return write_whole(child.terminal != -1 ? child.terminal : child.input, bytes);
}

void close_input(Child &child)
{
	close_fd(child.input);
}

bool read_some(Child &child, std::chrono::milliseconds limit)
{
	struct Source {
		int *fd;
		std::string *into;
	};
	const std::array<Source, 3> all{Source{&child.output, &child.out},
					Source{&child.terminal, &child.out},
					Source{&child.error, &child.err}};
	std::vector<Source> sources;
	std::copy_if(all.begin(), all.end(), std::back_inserter(sources),
		     [](const Source &source) { return *source.fd != -1; });
	if (sources.empty())
		return false;

	std::vector<pollfd> fds;
	std::transform(sources.begin(), sources.end(), std::back_inserter(fds),
		       [](const Source &source) {
			       return pollfd{*source.fd, POLLIN, 0};
		       });
	const int ready =
	    poll(fds.data(), static_cast<nfds_t>(fds.size()), static_cast<int>(limit.count()));
	if (ready == -1 && errno != EINTR)
		fail("poll");
	for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
		if (fds[i].revents == 0)
			continue;
		char buffer[4096];
		const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
		if (n > 0)
			sources[i].into->append(buffer, static_cast<std::size_t>(n));
		else if (n == 0 || errno != EINTR)
			// A terminal reports the end of its last writer as an error.
			close_fd(*sources[i].fd);
	}
	return true;
}

bool wait_for_exit(Child &child, std::chrono::milliseconds limit)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	constexpr std::chrono::milliseconds slice{20};
	while (std::chrono::steady_clock::now() < deadline) {
		const bool more = read_some(child, slice);
		if (reap(child) && !more)
			return true;
		if (!more)
			usleep(1000);
	}
	return reap(child);
}

bool still_running_after(Child &child, std::chrono::milliseconds span)
{
	const auto deadline = std::chrono::steady_clock::now() + span;
	while (std::chrono::steady_clock::now() < deadline)
		if (!read_some(child, std::chrono::milliseconds{10}))
			usleep(10000);
	return !reap(child);
}

void run(Child &child, const std::string &path, const Launch &launch)
{
	start(child, path, launch);
	// The child gets no input at all. If it is still running when the wait gives up, its status
	// stays unset.
	close_input(child);
	wait_for_exit(child);
}
