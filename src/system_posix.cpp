// The program's calls on its descriptors and its clock, with the calls of a POSIX system.
#include "system.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/sysmacros.h>
#endif
#if WORDPAGE_CLOCK_BY_SYSTEM_CALL
#include <sys/syscall.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <initializer_list>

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

namespace
{

// A terminal hands over one line a read only in canonical mode, and not
// where EXTPROC is set: then the line is edited at the other end, and the
// terminal hands over all that was sent at once, as out of canonical mode.
InputKind terminal_kind(const termios &settings)
{
	const bool splits_lines = (settings.c_lflag & static_cast<tcflag_t>(ICANON)) != 0;
#ifdef EXTPROC
	const bool edited_elsewhere = (settings.c_lflag & static_cast<tcflag_t>(EXTPROC)) != 0;
#else
	const bool edited_elsewhere = false;
#endif
	return splits_lines && !edited_elsewhere ? InputKind::line_terminal
						 : InputKind::key_terminal;
}

// Whether fd is the controlling side of a pseudo-terminal, which only that
// side answers with its other side's number.  Elsewhere no call tells it.
// musl's ioctl takes the request as an int, which this one's number, with
// its top bit set, does not fit without the sign-conversion warning.
bool is_terminal_controller(int fd)
{
#ifdef TIOCGPTN
	unsigned int number = 0;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
	return ioctl(fd, TIOCGPTN, &number) == 0;
#pragma GCC diagnostic pop
#else
	static_cast<void>(fd);
	return false;
#endif
}

// A mark that cannot be read is taken for one above a byte, the kind that
// needs the shorter pause.
int low_water_mark(int fd)
{
	int mark = 2;
	socklen_t length = sizeof mark;
	if (getsockopt(fd, SOL_SOCKET, SO_RCVLOWAT, &mark, &length) == -1)
		return 2;
	return mark;
}

// Whether a stream socket holds a byte: 1 where it does or has ended, 0
// where it holds none, -1 where the system will not tell.  FIONREAD counts
// what it holds; where a sandbox refuses it, a look at one byte that does
// not wait tells as much.
int holds_bytes(int fd)
{
#ifdef FIONREAD
	for (;;) {
		int there = 0;
		if (ioctl(fd, FIONREAD, &there) == 0)
			return there > 0 ? 1 : 0;
		if (errno != EINTR)
			break;
	}
#endif
	for (;;) {
		char byte = 0;
		if (recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) >= 0)
			return 1;
		if (would_block(errno))
			return 0;
		if (errno != EINTR)
			return -1;
	}
}

// The system's own null device, which the bytes seen are moved into; not
// whatever a container or a mount put at its name, a FIFO that no one reads
// or a regular file among them.  The open does not wait for a FIFO's
// reader, nor takes a terminal for the program's own.
int open_null_device()
{
#ifdef __linux__
	const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
	if (fd == -1)
		return -1;
	struct stat status {
	};
	if (fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) && status.st_rdev == makedev(1, 3))
		return fd;
	close(fd);
#endif
	return -1;
}

// Whether the owner of the stream socket fd set a peek offset, from which a
// look starts instead of the next byte.
bool has_peek_offset(int fd)
{
#ifdef SO_PEEK_OFF
	int offset = -1;
	socklen_t length = sizeof offset;
	return getsockopt(fd, SOL_SOCKET, SO_PEEK_OFF, &offset, &length) == 0 && offset >= 0;
#else
	static_cast<void>(fd);
	return false;
#endif
}

#ifdef __linux__
// The copy is made empty every time, so it takes as much as the buffer
// holds, or blocks only until fd has something.
Result look_at_copy(int fd, const Peek &peek, char *buffer, std::size_t size)
{
	const ssize_t copied = tee(fd, peek.copy_write, size, 0);
	if (copied <= 0)
		return result_of(copied, Outcome::cannot);
	// The copy keeps a pipe's packets, of which a read takes one.
	std::size_t got = 0;
	while (got < static_cast<std::size_t>(copied)) {
		const ssize_t count =
		    read(peek.copy_read, buffer + got, static_cast<std::size_t>(copied) - got);
		if (count > 0)
			got += static_cast<std::size_t>(count);
		else if (count == 0 || errno != EINTR)
			break;
	}
	if (got == static_cast<std::size_t>(copied))
		return {Outcome::got, got};
	return {Outcome::cannot};
}
#endif

void end_as_if_by_signal(int signal)
{
	_exit(128 + signal);
}

// One select of fd for direction, at most as long as timeout where it is
// given: whether fd is ready, or -1 with the reason in errno.  Some C
// libraries' FD_SET, musl's among them, divides the descriptor by an
// unsigned size, which the sign-conversion warning would report as ours.
int select_once(int fd, Direction direction, timeval *timeout)
{
	if (fd < 0 || fd >= FD_SETSIZE) {
		errno = EBADF;
		return -1;
	}
	fd_set watched;
	FD_ZERO(&watched);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-conversion"
	FD_SET(fd, &watched);
#pragma GCC diagnostic pop
	fd_set *const readable = direction == Direction::in ? &watched : nullptr;
	fd_set *const writable = direction == Direction::out ? &watched : nullptr;
	return select(fd + 1, readable, writable, nullptr, timeout);
}

} // namespace

// A pause that stands in for a watch the system cannot keep.
Readiness pause_briefly()
{
	const timespec pause{0, 10'000'000};
	nanosleep(&pause, nullptr);
	return Readiness::paused_try_again;
}

// Each question costs a system call, so the commoner inputs are asked
// about first: a terminal, then a file or a device with an offset, and only
// what has neither is asked whether it is a socket.
InputKind input_kind(int fd)
{
	termios settings{};
	if (tcgetattr(fd, &settings) == 0)
		return is_terminal_controller(fd) ? InputKind::pipe_or_other
						  : terminal_kind(settings);
	if (lseek(fd, 0, SEEK_CUR) != -1)
		return InputKind::seekable;
	int type = 0;
	socklen_t length = sizeof type;
	if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0) {
		if (type == SOCK_DGRAM || type == SOCK_SEQPACKET)
			return InputKind::records;
		if (type == SOCK_STREAM)
			return InputKind::stream_socket;
	}
	// A socket that will not say its type, as a sandbox may refuse, is
	// read as the commonest, which is also watched the most warily.
	struct stat status {
	};
	if (fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode))
		return InputKind::stream_socket;
	// A pipe in packet mode does not tell its reader so, and is read as any
	// pipe.
	return InputKind::pipe_or_other;
}

Result read_once(int fd, char *buffer, std::size_t size)
{
	return result_of(read(fd, buffer, size), Outcome::failed);
}

std::ptrdiff_t write_once(int fd, const char *text, std::size_t size)
{
	return write(fd, text, size);
}

// select alone watches the program's descriptors, 0 to 2, everywhere: poll
// fails for every descriptor once fewer may be open than it is given, and
// some systems' poll cannot watch a terminal.
Readiness wait_until_ready(int fd, Direction direction)
{
	for (;;) {
		const int ready = select_once(fd, direction, nullptr);
		if (ready > 0)
			return Readiness::ready;
		if (ready == -1 && errno != EINTR)
			break;
	}
	// A select that fails, out of memory, must not turn the wait into a
	// spin: a pause stands in for it.
	pause_briefly();
	return Readiness::paused_try_again;
}

// select still tells at once of the end of input, an error or a mark
// reached; the pause only bounds how late fewer bytes are seen.
Readiness wait_for_bytes(int fd)
{
	for (;;) {
		const int there = holds_bytes(fd);
		if (there == 1)
			return Readiness::ready;
		if (there == -1)
			return Readiness::paused_try_again;
		timeval pause{0, low_water_mark(fd) > 1 ? 10'000 : 100'000};
		const int ready = select_once(fd, Direction::in, &pause);
		if (ready > 0)
			return Readiness::ready;
		if (ready == -1 && errno != EINTR)
			pause_briefly();
	}
}

// A stream socket is looked at by a read that leaves its bytes in place;
// a Linux pipe by a copy of them into a pipe of the program's own, which
// takes nothing from the original.  Other systems have no such copy.
Peek start_peeking(int fd, InputKind kind)
{
	if (kind == InputKind::stream_socket)
		return has_peek_offset(fd) ? Peek{}
					   : Peek{Look::socket_peek, Take::socket_truncate};
#ifdef __linux__
	int ends[2] = {-1, -1};
	if (kind == InputKind::pipe_or_other && pipe2(ends, O_CLOEXEC) == 0) {
		Peek peek{Look::pipe_copy, Take::reading, ends[0], ends[1], open_null_device()};
		if (peek.null_device != -1)
			peek.take = Take::into_null_device;
		return peek;
	}
#endif
	return Peek{};
}

Result peek_once(int fd, const Peek &peek, char *buffer, std::size_t size)
{
	switch (peek.look) {
	case Look::socket_peek:
		// A blocking look at a socket waits until it holds as many bytes
		// as its low-water mark or the buffer, whichever is fewer, though
		// the key may be among fewer: the look takes what is there and no
		// more.
		return result_of(recv(fd, buffer, size, MSG_PEEK | MSG_DONTWAIT), Outcome::cannot);
	case Look::pipe_copy:
#ifdef __linux__
		return look_at_copy(fd, peek, buffer, size);
#endif
	case Look::not_at_all:
		break;
	}
	return {Outcome::cannot};
}

// A TCP socket drops what MSG_TRUNC asks for without copying it, and other
// stream sockets read it into buffer as any read, so buffer is given.  A
// pipe's bytes are moved into the null device, which only counts them.
// Neither waits, so that bytes another reader took in between are not
// waited for and then taken unseen.
Result discard_seen(int fd, const Peek &peek, char *buffer, std::size_t count)
{
	switch (peek.take) {
	case Take::socket_truncate:
		return result_of(recv(fd, buffer, count, MSG_TRUNC | MSG_DONTWAIT),
				 Outcome::cannot);
	case Take::into_null_device:
#ifdef __linux__
		return result_of(
		    splice(fd, nullptr, peek.null_device, nullptr, count, SPLICE_F_NONBLOCK),
		    Outcome::cannot);
#endif
	case Take::reading:
		break;
	}
	return {Outcome::cannot};
}

void stop_peeking(const Peek &peek)
{
	if (peek.null_device != -1)
		close(peek.null_device);
	if (peek.copy_read != -1)
		close(peek.copy_read);
	if (peek.copy_write != -1)
		close(peek.copy_write);
}

void give_back(int fd, std::ptrdiff_t count)
{
	lseek(fd, static_cast<off_t>(-count), SEEK_CUR);
}

int close_descriptor(int fd)
{
	return close(fd) == 0 ? 0 : errno;
}

void end_on_signals_as_elsewhere()
{
	if (getpid() != 1)
		return;
	for (const int signal : {SIGHUP, SIGINT, SIGTERM}) {
		struct sigaction now {
		};
		if (sigaction(signal, nullptr, &now) == -1 || now.sa_handler != SIG_DFL)
			continue;
		struct sigaction ending {
		};
		ending.sa_handler = end_as_if_by_signal;
		sigemptyset(&ending.sa_mask);
		sigaction(signal, &ending, nullptr);
	}
}
