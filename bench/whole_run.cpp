// Times whole runs of two programs taken in turn, so that any drift of the
// machine hits both, and prints each one's wall time and peak memory.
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
	long peak_kib = 0;
};

// Runs program once with empty input and discarded output; false if it
// could not be started or did not end with status 0.
bool run_once(const char *program, Runs &runs)
{
	const auto start = std::chrono::steady_clock::now();
	const pid_t pid = fork();
	if (pid == -1)
		return false;
	if (pid == 0) {
		const int null = open("/dev/null", O_RDWR);
		if (null == -1 || dup2(null, STDIN_FILENO) == -1 || dup2(null, STDOUT_FILENO) == -1)
			_exit(126);
		execl(program, program, static_cast<char *>(nullptr));
		_exit(127);
	}
	int status = 0;
	rusage usage{};
	if (wait4(pid, &status, 0, &usage) == -1)
		return false;
	const std::chrono::duration<double, std::micro> took =
	    std::chrono::steady_clock::now() - start;
	runs.microseconds.push_back(took.count());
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
	if (argc != 4 || std::atoi(argv[1]) < 1) {
		std::fputs("usage: whole_run runs first-program second-program\n", stderr);
		return 2;
	}
	const int count = std::atoi(argv[1]);
	std::vector<Runs> runs(2);
	// The first runs warm the caches and are not counted.
	for (int round = -count / 20; round < count; ++round) {
		for (std::size_t which = 0; which < 2; ++which) {
			Runs &into = runs[which];
			if (!run_once(argv[which + 2], into)) {
				std::fprintf(stderr, "whole_run: %s failed\n", argv[which + 2]);
				return 1;
			}
			if (round < 0)
				into.microseconds.pop_back();
		}
	}
	// One line per program: median, 10th and 90th percentile in
	// microseconds, then the peak resident size in KiB.
	for (const Runs &program : runs)
		std::printf("%.1f %.1f %.1f %ld\n", percentile(program.microseconds, 0.5),
			    percentile(program.microseconds, 0.1),
			    percentile(program.microseconds, 0.9), program.peak_kib);
	return 0;
}
