// Prints how much stack a program has touched once it waits for its input:
// the resident size of its stack, the median and the most of 21 runs, and
// the most that the stack's mapping took, in KiB, read from Linux's /proc
// while the program waits.  Where the stack begins within its first page
// differs from run to run, and so may the count of its pages.  It runs
// with no environment and no argument but its name, so that what the
// kernel puts on the stack before the program starts is the least it can
// be.
#include "child_process.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The state letter of process pid, from /proc/PID/stat: S while it sleeps
// in a read.
char state_of(pid_t pid)
{
	std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
	std::string line;
	std::getline(stat, line);
	const std::size_t name_end = line.rfind(')');
	return name_end == std::string::npos || name_end + 2 >= line.size() ? '?'
									    : line[name_end + 2];
}

// The value in KiB of the line of a /proc file that begins with key, within
// the block that begins with a line holding block, or anywhere if block is
// empty; -1 if there is none.
long kib_of(const std::string &path, const std::string &block, const std::string &key)
{
	std::ifstream file(path);
	std::string line;
	bool inside = block.empty();
	while (std::getline(file, line)) {
		// A line of a mapping begins with its addresses, which hold a -.
		const bool starts_block =
		    line.find(' ') != std::string::npos &&
		    line.substr(0, line.find(' ')).find('-') != std::string::npos;
		if (!block.empty() && starts_block)
			inside = line.find(block) != std::string::npos;
		if (inside && line.starts_with(key))
			return std::stol(line.substr(key.size()));
	}
	return -1;
}

struct Use {
	long resident = -1;
	long mapped = -1;
};

// Runs program once and reads its stack while it waits; false if it did not
// wait and end as it should.
bool measure(const std::string &program, Use &use)
{
	Child child;
	// Its errors, if any, go where the benchmark's own go.
	start(child, program,
	      Launch{.environment = std::vector<std::string>{}, .error = given(STDERR_FILENO)});
	// The program waits once it has written, and sleeps in its wait.
	const bool wrote = read_until(child, [](const Child &c) { return !c.out.empty(); });
	char state = wrote ? state_of(child.pid) : '?';
	for (int tries = 0; wrote && state != 'S' && tries < 2000; ++tries) {
		std::this_thread::sleep_for(std::chrono::milliseconds{1});
		state = state_of(child.pid);
	}
	const std::string proc = "/proc/" + std::to_string(child.pid);
	use.resident = kib_of(proc + "/smaps", "[stack]", "Rss:");
	use.mapped = kib_of(proc + "/status", "", "VmStk:");
	const bool keyed = send(child, "x");
	close_input(child);
	return wait_for_exit(child) && child.status == 0 && wrote && keyed && state == 'S' &&
	       use.resident >= 0 && use.mapped >= 0;
}

} // namespace

int main(int argc, char *argv[])
{
	if (argc != 2) {
		std::fputs("usage: stack_use program\n", stderr);
		return 2;
	}
	std::array<long, 21> resident{};
	long mapped = 0;
	try {
		for (long &each : resident) {
			Use use;
			if (!measure(argv[1], use)) {
				std::fprintf(stderr, "stack_use: %s did not wait as it should\n",
					     argv[1]);
				return 1;
			}
			each = use.resident;
			mapped = std::max(mapped, use.mapped);
		}
	} catch (const std::exception &error) {
		std::fprintf(stderr, "stack_use: %s\n", error.what());
		return 1;
	}
	std::sort(resident.begin(), resident.end());
	std::printf("%ld %ld %ld\n", resident.at(resident.size() / 2), resident.back(), mapped);
	return 0;
}
