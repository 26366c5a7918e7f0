// Runs a command in a namespace of its own, Linux's: as the first process of a new PID namespace,
// or with another file at /dev/null.
//   in_namespace pid COMMAND...        COMMAND is the namespace's first process
//   in_namespace null PATH COMMAND...  the file at PATH is bound over /dev/null
//   in_namespace no-null COMMAND...    /dev is an empty file system
// Where the namespace cannot be made, it says why on standard error and
// exits with status 125.  glibc declares the namespaces' calls only for
// _GNU_SOURCE, which a build on POSIX alone takes away.
#ifndef _GNU_SOURCE
#define _GNU_SOURCE 1 // NOLINT(bugprone-reserved-identifier)
#endif

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

constexpr int cannot_status = 125;

[[noreturn]] void cannot(const char *what)
{
	std::fprintf(stderr, "in_namespace: %s: %s\n", what, std::strerror(errno));
	_exit(cannot_status);
}

void write_to(const char *path, const std::string &text)
{
	const int fd = open(path, O_WRONLY | O_CLOEXEC);
	if (fd == -1 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
		cannot(path);
	close(fd);
}

// Enters new namespaces of flags; a process without the privilege does so
// as the root of a user namespace of its own, where the system allows it.
void enter(int flags)
{
	if (unshare(flags) == 0)
		return;
	if (errno != EPERM)
		cannot("unshare");
	const uid_t user = getuid();
	const gid_t group = getgid();
	if (unshare(flags | CLONE_NEWUSER) == -1)
		cannot("unshare with a user namespace");
	write_to("/proc/self/setgroups", "deny");
	write_to("/proc/self/uid_map", "0 " + std::to_string(user) + " 1");
	write_to("/proc/self/gid_map", "0 " + std::to_string(group) + " 1");
}

constexpr std::array<int, 3> passed_signals{SIGHUP, SIGINT, SIGTERM};

// The first process of the namespace is a child; this process waits for it
// and ends with its status, 128 and the signal's number where a signal
// ended it.  The signals that the tests send the whole group are left to
// the child.
[[noreturn]] void run_as_first_process(char **command)
{
	enter(CLONE_NEWPID);
	for (const int signal : passed_signals)
		std::signal(signal, SIG_IGN);
	const pid_t child = fork();
	if (child == -1)
		cannot("fork");
	if (child == 0) {
		for (const int signal : passed_signals)
			std::signal(signal, SIG_DFL);
		execvp(command[0], command);
		cannot(command[0]);
	}
	int status = 0;
	while (waitpid(child, &status, 0) == -1)
		if (errno != EINTR)
			cannot("waitpid");
	_exit(WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 3) {
		std::fputs("usage: in_namespace pid|null PATH|no-null COMMAND...\n", stderr);
		return cannot_status;
	}
	const std::string_view what = argv[1];
	if (what == "pid")
		run_as_first_process(argv + 2);
	char **command = argv + 2;
	enter(CLONE_NEWNS);
	if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == -1)
		cannot("making the mounts private");
	if (what == "null" && argc > 3) {
		if (mount(argv[2], "/dev/null", nullptr, MS_BIND, nullptr) == -1)
			cannot("binding a file over /dev/null");
		command = argv + 3;
	} else if (what != "no-null" ||
		   mount("none", "/dev", "tmpfs", MS_NOSUID | MS_NOEXEC, nullptr) == -1) {
		cannot("mounting an empty /dev");
	}
	execvp(command[0], command);
	cannot(command[0]);
}
