// What the harness needs that only Linux has: pipes in packet mode, another
// process's descriptor limit, peek offsets and direct access to files.
// glibc declares them only for _GNU_SOURCE, which a build on POSIX alone
// takes away; every other file of the harness keeps to POSIX.
#if defined(__linux__) && !defined(_GNU_SOURCE)
#define _GNU_SOURCE 1 // NOLINT(bugprone-reserved-identifier)
#endif

#include "linux_only.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

std::string make_packet_pipe(Ends &ends)
{
#if defined(__linux__) && defined(O_DIRECT)
	int fds[2] = {-1, -1};
	if (pipe2(fds, O_CLOEXEC | O_DIRECT) == -1)
		return std::string("pipe2 O_DIRECT: ") + std::strerror(errno);
	ends.reader.reset(fds[0]);
	ends.writer.reset(fds[1]);
	return {};
#else
	static_cast<void>(ends);
	return "only Linux has pipes in packet mode";
#endif
}

std::string forbid_descriptors(pid_t pid)
{
#ifdef __linux__
	const rlimit none{0, 0};
	if (prlimit(pid, RLIMIT_NOFILE, &none, nullptr) == -1)
		return std::string("prlimit: ") + std::strerror(errno);
	int status = 0;
	if (kill(pid, SIGSTOP) == -1 || waitpid(pid, &status, WUNTRACED) != pid ||
	    !WIFSTOPPED(status) || kill(pid, SIGCONT) == -1)
		fail("stopping the program");
	return {};
#else
	static_cast<void>(pid);
	return "setting another process's descriptor limit needs prlimit, which only Linux has";
#endif
}

std::string set_peek_offset(int fd)
{
#ifdef SO_PEEK_OFF
	const int offset = 0;
	if (setsockopt(fd, SOL_SOCKET, SO_PEEK_OFF, &offset, sizeof offset) == -1)
		return std::string("this system sets no peek offset on this socket: ") +
		       std::strerror(errno);
	return {};
#else
	static_cast<void>(fd);
	return "this system has no peek offsets (SO_PEEK_OFF)";
#endif
}

std::string open_for_direct_access(const std::string &path, Descriptor &fd)
{
#ifdef O_DIRECT
	fd.reset(open(path.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC));
	if (!fd.is_open())
		return "the file system of " + path +
		       " does not open files for direct access: " + std::strerror(errno);
	return {};
#else
	static_cast<void>(path);
	static_cast<void>(fd);
	return "this system has no direct access to files (O_DIRECT)";
#endif
}
