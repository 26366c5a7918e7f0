// Runs a program with empty input and discarded output, and prints the
// largest resident size of its runs in KiB.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
	if (argc < 3) {
		std::fputs("usage: peak_memory runs program [argument ...]\n", stderr);
		return 2;
	}
	const int runs = std::atoi(argv[1]);
	long peak = 0;
	for (int run = 0; run < runs; ++run) {
		const pid_t pid = fork();
		if (pid == -1) {
			std::perror("peak_memory: fork");
			return 1;
		}
		if (pid == 0) {
			const int null = open("/dev/null", O_RDWR);
			dup2(null, 0);
			dup2(null, 1);
			execv(argv[2], argv + 2);
			std::perror("peak_memory: exec");
			_exit(127);
		}
		int status = 0;
		rusage usage{};
		if (wait4(pid, &status, 0, &usage) == -1 || !WIFEXITED(status) ||
		    WEXITSTATUS(status) != 0) {
			std::fprintf(stderr, "peak_memory: %s failed\n", argv[2]);
			return 1;
		}
		peak = std::max(peak, usage.ru_maxrss);
	}
	std::printf("%ld\n", peak);
	return 0;
}
