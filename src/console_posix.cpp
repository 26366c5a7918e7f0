// The program's calls on its descriptors and its clock, with the calls of a POSIX system.
#include "system.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#if WORDPAGE_CLOCK_BY_SYSTEM_CALL
#include <sys/syscall.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace
{

// poll cannot watch every descriptor everywhere: some systems report a
// terminal as invalid, and poll fails outright when the limit of open
// descriptors is below the count it is given.  select watches them there.
// Some C libraries' FD_SET, musl's among them, divides the descriptor by an
// unsigned size, which the sign-conversion warning would report as ours.
Readiness wait_by_select(int fd, Direction direction)
{
	if (fd >= 0 && fd < FD_SETSIZE) {
		for (;;) {
			fd_set watched;
			FD_ZERO(&watched);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
			FD_SET(fd, &watched);
#pragma GCC diagnostic pop
			fd_set *const readable = direction == Direction::in ? &watched : nullptr;
			fd_set *const writable = direction == Direction::out ? &watched : nullptr;
			const int ready = select(fd + 1, readable, writable, nullptr, nullptr);
			if (ready > 0)
				return Readiness::ready;
			if (ready == -1 && errno != EINTR)
				break;
		}
	}
	// Where nothing can watch fd, a pause before the caller tries again
	// keeps the wait from spinning.
	const timespec pause{0, 10'000'000};
	nanosleep(&pause, nullptr);
	return Readiness::unknown;
}

// Direct access to a file, past the system's cache, is no part of POSIX;
// where a system has it, the open file's flags tell it.
bool opened_for_direct_access(int fd)
{
#ifdef O_DIRECT
	const int flags = fcntl(fd, F_GETFL);
	return flags != -1 && (flags & O_DIRECT) != 0;
#else
	static_cast<void>(fd);
	return false;
#endif
}

} // namespace

// The C library reads the clock through the vDSO, whose pages a run
// touches for this one read alone: where the build finds Linux's system
// call, it costs a run less than their page faults.
std::time_t calendar_second()
{
	timespec now{};
#if WORDPAGE_CLOCK_BY_SYSTEM_CALL
	if (syscall(SYS_clock_gettime, CLOCK_REALTIME, &now) == -1)
		return std::time(nullptr);
#else
	if (clock_gettime(CLOCK_REALTIME, &now) == -1)
		return std::time(nullptr);
#endif
	return now.tv_sec;
}

InputKind input_kind(int fd)
{
	termios settings{};
	if (tcgetattr(fd, &settings) == 0)
		return (settings.c_lflag & static_cast<tcflag_t>(ICANON)) != 0
			   ? InputKind::line_terminal
			   : InputKind::key_terminal;
	int type = 0;
	socklen_t length = sizeof type;
	if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 &&
	    (type == SOCK_DGRAM || type == SOCK_SEQPACKET))
		return InputKind::records;
	// A pipe in packet mode does not tell its reader so, and is read as any
	// pipe.
	if (lseek(fd, 0, SEEK_CUR) != -1)
		return opened_for_direct_access(fd) ? InputKind::direct_file : InputKind::seekable;
	return InputKind::stream;
}

std::ptrdiff_t read_once(int fd, char *buffer, std::size_t size)
{
	return read(fd, buffer, size);
}

std::ptrdiff_t write_once(int fd, const char *text, std::size_t size)
{
	return write(fd, text, size);
}

Readiness wait_until_ready(int fd, Direction direction)
{
	const short events = direction == Direction::in ? POLLIN : POLLOUT;
	pollfd watched{fd, events, 0};
	for (;;) {
		const int ready = poll(&watched, nfds_t{1}, -1);
		if (ready == -1 && errno == EINTR)
			continue;
		if (ready != 1 || (watched.revents & POLLNVAL) != 0)
			return wait_by_select(fd, direction);
		// A hang-up with data still to read is not yet the end.
		if ((watched.revents & events) == 0 && (watched.revents & POLLHUP) != 0)
			return Readiness::hung_up;
		return Readiness::ready;
	}
}

void give_back(int fd, std::ptrdiff_t count)
{
	lseek(fd, static_cast<off_t>(-count), SEEK_CUR);
}

int close_descriptor(int fd)
{
	return close(fd) == 0 ? 0 : errno;
}
