// Times whole runs of commands taken in turn, so that any drift of the
// machine hits each alike, and prints each one's wall time, peak memory and
// minor page faults, started with fork and exec and, on request, with
// posix_spawn.  Each counted run follows an uncounted one of the same
// command: a run costs more after a bigger program, which left less of the
// machine's caches to the next, and the order would weigh in otherwise.
// Every program is first put out of the page cache, so that each is mapped
// as it is read back from the disk, as an installed program is.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

struct Runs {
	std::vector<double> microseconds;
	std::vector<double> minor_faults;
	std::vector<double> spawned_microseconds;
	long peak_kib = 0;
};

// What a run reads: nothing, or the bytes of a file, through a pipe, a
// FIFO or a stream socket that this process fills as the run reads, or
// from the file itself.
enum class Feed { nothing, pipe, fifo, socket, file };

struct Input {
	Feed feed = Feed::nothing;
	const char *path = nullptr;
	std::string bytes;
	// The FIFO's own path, in a folder of this process's own.
	std::string fifo;
};

// The run's end of its input, and this process's end where it fills it;
// both are closed on exec.
struct Ends {
	int run = -1;
	int ours = -1;
};

bool open_input(const Input &input, Ends &ends)
{
	int pair[2];
	switch (input.feed) {
	case Feed::nothing:
		ends.run = open("/dev/null", O_RDONLY | O_CLOEXEC);
		return ends.run != -1;
	case Feed::file:
		ends.run = open(input.path, O_RDONLY | O_CLOEXEC);
		return ends.run != -1;
	case Feed::pipe:
		if (pipe2(pair, O_CLOEXEC) == -1)
			return false;
		break;
	case Feed::socket:
		if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) == -1)
			return false;
		break;
	case Feed::fifo: {
		// Opened for reading without waiting for a writer, then made to
		// wait as a pipe does, since the run shares that open file.
		pair[0] = open(input.fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
		pair[1] = pair[0] == -1 ? -1 : open(input.fifo.c_str(), O_WRONLY | O_CLOEXEC);
		const int flags = pair[0] == -1 ? -1 : fcntl(pair[0], F_GETFL);
		if (pair[1] == -1 || flags == -1 ||
		    fcntl(pair[0], F_SETFL, flags & ~O_NONBLOCK) == -1)
			return false;
		break;
	}
	}
	ends.run = pair[0];
	ends.ours = pair[1];
	return true;
}

// Hands the run all of the input, unless it ends first, then the end of it.
void fill(const Input &input, Ends &ends)
{
	if (ends.ours == -1)
		return;
	std::string_view rest = input.bytes;
	while (!rest.empty()) {
		const ssize_t count = write(ends.ours, rest.data(), rest.size());
		if (count > 0)
			rest.remove_prefix(static_cast<std::size_t>(count));
		else if (count == -1 && errno != EINTR)
			break;
	}
	close(ends.ours);
	ends.ours = -1;
}

// Runs command once with fork and exec, its output discarded; false if it
// could not be started or did not end with status 0.
bool run_forked(char *const *command, const Input &input, int output, Runs &runs)
{
	// The child reports the faults of its own before its exec, in its copy
	// of this process, so that only the program's are counted.
	int report[2];
	Ends ends;
	if (pipe2(report, O_CLOEXEC) == -1)
		return false;
	if (!open_input(input, ends))
		return false;
	const auto start = std::chrono::steady_clock::now();
	const pid_t pid = fork();
	if (pid == -1)
		return false;
	if (pid == 0) {
		if (dup2(ends.run, STDIN_FILENO) == -1 || dup2(output, STDOUT_FILENO) == -1)
			_exit(126);
		// The child has none of this process's code mapped until it runs
		// it, so the two calls that follow the count are made once
		// before it, to no effect, lest their first faults count as the
		// program's.
		rusage before{};
		char *const no_arguments[] = {nullptr};
		if (write(report[1], &before, 0) != 0)
			_exit(126);
		execve("", no_arguments, environ);
		getrusage(RUSAGE_SELF, &before);
		if (write(report[1], &before.ru_minflt, sizeof before.ru_minflt) !=
		    sizeof before.ru_minflt)
			_exit(126);
		execve(command[0], command, environ);
		_exit(127);
	}
	close(report[1]);
	close(ends.run);
	fill(input, ends);
	int status = 0;
	rusage usage{};
	const bool waited = wait4(pid, &status, 0, &usage) != -1;
	const std::chrono::duration<double, std::micro> took =
	    std::chrono::steady_clock::now() - start;
	long before_exec = 0;
	const bool reported =
	    read(report[0], &before_exec, sizeof before_exec) == sizeof before_exec;
	close(report[0]);
	if (!waited || !reported)
		return false;
	runs.microseconds.push_back(took.count());
	runs.minor_faults.push_back(static_cast<double>(usage.ru_minflt - before_exec));
	runs.peak_kib = std::max(runs.peak_kib, usage.ru_maxrss);
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same with posix_spawn, which the C library may start without copying
// this process at all.
bool run_spawned(char *const *command, const Input &input, int output, Runs &runs)
{
	Ends ends;
	if (!open_input(input, ends))
		return false;
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, ends.run, STDIN_FILENO);
	posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
	const auto start = std::chrono::steady_clock::now();
	pid_t pid = 0;
	const int spawned = posix_spawn(&pid, command[0], &actions, nullptr, command, environ);
	posix_spawn_file_actions_destroy(&actions);
	close(ends.run);
	if (spawned != 0) {
		if (ends.ours != -1)
			close(ends.ours);
		return false;
	}
	fill(input, ends);
	int status = 0;
	const bool waited = waitpid(pid, &status, 0) != -1;
	const std::chrono::duration<double, std::micro> took =
	    std::chrono::steady_clock::now() - start;
	if (!waited)
		return false;
	runs.spawned_microseconds.push_back(took.count());
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double percentile(std::vector<double> values, double share)
{
	if (values.empty())
		return 0;
	std::sort(values.begin(), values.end());
	const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
	return values[at];
}

// The path of a command, found in PATH unless it names one itself.
bool resolve(char *&name, std::vector<std::string> &paths)
{
	if (std::strchr(name, '/') != nullptr)
		return access(name, X_OK) == 0;
	const char *const search = std::getenv("PATH");
	std::string_view rest = search != nullptr ? search : "/usr/bin:/bin";
	while (true) {
		const std::size_t colon = rest.find(':');
		std::string path(rest.substr(0, colon));
		path = (path.empty() ? std::string(".") : path) + "/" + name;
		if (access(path.c_str(), X_OK) == 0) {
			paths.push_back(std::move(path));
			name = paths.back().data();
			return true;
		}
		if (colon == std::string_view::npos)
			return false;
		rest.remove_prefix(colon + 1);
	}
}

// Writes back what of the file at path is still only in memory, and drops
// it from the page cache, so that the next run reads it again.  How a file
// sits in the cache depends on how it was written: the same program costs
// a run some 30 microseconds and two page faults more as the linker left it,
// in many small writes, than as one large write left it, and a file read
// back from the disk costs as much as the linker's.  Without this the table
// would compare programs by the way each happened to be written.
void read_afresh(const char *path)
{
	const int fd = open(path, O_RDONLY | O_CLOEXEC);
	if (fd == -1)
		return;
#ifdef POSIX_FADV_DONTNEED
	if (fdatasync(fd) == 0)
		posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
#endif
	close(fd);
}

bool read_whole(const char *path, std::string &bytes)
{
	std::FILE *const file = std::fopen(path, "rb");
	if (file == nullptr)
		return false;
	char block[65536];
	std::size_t count = 0;
	while ((count = std::fread(block, 1, sizeof block, file)) > 0)
		bytes.append(block, count);
	const bool failed = std::ferror(file) != 0;
	std::fclose(file);
	return !failed;
}

// Removes the FIFO and its folder, if there are any, and returns status.
int finish(const Input &input, const std::string &folder, int status)
{
	if (!input.fifo.empty())
		unlink(input.fifo.c_str());
	if (!folder.empty())
		rmdir(folder.c_str());
	return status;
}

int print_usage()
{
	std::fputs("usage: whole_run [--spawn] [--once] [--input=pipe|fifo|socket|file:PATH] runs"
		   " -- command [argument...] [-- command...]\n",
		   stderr);
	return 2;
}

} // namespace

int main(int argc, char *argv[])
{
	bool spawn = false;
	bool once = false;
	Input input;
	int at = 1;
	for (; at < argc && std::strncmp(argv[at], "--", 2) == 0 && argv[at][2] != '\0'; ++at) {
		const std::string_view option = argv[at];
		if (option == "--spawn") {
			spawn = true;
		} else if (option == "--once") {
			once = true;
		} else if (option.starts_with("--input=")) {
			const std::string_view value = option.substr(8);
			const std::size_t colon = value.find(':');
			const std::string_view feed = value.substr(0, colon);
			if (colon == std::string_view::npos)
				return print_usage();
			input.path = argv[at] + 8 + colon + 1;
			if (feed == "pipe")
				input.feed = Feed::pipe;
			else if (feed == "fifo")
				input.feed = Feed::fifo;
			else if (feed == "socket")
				input.feed = Feed::socket;
			else if (feed == "file")
				input.feed = Feed::file;
			else
				return print_usage();
		} else {
			return print_usage();
		}
	}
	if (at >= argc || std::atoi(argv[at]) < 1)
		return print_usage();
	const int count = std::atoi(argv[at]);
	// The commands, each after its --, split there into argument lists.
	std::vector<char **> commands;
	for (int word = at + 1; word < argc; ++word) {
		if (std::strcmp(argv[word], "--") != 0)
			continue;
		argv[word] = nullptr;
		if (word + 1 < argc && std::strcmp(argv[word + 1], "--") != 0)
			commands.push_back(argv + word + 1);
	}
	if (commands.empty())
		return print_usage();
	// The paths outlive every run; their strings must not move.
	std::vector<std::string> paths;
	paths.reserve(commands.size());
	for (char **command : commands) {
		if (!resolve(command[0], paths)) {
			std::fprintf(stderr, "whole_run: %s not found\n", command[0]);
			return 1;
		}
		read_afresh(command[0]);
	}
	if (input.feed != Feed::nothing && input.feed != Feed::file &&
	    !read_whole(input.path, input.bytes)) {
		std::fprintf(stderr, "whole_run: cannot read %s\n", input.path);
		return 1;
	}
	std::string folder;
	if (input.feed == Feed::fifo) {
		const char *const temporary = std::getenv("TMPDIR");
		folder =
		    std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
		    "/whole_run.XXXXXX";
		if (mkdtemp(folder.data()) == nullptr) {
			std::fprintf(stderr, "whole_run: cannot make a folder %s\n",
				     folder.c_str());
			return 1;
		}
		if (mkfifo((folder + "/input").c_str(), 0600) == -1) {
			std::fprintf(stderr, "whole_run: cannot make a FIFO in %s\n",
				     folder.c_str());
			return finish(input, folder, 1);
		}
		input.fifo = folder + "/input";
	}
	// A run that stops reading before its input ends must not end this one.
	std::signal(SIGPIPE, SIG_IGN);
	const int output = open("/dev/null", O_WRONLY | O_CLOEXEC);
	if (output == -1)
		return finish(input, folder, 1);

	std::vector<Runs> runs(commands.size());
	// Each round takes the commands in an order of its own: the first of a
	// round ran some 8 microseconds dearer than the same program later in
	// it, and a fixed order would charge that to one command alone.  The order
	// is drawn from a fixed seed, so that a table can be made again.
	std::vector<std::size_t> order(commands.size());
	std::iota(order.begin(), order.end(), std::size_t{0});
	std::mt19937 shuffling(1);
	// The first rounds warm the caches and are not counted.
	for (int round = once ? 0 : -count / 20; round < count; ++round) {
		std::shuffle(order.begin(), order.end(), shuffling);
		for (const std::size_t which : order) {
			Runs &into = runs[which];
			const bool counted = round >= 0;
			bool ran = true;
			if (!once) {
				ran = run_forked(commands[which], input, output, into);
				if (ran) {
					into.microseconds.pop_back();
					into.minor_faults.pop_back();
				}
			}
			ran = ran && run_forked(commands[which], input, output, into);
			if (spawn)
				ran = ran && run_spawned(commands[which], input, output, into);
			if (!ran) {
				std::fprintf(stderr, "whole_run: %s failed\n", commands[which][0]);
				return finish(input, folder, 1);
			}
			if (!counted) {
				into.microseconds.pop_back();
				into.minor_faults.pop_back();
				if (spawn)
					into.spawned_microseconds.pop_back();
			}
		}
	}
	// One line per command, in the order given: median, 10th and 90th
	// percentile in microseconds, the peak resident size in KiB, the median
	// count of minor page faults, and the three times of the spawned runs,
	// or a dash for each.
	for (const Runs &command : runs) {
		std::printf("%.1f %.1f %.1f %ld %.0f", percentile(command.microseconds, 0.5),
			    percentile(command.microseconds, 0.1),
			    percentile(command.microseconds, 0.9), command.peak_kib,
			    percentile(command.minor_faults, 0.5));
		if (spawn)
			std::printf(" %.1f %.1f %.1f\n",
				    percentile(command.spawned_microseconds, 0.5),
				    percentile(command.spawned_microseconds, 0.1),
				    percentile(command.spawned_microseconds, 0.9));
		else
			std::printf(" - - -\n");
	}
	return finish(input, folder, 0);
}
