// Feeding a child, reading what it writes and waiting for its end, with POSIX calls alone.
#include "exchange.hpp"

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <iterator>

namespace
{

// Drives a started child by polling: read_some moves whatever is ready into the child's out and
// err, and reap asks without blocking whether it has ended. wait_for_exit alternates the two until
// a deadline, so that a full pipe does not hold the child up while its end is awaited. Once reap
// has seen the end, status is set, and later calls only report it.
void record_status(Child &child, int status)
{
	// A child ended by SIGKILL, signal 9, is recorded as 137.
	child.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::chrono::microseconds processor_time_of(const rusage &usage)
{
	using std::chrono::microseconds;
	using std::chrono::seconds;
	// The microseconds may add up to more than a second: 1.7 s of user and 0.6 s of system time
	// give 1 s + 1300000 us, which is 2.3 s.
	return seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
	       microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// The processor time of the children that the tests have waited for grows
// by the child's own at this wait, the tests' one wait between the two
// readings.
bool reap(Child &child)
{
	// The system forgets a child once it has been waited for, so a second waitpid would fail.
	if (child.status)
		return true;
	int status = 0;
	rusage before{};
	getrusage(RUSAGE_CHILDREN, &before);
	if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
		rusage after{};
		getrusage(RUSAGE_CHILDREN, &after);
		record_status(child, status);
		child.processor_time = processor_time_of(after) - processor_time_of(before);
		// The clock is read when the end is noticed, so the time since the last look is counted
		// too.
		child.run_time = std::chrono::duration_cast<std::chrono::microseconds>(
		    std::chrono::steady_clock::now() - child.started);
	}
	return child.status.has_value();
}

// std::this_thread would take in the C++ library's threads, which glibc
// declares only beyond POSIX.
void pause_for(std::chrono::milliseconds span)
{
	const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
	// The nanoseconds must stay below a whole second: 1500 ms becomes 1 s and 500000000 ns.
	timespec left{static_cast<time_t>(seconds.count()),
		      static_cast<long>(std::chrono::nanoseconds(span - seconds).count())};
	// An interrupted nanosleep leaves the remaining time in left, so the next round sleeps only
	// for the rest.
	while (nanosleep(&left, &left) == -1 && errno == EINTR) {
	}
}

} // namespace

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

bool feed(int fd, const std::vector<Chunk> &chunks)
{
	return std::all_of(chunks.begin(), chunks.end(), [fd](const Chunk &chunk) {
		if (!write_whole(fd, chunk.bytes))
			return false;
		pause_for(chunk.pause);
		return true;
	});
}

std::string what_is_left(int fd)
{
	// With a writer still open, an empty pipe then gives an error instead of waiting, which ends
	// the loop below. The descriptor stays non-blocking afterwards.
	make_nonblocking(fd);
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

void set_canonical_mode(const Child &child, bool canonical)
{
	termios settings{};
	if (tcgetattr(child.terminal.get(), &settings) == -1)
		fail("tcgetattr");
	if (canonical) {
		settings.c_lflag |= ICANON;
	} else {
		settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
		settings.c_cc[VMIN] = 0;
		settings.c_cc[VTIME] = 0;
	}
	if (tcsetattr(child.terminal.get(), TCSANOW, &settings) == -1)
		fail("tcsetattr");
}

bool send(const Child &child, std::string_view bytes)
{
	return write_whole(child.terminal.is_open() ? child.terminal.get() : child.input.get(),
			   bytes);
}

void close_input(Child &child)
{
	child.input.reset();
}

bool read_some(Child &child, std::chrono::milliseconds limit)
{
	struct Source {
		Descriptor *fd;
		std::string *into;
	};
	const std::array<Source, 3> all{Source{&child.output, &child.out},
					Source{&child.terminal, &child.out},
					Source{&child.error, &child.err}};
	std::vector<Source> sources;
	std::copy_if(all.begin(), all.end(), std::back_inserter(sources),
		     [](const Source &source) { return source.fd->is_open(); });
	if (sources.empty())
		return false;

	std::vector<pollfd> fds;
	std::transform(sources.begin(), sources.end(), std::back_inserter(fds),
		       [](const Source &source) {
			       return pollfd{source.fd->get(), POLLIN, 0};
		       });
	// A negative limit would make poll wait without end, so read_until checks its remaining time
	// first. An interrupted poll reads nothing and still returns true.
	const int ready =
	    poll(fds.data(), static_cast<nfds_t>(fds.size()), static_cast<int>(limit.count()));
	if (ready == -1 && errno != EINTR)
		fail("poll");
	for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
		// A hang-up or an error sets revents as well as data does; the read then tells which it
		// was.
		if (fds[i].revents == 0)
			continue;
		char buffer[4096];
		const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
		if (n > 0)
			sources[i].into->append(buffer, static_cast<std::size_t>(n));
		else if (n == 0 || errno != EINTR)
			// A terminal reports the end of its last writer as an error.
			sources[i].fd->reset();
	}
	return true;
}

bool wait_for_exit(Child &child, std::chrono::milliseconds limit)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	constexpr std::chrono::milliseconds slice{20};
	while (std::chrono::steady_clock::now() < deadline) {
		const bool more = read_some(child, slice);
		// The end alone is not enough: output may still lie in the pipes, so reading goes on until
		// every stream has closed. If another process holds one open, the loop runs to the
		// deadline and the last reap answers.
		if (reap(child) && !more)
			return true;
		// With no stream left, read_some returns at once, and the loop would spin without this
		// pause.
		if (!more)
			pause_for(std::chrono::milliseconds{1});
	}
	return reap(child);
}

bool still_running_after(Child &child, std::chrono::milliseconds span)
{
	const auto deadline = std::chrono::steady_clock::now() + span;
	while (std::chrono::steady_clock::now() < deadline)
		if (!read_some(child, std::chrono::milliseconds{10}))
			pause_for(std::chrono::milliseconds{10});
	return !reap(child);
}

void run(Child &child, const std::string &path, const Launch &launch)
{
	start(child, path, launch);
	close_input(child);
	// The result is dropped: a child that outlasts the default limit is left running with its
	// status empty.
	wait_for_exit(child);
}
