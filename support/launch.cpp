// Starting a program as a child process, by posix_spawn or on a terminal, with POSIX calls alone.
#include "launch.hpp"

#include "terminal.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <stdexcept>
#include <system_error>

// POSIX requires no header to declare it; glibc's does, which the check
// of redundant declarations would take for a mistake.
extern char **environ; // NOLINT(readability-redundant-declaration)

namespace
{

// A test runner may start with a standard stream closed; a pipe must not
// then take its number and be mistaken for it.
void open_missing_standard_streams()
{
	for (int fd = 0; fd <= 2; ++fd)
		if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) == -1)
			fail("open /dev/null");
}

// Writes to a non-blocking pipe until it takes no more; returns how much.
std::size_t fill(int fd)
{
	const std::string block(4096, '.');
	std::size_t total = 0;
	for (;;) {
		const ssize_t n = write(fd, block.data(), block.size());
		if (n > 0) {
			total += static_cast<std::size_t>(n);
			continue;
		}
		if (errno == EAGAIN || errno == EWOULDBLOCK)
			return total;
		if (errno != EINTR)
			fail("fill pipe");
	}
}

std::vector<char *> pointers(std::vector<std::string> &strings)
{
	std::vector<char *> result;
	result.reserve(strings.size() + 1);
	std::transform(strings.begin(), strings.end(), std::back_inserter(result),
		       [](std::string &string) { return string.data(); });
	result.push_back(nullptr);
	return result;
}

// The arguments and environment of an exec, kept alive while it needs them.
struct Exec {
	std::vector<std::string> argument_strings;
	std::vector<std::string> environment_strings;
	std::vector<char *> argv;
	std::vector<char *> envp;
	char **env;

	Exec(const std::string &path, const Launch &launch)
	    : argument_strings{path},
	      environment_strings(launch.environment.value_or(std::vector<std::string>{}))
	{
		argument_strings.insert(argument_strings.end(), launch.arguments.begin(),
					launch.arguments.end());
		argv = pointers(argument_strings);
		envp = pointers(environment_strings);
		env = launch.environment ? envp.data() : environ;
	}
};

void start_on_terminal(Child &child, const std::string &path, const Launch &launch)
{
	Exec exec(path, launch);
	std::string terminal_path;
	child.terminal = open_terminal(terminal_path);
	const pid_t pid = fork();
	if (pid == -1)
		fail("fork");
	if (pid == 0) {
		take_terminal(terminal_path.c_str());
		signal(SIGPIPE, SIG_DFL);
		execve(path.c_str(), exec.argv.data(), exec.env);
		_exit(127);
	}
	child.pid = pid;
}

// What posix_spawn does to the child's descriptors, and the ends it keeps
// open until the child has started.
class Actions
{
      public:
	Actions()
	{
		if (const int error = posix_spawn_file_actions_init(&actions_); error != 0)
			throw std::system_error(error, std::generic_category(),
						"posix_spawn_file_actions_init");
	}
	Actions(const Actions &) = delete;
	Actions &operator=(const Actions &) = delete;
	Actions(Actions &&) = delete;
	Actions &operator=(Actions &&) = delete;
	~Actions() { posix_spawn_file_actions_destroy(&actions_); }

	posix_spawn_file_actions_t *get() { return &actions_; }

	// Makes stream the child's descriptor target; returns the test's end.
	Descriptor take(const Stream &stream, int target, std::size_t &filler)
	{
		const bool is_input = target == 0;
		switch (stream.kind) {
		case StreamKind::closed:
			check(posix_spawn_file_actions_addclose(&actions_, target));
			return {};
		case StreamKind::null:
		case StreamKind::full:
		case StreamKind::file: {
			const std::string &name = stream.kind == StreamKind::null   ? null_path
						  : stream.kind == StreamKind::full ? full_path
										    : stream.path;
			const int flags = is_input ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC;
			check(posix_spawn_file_actions_addopen(&actions_, target, name.c_str(),
							       flags, 0644));
			return {};
		}
		case StreamKind::given:
			check(
			    posix_spawn_file_actions_adddup2(&actions_, stream.descriptor, target));
			return {};
		case StreamKind::terminal:
			throw std::logic_error("a terminal is not started by posix_spawn");
		default:
			break;
		}
		Ends ends = make_ends(
		    stream.kind == StreamKind::broken_pipe ? StreamKind::pipe : stream.kind, {});
		Descriptor program_end = std::move(is_input ? ends.reader : ends.writer);
		Descriptor test_end = std::move(is_input ? ends.writer : ends.reader);
		if (!is_input && stream.kind == StreamKind::nonblocking_pipe) {
			make_nonblocking(program_end.get());
			filler = fill(program_end.get());
		}
		// Closing the only reader before the child exists leaves no race.
		if (stream.kind == StreamKind::broken_pipe)
			test_end.reset();
		check(posix_spawn_file_actions_adddup2(&actions_, program_end.get(), target));
		kept_.push_back(std::move(program_end));
		return test_end;
	}

      private:
	static void check(int error)
	{
		if (error != 0)
			throw std::system_error(error, std::generic_category(),
						"posix_spawn_file_actions");
	}

	inline static const std::string null_path = "/dev/null";
	inline static const std::string full_path = "/dev/full";
	posix_spawn_file_actions_t actions_{};
	std::vector<Descriptor> kept_;
};

void spawn(Child &child, const std::string &path, const Launch &launch)
{
	Exec exec(path, launch);
	Actions actions;
	child.input = actions.take(launch.input, 0, child.filler);
	child.output = actions.take(launch.output, 1, child.filler);
	child.error = actions.take(launch.error, 2, child.error_filler);

	posix_spawnattr_t attributes{};
	if (const int error = posix_spawnattr_init(&attributes); error != 0)
		throw std::system_error(error, std::generic_category(), "posix_spawnattr_init");
	// The tests ignore the broken-pipe signal; the program gets the default.
	sigset_t defaults{};
	sigemptyset(&defaults);
	sigaddset(&defaults, SIGPIPE);
	int error = posix_spawnattr_setsigdefault(&attributes, &defaults);
	if (error == 0)
		error = posix_spawnattr_setpgroup(&attributes, 0);
	if (error == 0)
		error = posix_spawnattr_setflags(
		    &attributes, static_cast<short>(POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP));
	pid_t pid = -1;
	if (error == 0)
		error = posix_spawn(&pid, path.c_str(), actions.get(), &attributes,
				    exec.argv.data(), exec.env);
	posix_spawnattr_destroy(&attributes);
	if (error != 0)
		throw std::system_error(error, std::generic_category(), "posix_spawn " + path);
	child.pid = pid;
}

} // namespace

Child::~Child()
{
	// The whole group: a shell's program as well as the shell.
	if (pid > 0) {
		kill(-pid, SIGKILL);
		if (!status)
			waitpid(pid, nullptr, 0);
	}
}

void start(Child &child, const std::string &path, const Launch &launch)
{
	open_missing_standard_streams();
	child.started = std::chrono::steady_clock::now();
	// Writing to a child that has ended must fail, not end the tests.
	signal(SIGPIPE, SIG_IGN);
	if (launch.input.kind == StreamKind::terminal || launch.output.kind == StreamKind::terminal)
		start_on_terminal(child, path, launch);
	else
		spawn(child, path, launch);
}
