// Times whole runs of commands taken in turn, so that any drift of the
// machine hits each alike, and prints each one's wall time, own peak memory
// and minor page faults, started with fork and exec and, on request, with
// posix_spawn.  Each counted run follows an uncounted one of the same
// command, unless asked for once: a run costs more after a bigger program,
// which left less of the machine's caches to the next, and the order would
// weigh in otherwise.  Every program is first put out of the page cache, so
// that each is mapped as it is read back from the disk, as an installed
// program is.  Where the runs read an input (inputs.hpp), it tells how many
// left the rest after the key whole, and each round's time beside the first
// command's.
#include "inputs.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/ptrace.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace
{

struct Runs {
	std::vector<double> microseconds;
	std::vector<double> minor_faults;
	std::vector<double> spawned_microseconds;
	// The largest resident size of the program itself, in KiB, or -1 where
	// it could not be read.
	long peak_kib = -1;
	// The runs whose input's rest after the key was left whole, of all.
	int left_whole = 0;
	int checked = 0;
};

// Closes a run's input, reading what the run left, and counts whether the
// rest was left whole; false where the input's own reading or feeder failed.
bool finish_input(OpenInput &input, Runs &runs)
{
	bool whole = false;
	const bool closed = read_rest_and_close(input, whole);
	runs.left_whole += whole ? 1 : 0;
	++runs.checked;
	return closed;
}

// Runs command once with fork and exec, its output discarded; false if it
// could not be started or did not end with status 0.
bool run_forked(char *const *command, const InputPlan &plan, int output, Runs &runs)
{
	OpenInput input = open_input(plan);
	// The child reports the faults of its own before its exec, in its copy
	// of this process, so that only the program's are counted.
	Ends report = make_ends(StreamKind::pipe, {});
	const auto began = std::chrono::steady_clock::now();
	const pid_t pid = fork();
	if (pid == 0) {
		if (dup2(input.run.get(), STDIN_FILENO) == -1 || dup2(output, STDOUT_FILENO) == -1)
			_exit(126);
		// The child has none of this process's code mapped until it runs
		// it, so the two calls that follow the count are made once
		// before it, to no effect, lest their first faults count as the
		// program's.
		rusage before{};
		char *const no_arguments[] = {nullptr};
		if (write(report.writer.get(), &before, 0) != 0)
			_exit(126);
		execve("", no_arguments, environ);
		getrusage(RUSAGE_SELF, &before);
		if (write(report.writer.get(), &before.ru_minflt, sizeof before.ru_minflt) !=
		    sizeof before.ru_minflt)
			_exit(126);
		execve(command[0], command, environ);
		_exit(127);
	}
	report.writer.reset();
	int status = 0;
	rusage usage{};
	const bool waited = pid != -1 && wait4(pid, &status, 0, &usage) != -1;
	const std::chrono::duration<double, std::micro> took =
	    std::chrono::steady_clock::now() - began;
	long before_exec = 0;
	const bool reported = waited && read(report.reader.get(), &before_exec,
					     sizeof before_exec) == sizeof before_exec;
	const bool input_closed = finish_input(input, runs);
	if (!reported || !input_closed)
		return false;
	runs.microseconds.push_back(took.count());
	runs.minor_faults.push_back(static_cast<double>(usage.ru_minflt - before_exec));
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The same with posix_spawn, which the C library may start without copying
// this process at all.
bool run_spawned(char *const *command, const InputPlan &plan, int output, Runs &runs)
{
	OpenInput input = open_input(plan);
	posix_spawn_file_actions_t actions;
	posix_spawn_file_actions_init(&actions);
	posix_spawn_file_actions_adddup2(&actions, input.run.get(), STDIN_FILENO);
	posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
	const auto began = std::chrono::steady_clock::now();
	pid_t pid = 0;
	const int spawned = posix_spawn(&pid, command[0], &actions, nullptr, command, environ);
	posix_spawn_file_actions_destroy(&actions);
	int status = 0;
	const bool waited = spawned == 0 && waitpid(pid, &status, 0) != -1;
	const std::chrono::duration<double, std::micro> took =
	    std::chrono::steady_clock::now() - began;
	const bool input_closed = finish_input(input, runs);
	if (!waited || !input_closed)
		return false;
	runs.spawned_microseconds.push_back(took.count());
	return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The peak resident size of process pid in KiB, VmHWM of its /proc status,
// or -1.
long peak_of(pid_t pid)
{
	std::FILE *const status =
	    std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
	if (status == nullptr)
		return -1;
	long peak = -1;
	char line[256];
	while (std::fgets(line, sizeof line, status) != nullptr)
		if (std::strncmp(line, "VmHWM:", 6) == 0)
			peak = std::strtol(line + 6, nullptr, 10);
	std::fclose(status);
	return peak;
}

#ifdef __linux__
// ptrace takes the options and the signal to pass on as its data pointer.
void *as_data(long value)
{
	// NOLINTNEXTLINE(performance-no-int-to-ptr): the pointer is only a number here
	return reinterpret_cast<void *>(value);
}
#endif

// Runs command once more, untimed, stopped by ptrace as it exits so that its
// own peak resident size can be read from /proc.  The peak that wait4
// reports will not do: the kernel counts in it the copy of this process
// that the child was before its exec, which is larger than most programs
// here.  Linux alone has the stop at the exit; elsewhere the peak stays
// unknown.
bool run_traced(char *const *command, const InputPlan &plan, int output, Runs &runs)
{
#ifdef __linux__
	OpenInput input = open_input(plan);
	const pid_t pid = fork();
	if (pid == 0) {
		if (dup2(input.run.get(), STDIN_FILENO) == -1 ||
		    dup2(output, STDOUT_FILENO) == -1 ||
		    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == -1)
			_exit(126);
		execve(command[0], command, environ);
		_exit(127);
	}
	int status = 0;
	// The child stops once, after its exec, for the options to be set.
	bool traced =
	    pid != -1 && waitpid(pid, &status, 0) == pid && WIFSTOPPED(status) &&
	    ptrace(PTRACE_SETOPTIONS, pid, nullptr,
		   as_data(PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL)) != -1 &&
	    ptrace(PTRACE_CONT, pid, nullptr, nullptr) != -1;
	while (traced && waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
		// A stop of ptrace's own, at the exit or at a further exec, such
		// as a script's, passes on no signal; any other stop passes its
		// signal on.
		const bool event = status >> 16 != 0;
		if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
			runs.peak_kib = std::max(runs.peak_kib, peak_of(pid));
		const long signal = event ? 0 : WSTOPSIG(status);
		traced = ptrace(PTRACE_CONT, pid, nullptr, as_data(signal)) != -1;
	}
	const bool input_closed = finish_input(input, runs);
	return traced && input_closed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
	(void)command;
	(void)plan;
	(void)output;
	(void)runs;
	return true;
#endif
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

int print_usage()
{
	std::fputs("usage: whole_run [--spawn] [--once] [--input=KIND [--white-bytes=BYTES]"
		   " [--white-space=RUN] [--folder=PATH] [--feeder-cpu=N]] runs -- command"
		   " [argument...] [-- command...]\n"
		   "   or: whole_run --inputs, which lists every KIND, one a line\n",
		   stderr);
	std::fputs("KIND is one of", stderr);
	for (const std::string &each : plan_kind_options())
		std::fprintf(stderr, " %s", each.c_str());
	std::fputs("\nRUN is one of", stderr);
	for (const NamedWhiteSpace &each : white_space_runs)
		std::fprintf(stderr, " %.*s", static_cast<int>(each.name.size()), each.name.data());
	std::fputs(", the first by default\n", stderr);
	return 2;
}

// The number that text holds whole, if it is one of at least least.
bool number(std::string_view text, long long least, long long &value)
{
	const std::string copy(text);
	char *end = nullptr;
	errno = 0;
	value = std::strtoll(copy.c_str(), &end, 10);
	return !copy.empty() && *end == '\0' && errno == 0 && value >= least;
}

// Each round's time of the command over the first command's in the same
// round: the median and the largest.
std::pair<double, double> round_ratios(const Runs &command, const Runs &first)
{
	std::vector<double> ratios;
	for (std::size_t round = 0;
	     round < std::min(command.microseconds.size(), first.microseconds.size()); ++round)
		ratios.push_back(command.microseconds[round] / first.microseconds[round]);
	return {percentile(ratios, 0.5), percentile(ratios, 1)};
}

// Takes the options, makes the input, times the runs and prints the table;
// throws std::system_error where a call of the harness fails.
int measure(int argc, char *argv[])
{
	bool spawn = false;
	bool once = false;
	InputPlan plan;
	int at = 1;
	// The kinds, one a line, for make bench to run through.
	if (argc == 2 && std::string_view(argv[1]) == "--inputs") {
		for (const std::string &each : plan_kind_options())
			std::printf("%s\n", each.c_str());
		return 0;
	}
	for (; at < argc && std::strncmp(argv[at], "--", 2) == 0 && argv[at][2] != '\0'; ++at) {
		const std::string_view option = argv[at];
		long long value = 0;
		if (option == "--spawn") {
			spawn = true;
		} else if (option == "--once") {
			once = true;
		} else if (option.starts_with("--input=")) {
			if (!set_plan_kind(option.substr(8), plan))
				return print_usage();
		} else if (option.starts_with("--white-bytes=") &&
			   number(option.substr(14), 0, value)) {
			plan.white_bytes = static_cast<std::uint64_t>(value);
		} else if (option.starts_with("--white-space=")) {
			if (!white_space_run(option.substr(14), plan))
				return print_usage();
		} else if (option.starts_with("--folder=")) {
			plan.parent = option.substr(9);
		} else if (option.starts_with("--feeder-cpu=") &&
			   number(option.substr(13), 0, value) && value <= INT_MAX) {
			plan.feeder_cpu = static_cast<int>(value);
		} else {
			return print_usage();
		}
	}
	long long count = 0;
	if (at >= argc || !number(argv[at], 1, count) || count > INT_MAX)
		return print_usage();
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
	std::string why_not;
	if (!prepare_input(plan, why_not)) {
		std::fprintf(stderr, "whole_run: %s\n", why_not.c_str());
		return 1;
	}
	// A run that stops reading before its input ends must not end this one.
	std::signal(SIGPIPE, SIG_IGN);
	const Descriptor null_output(open("/dev/null", O_WRONLY | O_CLOEXEC));
	if (!null_output.is_open())
		fail("open /dev/null");
	const int output = null_output.get();

	std::vector<Runs> runs(commands.size());
	// Each round takes the commands in an order of its own: the first of a
	// round ran some 8 microseconds dearer than the same program later in
	// it, and a fixed order would charge that to one command alone.  The order
	// is drawn from a fixed seed, so that a table can be made again.
	std::vector<std::size_t> order(commands.size());
	std::iota(order.begin(), order.end(), std::size_t{0});
	std::mt19937 shuffling(1);
	const auto rounds = static_cast<int>(count);
	// The first rounds warm the caches and are not counted.
	for (int round = once ? 0 : -rounds / 20; round < rounds; ++round) {
		std::shuffle(order.begin(), order.end(), shuffling);
		for (const std::size_t which : order) {
			Runs &into = runs[which];
			const bool counted = round >= 0;
			bool ran = true;
			if (!once) {
				ran = run_forked(commands[which], plan, output, into);
				if (ran) {
					into.microseconds.pop_back();
					into.minor_faults.pop_back();
				}
			}
			ran = ran && run_forked(commands[which], plan, output, into);
			if (spawn)
				ran = ran && run_spawned(commands[which], plan, output, into);
			if (!ran) {
				std::fprintf(stderr, "whole_run: %s failed\n", commands[which][0]);
				return 1;
			}
			if (!counted) {
				into.microseconds.pop_back();
				into.minor_faults.pop_back();
				if (spawn)
					into.spawned_microseconds.pop_back();
			}
		}
	}
	for (std::size_t which = 0; which < commands.size(); ++which) {
		if (!run_traced(commands[which], plan, output, runs[which])) {
			std::fprintf(stderr, "whole_run: %s failed when traced\n",
				     commands[which][0]);
			return 1;
		}
	}
	// One line per command, in the order given: median, 10th and 90th
	// percentile in microseconds, the peak resident size in KiB, the median
	// count of minor page faults, the three times of the spawned runs, the
	// runs that left the rest after the key whole and all runs, and the
	// median and largest ratio of a round's time to the first command's; a
	// dash for each figure that was not measured.
	for (const Runs &command : runs) {
		std::printf("%.1f %.1f %.1f ", percentile(command.microseconds, 0.5),
			    percentile(command.microseconds, 0.1),
			    percentile(command.microseconds, 0.9));
		if (command.peak_kib >= 0)
			std::printf("%ld", command.peak_kib);
		else
			std::printf("-");
		std::printf(" %.0f", percentile(command.minor_faults, 0.5));
		if (spawn)
			std::printf(" %.1f %.1f %.1f",
				    percentile(command.spawned_microseconds, 0.5),
				    percentile(command.spawned_microseconds, 0.1),
				    percentile(command.spawned_microseconds, 0.9));
		else
			std::printf(" - - -");
		if (plan.kind != StreamKind::null)
			std::printf(" %d %d", command.left_whole, command.checked);
		else
			std::printf(" - -");
		const auto [median, largest] = round_ratios(command, runs.front());
		std::printf(" %.3f %.3f\n", median, largest);
	}
	return 0;
}

} // namespace

int main(int argc, char *argv[])
{
	try {
		return measure(argc, argv);
	} catch (const std::system_error &error) {
		std::fprintf(stderr, "whole_run: %s\n", error.what());
		return 1;
	}
}
