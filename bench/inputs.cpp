// The inputs of the benchmarks' runs, each kind made by one function.
#include "inputs.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/magic.h>
#include <sched.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace
{

constexpr char key = 'x';

// The status of a feeder that could not run on its processor.
constexpr int not_pinned = 3;

void close_if_open(int &fd)
{
	if (fd != -1)
		close(fd);
	fd = -1;
}

bool close_on_exec(int fd)
{
	return fcntl(fd, F_SETFD, FD_CLOEXEC) != -1;
}

// Writes all of bytes; false once the reader has gone.
bool write_all(int fd, std::string_view bytes)
{
	while (!bytes.empty()) {
		const ssize_t count = write(fd, bytes.data(), bytes.size());
		if (count > 0)
			bytes.remove_prefix(static_cast<std::size_t>(count));
		else if (count == -1 && errno != EINTR)
			return false;
	}
	return true;
}

// The whole input: the blanks, a mebibyte a write, the key and the rest.
bool write_input(int fd, std::uint64_t blanks)
{
	constexpr std::size_t piece = std::size_t{1} << 20;
	const std::string spaces(piece, ' ');
	for (std::uint64_t left = blanks; left > 0;) {
		const std::size_t count = left < piece ? static_cast<std::size_t>(left) : piece;
		if (!write_all(fd, std::string_view(spaces).substr(0, count)))
			return false;
		left -= count;
	}
	return write_all(fd, std::string_view(&key, 1)) && write_all(fd, rest_after_key());
}

// Moves the calling process to the processor cpu, where one is named.
bool pin(int cpu)
{
	if (cpu < 0)
		return true;
#ifdef __linux__
	cpu_set_t set;
	CPU_ZERO(&set);
	CPU_SET(static_cast<std::size_t>(cpu), &set);
	return sched_setaffinity(0, sizeof set, &set) == 0;
#else
	return false;
#endif
}

// Hands ours to a new process that writes the whole input into it on the
// plan's processor, and keeps run, the other end, for the run and the next
// reader.  The feeder closes its copy of run, lest it be a reader itself.
bool feed(const InputPlan &plan, int run, int ours, OpenInput &input)
{
	input.run = run;
	if (!close_on_exec(run) || !close_on_exec(ours)) {
		close_if_open(input.run);
		close(ours);
		return false;
	}
	input.feeder = fork();
	if (input.feeder == 0) {
		close(run);
		if (!pin(plan.feeder_cpu))
			_exit(not_pinned);
		_exit(write_input(ours, plan.blanks) ? 0 : 1);
	}
	close(ours);
	if (input.feeder == -1)
		close_if_open(input.run);
	return input.feeder != -1;
}

bool open_nothing(OpenInput &input)
{
	input.run = open("/dev/null", O_RDONLY | O_CLOEXEC);
	return input.run != -1;
}

bool open_pipe(const InputPlan &plan, OpenInput &input)
{
	int ends[2];
	return pipe(ends) == 0 && feed(plan, ends[0], ends[1], input);
}

// Opened for reading without waiting for a writer, then made to wait as a
// pipe does, since the run shares that open file.
bool open_fifo(const InputPlan &plan, OpenInput &input)
{
	int run = open(plan.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (run == -1)
		return false;
	const int ours = open(plan.path.c_str(), O_WRONLY | O_CLOEXEC);
	const int flags = fcntl(run, F_GETFL);
	if (ours == -1 || flags == -1 || fcntl(run, F_SETFL, flags & ~O_NONBLOCK) == -1) {
		close_if_open(run);
		if (ours != -1)
			close(ours);
		return false;
	}
	return feed(plan, run, ours, input);
}

bool open_stream_socket(const InputPlan &plan, OpenInput &input)
{
	int ends[2];
	return socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0 &&
	       feed(plan, ends[0], ends[1], input);
}

// A connection over the loopback interface, to a port that the system picks.
bool open_tcp_socket(const InputPlan &plan, OpenInput &input)
{
	int listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in address{};
	address.sin_family = AF_INET;
	address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t length = sizeof address;
	auto *const named = reinterpret_cast<sockaddr *>(&address);
	int ours = -1;
	if (listener != -1 && bind(listener, named, sizeof address) == 0 &&
	    listen(listener, 1) == 0 && getsockname(listener, named, &length) == 0)
		ours = socket(AF_INET, SOCK_STREAM, 0);
	int run = -1;
	if (ours != -1 && connect(ours, named, sizeof address) == 0)
		run = accept(listener, nullptr, nullptr);
	close_if_open(listener);
	if (run == -1) {
		close_if_open(ours);
		return false;
	}
	return feed(plan, run, ours, input);
}

bool open_file(const InputPlan &plan, OpenInput &input)
{
	input.run = open(plan.path.c_str(), O_RDONLY | O_CLOEXEC);
	return input.run != -1;
}

// Whether the folder at path is on tmpfs, where the system can tell.
bool on_tmpfs(const std::string &path)
{
#ifdef __linux__
	struct statfs system {
	};
	return statfs(path.c_str(), &system) == 0 && system.f_type == TMPFS_MAGIC;
#else
	(void)path;
	return false;
#endif
}

// The folder that temporary files go in: TMPDIR, or /tmp.
std::string temporary_folder()
{
	const char *const named = std::getenv("TMPDIR");
	return named != nullptr && *named != '\0' ? named : "/tmp";
}

// Writes the whole input into a new file at path, and waits until it is on
// its file system, so that no writing back of it goes on during the runs.
bool make_file(const std::string &path, std::uint64_t blanks)
{
	const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd == -1)
		return false;
	const bool made = write_input(fd, blanks) && fsync(fd) == 0;
	return close(fd) == 0 && made;
}

} // namespace

bool input_kind(std::string_view name, InputKind &kind)
{
	constexpr std::array<std::pair<std::string_view, InputKind>, 6> names{{
	    {"pipe", InputKind::pipe},
	    {"fifo", InputKind::fifo},
	    {"stream_socket", InputKind::stream_socket},
	    {"tcp_socket", InputKind::tcp_socket},
	    {"file", InputKind::file},
	    {"tmpfs_file", InputKind::tmpfs_file},
	}};
	const auto *const found = std::find_if(
	    names.begin(), names.end(), [name](const auto &each) { return each.first == name; });
	if (found == names.end())
		return false;
	kind = found->second;
	return true;
}

// It begins with blanks and runs past any one read that a wait might make
// at the key, so that a wait that takes a blank after the key, or reads
// ahead and keeps what it read, is caught.
std::string_view rest_after_key()
{
	static const std::string rest = [] {
		std::string text = " \t\n";
		for (int line = 1; line <= 200; ++line)
			text += "line " + std::to_string(line) + " of what the next reader reads\n";
		return text;
	}();
	return rest;
}

bool prepare_input(InputPlan &plan, std::string &why_not)
{
	const bool fifo = plan.kind == InputKind::fifo;
	if (!fifo && plan.kind != InputKind::file && plan.kind != InputKind::tmpfs_file)
		return true;
	std::string parent = plan.parent.empty() ? temporary_folder() : plan.parent;
	if (plan.kind == InputKind::tmpfs_file)
		parent = "/dev/shm";
	if (plan.kind == InputKind::tmpfs_file && !on_tmpfs(parent)) {
		why_not = parent + " is not on tmpfs, or this system cannot tell";
		return false;
	}
	if (plan.kind == InputKind::file && on_tmpfs(parent)) {
		why_not = parent + " is on tmpfs, not on a disk";
		return false;
	}
	plan.folder = parent + "/whole_run.XXXXXX";
	if (mkdtemp(plan.folder.data()) == nullptr) {
		why_not = "cannot make a folder in " + parent;
		plan.folder.clear();
		return false;
	}
	plan.path = plan.folder + "/input";
	if (fifo ? mkfifo(plan.path.c_str(), 0600) == 0 : make_file(plan.path, plan.blanks))
		return true;
	why_not = std::string("cannot make ") + (fifo ? "a FIFO " : "the file ") + plan.path;
	return false;
}

void remove_input(const InputPlan &plan)
{
	if (!plan.path.empty())
		unlink(plan.path.c_str());
	if (!plan.folder.empty())
		rmdir(plan.folder.c_str());
}

bool open_input(const InputPlan &plan, OpenInput &input)
{
	switch (plan.kind) {
	case InputKind::nothing:
		return open_nothing(input);
	case InputKind::pipe:
		return open_pipe(plan, input);
	case InputKind::fifo:
		return open_fifo(plan, input);
	case InputKind::stream_socket:
		return open_stream_socket(plan, input);
	case InputKind::tcp_socket:
		return open_tcp_socket(plan, input);
	case InputKind::file:
	case InputKind::tmpfs_file:
		return open_file(plan, input);
	}
	return false;
}

bool close_input(OpenInput &input, bool &left_whole)
{
	const std::string_view rest = rest_after_key();
	std::string left;
	std::array<char, 65536> block{};
	bool read_all = true;
	while (true) {
		const ssize_t count = read(input.run, block.data(), block.size());
		if (count == 0)
			break;
		if (count == -1 && errno == EINTR)
			continue;
		if (count == -1) {
			read_all = false;
			break;
		}
		// More than the rest is not the rest: what is past that is not kept.
		const std::size_t kept =
		    std::min(static_cast<std::size_t>(count), rest.size() + 1 - left.size());
		left.append(block.data(), kept);
	}
	close_if_open(input.run);
	bool fed = true;
	if (input.feeder != -1) {
		int status = 0;
		fed = waitpid(input.feeder, &status, 0) != -1 && WIFEXITED(status) &&
		      WEXITSTATUS(status) == 0;
		input.feeder = -1;
	}
	left_whole = left == rest;
	return read_all && fed;
}
