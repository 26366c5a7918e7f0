// The inputs of the benchmarks' runs, each kind made and named by the one table of the kinds
// (support/stream_kinds.cpp).
#include "inputs.hpp"

#include <fcntl.h>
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
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr char key = 'x';

// The status of a feeder that could not run on its processor.
constexpr int not_pinned = 3;

// The whole input: the white space, a mebibyte a write, the key and the
// rest.  Each mebibyte of a random run is the same, which no branch
// predictor learns.
bool write_input(int fd, const InputPlan &plan)
{
	constexpr std::size_t piece = std::size_t{1} << 20;
	const std::string white = white_space(plan.white_space, piece);
	for (std::uint64_t left = plan.white_bytes; left > 0;) {
		const std::size_t count = left < piece ? static_cast<std::size_t>(left) : piece;
		if (!write_whole(fd, std::string_view(white).substr(0, count)))
			return false;
		left -= count;
	}
	return write_whole(fd, std::string_view(&key, 1)) && write_whole(fd, rest_after_key());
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

// Hands the writer to a new process that writes the whole input into it on
// the plan's processor, and keeps the reader for the run and the next
// reader.  The feeder closes its copy of the reader, lest it be a reader
// itself.
OpenInput start_feeder(const InputPlan &plan, Ends ends)
{
	OpenInput input;
	input.feeder = fork();
	if (input.feeder == -1)
		fail("fork");
	if (input.feeder == 0) {
		ends.reader.reset();
		if (!pin(plan.feeder_cpu))
			_exit(not_pinned);
		_exit(write_input(ends.writer.get(), plan) ? 0 : 1);
	}
	input.run = std::move(ends.reader);
	return input;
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

// The kinds that a run may read; each but the file is filled by a feeder
// as the run reads it.
constexpr std::array<StreamKind, 5> plan_kinds{StreamKind::pipe, StreamKind::fifo,
					       StreamKind::stream_socket, StreamKind::tcp_socket,
					       StreamKind::file};

// A file on tmpfs is a file put elsewhere, not a kind of its own.
constexpr std::string_view tmpfs_prefix = "tmpfs_";

// The options spell a kind's name (name_of) in lower case with an
// underscore between its words: "stream_socket" for "StreamSocket".
std::string option_name_of(StreamKind kind)
{
	std::string option;
	for (const char c : name_of(kind)) {
		if (c >= 'A' && c <= 'Z') {
			if (!option.empty())
				option += '_';
			option += static_cast<char>(c - 'A' + 'a');
		} else {
			option += c;
		}
	}
	return option;
}

} // namespace

bool set_plan_kind(std::string_view name, InputPlan &plan)
{
	const bool on_tmpfs = name.starts_with(tmpfs_prefix);
	if (on_tmpfs)
		name.remove_prefix(tmpfs_prefix.size());
	const auto *const found =
	    std::find_if(plan_kinds.begin(), plan_kinds.end(),
			 [name](StreamKind kind) { return option_name_of(kind) == name; });
	if (found == plan_kinds.end() || (on_tmpfs && *found != StreamKind::file))
		return false;
	plan.kind = *found;
	plan.on_tmpfs = on_tmpfs;
	return true;
}

std::vector<std::string> plan_kind_options()
{
	std::vector<std::string> options(plan_kinds.size());
	std::transform(plan_kinds.begin(), plan_kinds.end(), options.begin(), option_name_of);
	options.push_back(std::string(tmpfs_prefix) + option_name_of(StreamKind::file));
	return options;
}

bool white_space_run(std::string_view name, InputPlan &plan)
{
	const auto *const found =
	    std::find_if(white_space_runs.begin(), white_space_runs.end(),
			 [name](const NamedWhiteSpace &each) { return each.name == name; });
	if (found == white_space_runs.end())
		return false;
	plan.white_space = found->run;
	return true;
}

// It begins with white space and runs past any one read that a wait might make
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
	if (plan.kind != StreamKind::fifo && plan.kind != StreamKind::file)
		return true;
	std::string parent = plan.parent.empty() ? temporary_parent() : plan.parent;
	if (plan.on_tmpfs)
		parent = "/dev/shm";
	if (plan.kind == StreamKind::file && plan.on_tmpfs && !on_tmpfs(parent)) {
		why_not = parent + " is not on tmpfs, or this system cannot tell";
		return false;
	}
	if (plan.kind == StreamKind::file && !plan.on_tmpfs && on_tmpfs(parent)) {
		why_not = parent + " is on tmpfs, not on a disk";
		return false;
	}
	plan.folder.emplace(parent);
	if (plan.kind == StreamKind::fifo)
		return true;
	// The whole input is on its file system before the runs, so that no
	// writing back of it goes on during them.
	const Ends ends = make_ends(StreamKind::file, plan.folder->path);
	if (!write_input(ends.writer.get(), plan) || fsync(ends.writer.get()) == -1)
		fail("write " + ends.path);
	plan.path = ends.path;
	return true;
}

OpenInput open_input(const InputPlan &plan)
{
	if (plan.kind == StreamKind::null)
		return {.run = open_or_fail("/dev/null", O_RDONLY)};
	if (plan.kind == StreamKind::file)
		return {.run = open_or_fail(plan.path, O_RDONLY)};
	return start_feeder(plan,
			    make_ends(plan.kind, plan.folder ? plan.folder->path : std::string()));
}

bool read_rest_and_close(OpenInput &input, bool &left_whole)
{
	const std::string_view rest = rest_after_key();
	std::string left;
	std::array<char, 65536> block{};
	bool read_all = true;
	while (true) {
		const ssize_t count = read(input.run.get(), block.data(), block.size());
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
	input.run.reset();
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
