// What the wait costs after white space: a program against cat, each reading blanks then a key.
//
// Usage: wait_cost PROGRAM [BYTES ...]
// Each input of BYTES blanks, then "k" and "rest", reaches PROGRAM and cat
// through a pipe, a stream socket and a regular file; the table gives the
// median of nine runs from the start to the exit, and what each left of
// its input for the next reader.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

enum class Kind { pipe, socket, file };

struct Run {
	double milliseconds;
	std::string left;
};

// Runs program once with its standard input from kind, fed with input.
Run run_once(const char *program, Kind kind, const std::string &input)
{
	std::array<int, 2> ends{-1, -1};
	int input_fd = -1;
	if (kind == Kind::pipe && pipe(ends.data()) == -1)
		std::exit(2);
	if (kind == Kind::socket && socketpair(AF_UNIX, SOCK_STREAM, 0, ends.data()) == -1)
		std::exit(2);
	if (kind == Kind::file) {
		char path[] = "/tmp/wait_cost.XXXXXX";
		input_fd = mkstemp(path);
		if (input_fd == -1 ||
		    write(input_fd, input.data(), input.size()) !=
			static_cast<ssize_t>(input.size()) ||
		    lseek(input_fd, 0, SEEK_SET) != 0)
			std::exit(2);
		unlink(path);
	} else {
		input_fd = ends[0];
	}
	const auto start = std::chrono::steady_clock::now();
	const pid_t pid = fork();
	if (pid == 0) {
		const int null = open("/dev/null", O_WRONLY);
		dup2(input_fd, 0);
		dup2(null, 1);
		if (ends[1] != -1)
			close(ends[1]);
		execlp(program, program, static_cast<char *>(nullptr));
		_exit(127);
	}
	if (kind != Kind::file) {
		std::size_t written = 0;
		while (written < input.size()) {
			const ssize_t count =
			    write(ends[1], input.data() + written, input.size() - written);
			if (count <= 0)
				break;
			written += static_cast<std::size_t>(count);
		}
		close(ends[1]);
	}
	int status = 0;
	waitpid(pid, &status, 0);
	const std::chrono::duration<double, std::milli> took =
	    std::chrono::steady_clock::now() - start;
	std::string left;
	std::array<char, 4096> block{};
	for (ssize_t count = 0; (count = read(input_fd, block.data(), block.size())) > 0;)
		left.append(block.data(), static_cast<std::size_t>(count));
	close(input_fd);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
		left = "(failed)";
	return {took.count(), left};
}

Run median_of_runs(const char *program, Kind kind, const std::string &input)
{
	constexpr int rounds = 9;
	std::vector<Run> runs;
	runs.reserve(rounds);
	for (int round = 0; round < rounds; ++round)
		runs.push_back(run_once(program, kind, input));
	std::sort(runs.begin(), runs.end(),
		  [](const Run &a, const Run &b) { return a.milliseconds < b.milliseconds; });
	return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 2) {
		std::fputs("usage: wait_cost PROGRAM [BYTES ...]\n", stderr);
		return 2;
	}
	std::vector<std::size_t> sizes;
	for (int arg = 2; arg < argc; ++arg)
		sizes.push_back(std::strtoull(argv[arg], nullptr, 10));
	if (sizes.empty())
		sizes = {1'000'000, 4U << 20U};
	constexpr std::array<std::pair<Kind, const char *>, 3> kinds{
	    {{Kind::pipe, "pipe"}, {Kind::socket, "stream socket"}, {Kind::file, "file"}}};
	std::printf(
	    "| input | bytes of blanks | %s ms | cat ms | ratio | left for the next reader |\n"
	    "|---|---|---|---|---|---|\n",
	    argv[1]);
	for (const std::size_t size : sizes)
		for (const auto &[kind, name] : kinds) {
			const std::string input = std::string(size, ' ') + "krest";
			const Run program = median_of_runs(argv[1], kind, input);
			const Run cat = median_of_runs("cat", kind, input);
			std::printf("| %s | %zu | %.2f | %.2f | %.2f | \"%s\" |\n", name, size,
				    program.milliseconds, cat.milliseconds,
				    program.milliseconds / cat.milliseconds, program.left.c_str());
		}
	return 0;
}
