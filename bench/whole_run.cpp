// Times whole runs of programs taken in turn, so that any drift of the
// machine hits each alike, and prints each one's wall time, peak memory and
// minor page faults.  Each counted run follows an uncounted one of the same
// program: a run costs more after a bigger program, which left less of the
// machine's caches to the next, and the order would weigh in otherwise.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

struct Runs {
	std::vector<double> microseconds;
	std::vector<double> minor_faults;
	long peak_kib = 0;
};

// Runs program once with empty input and discarded output; false if it
// could not be started or did not end with status 0.
bool run_once(const char *program, Runs &runs)
{
	// The child reports the faults of its own before its exec, in its copy
	// of this process, so that only the program's are counted.
	int report[2];
	if (pipe2(report, O_CLOEXEC) == -1)
		return false;
	const auto start = std::chrono::steady_clock::now();
	const pid_t pid = fork();
	if (pid == -1)
		return false;
	if (pid == 0) {
		const int null = open("/dev/null", O_RDWR);
		if (null == -1 || dup2(null, STDIN_FILENO) == -1 || dup2(null, STDOUT_FILENO) == -1)
			_exit(126);
		rusage before{};
		getrusage(RUSAGE_SELF, &before);
		if (write(report[1], &before.ru_minflt, sizeof before.ru_minflt) !=
		    sizeof before.ru_minflt)
			_exit(126);
		execl(program, program, static_cast<char *>(nullptr));
		_exit(127);
	}
	close(report[1]);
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

double percentile(std::vector<double> values, double share)
{
	std::sort(values.begin(), values.end());
	const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
	return values[at];
}

} // namespace

int main(int argc, char *argv[])
{
	if (argc < 3 || std::atoi(argv[1]) < 1) {
		std::fputs("usage: whole_run runs program...\n", stderr);
		return 2;
	}
	const int count = std::atoi(argv[1]);
	const std::vector<const char *> programs(argv + 2, argv + argc);
	std::vector<Runs> runs(programs.size());
	// The first rounds warm the caches and are not counted.
	for (int round = -count / 20; round < count; ++round) {
		for (std::size_t which = 0; which < programs.size(); ++which) {
			Runs &into = runs[which];
			for (const bool counted : {false, round >= 0}) {
				if (!run_once(programs[which], into)) {
					std::fprintf(stderr, "whole_run: %s failed\n",
						     programs[which]);
					return 1;
				}
				if (!counted) {
					into.microseconds.pop_back();
					into.minor_faults.pop_back();
				}
			}
		}
	}
	// One line per program, in the order given: median, 10th and 90th
	// percentile in microseconds, the peak resident size in KiB, and the
	// median count of minor page faults.
	for (const Runs &program : runs)
		std::printf("%.1f %.1f %.1f %ld %.0f\n", percentile(program.microseconds, 0.5),
			    percentile(program.microseconds, 0.1),
			    percentile(program.microseconds, 0.9), program.peak_kib,
			    percentile(program.minor_faults, 0.5));
	return 0;
}
