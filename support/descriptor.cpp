// A descriptor that closes itself, and the calls on descriptors that the process library shares.
#include "descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

// Ownership moves through release, which leaves -1 behind, and ends in reset, which closes what is
// held; the free functions turn a system call's -1 into an exception through fail.
Descriptor &Descriptor::operator=(Descriptor &&other) noexcept
{
	if (this != &other)
		reset(other.release());
	return *this;
}

void Descriptor::reset(int fd) noexcept
{
	if (fd_ != -1)
		close(fd_);
	fd_ = fd;
}

int Descriptor::release() noexcept
{
	const int fd = fd_;
	fd_ = -1;
	return fd;
}

void fail(const std::string &what)
{
	throw std::system_error(errno, std::generic_category(), what);
}

void close_at_exec(int fd)
{
	if (fcntl(fd, F_SETFD, FD_CLOEXEC) == -1)
		fail("fcntl FD_CLOEXEC");
}

void make_nonblocking(int fd)
{
	// The status flags belong to the open file description, so a duplicate of fd, even in another
	// process, changes with it.
	const int flags = fcntl(fd, F_GETFL);
	if (flags == -1 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) == -1)
		fail("fcntl O_NONBLOCK");
}

void make_blocking(int fd)
{
	const int flags = fcntl(fd, F_GETFL);
	if (flags == -1 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
		fail("fcntl ~O_NONBLOCK");
}

Descriptor open_or_fail(const std::string &path, int flags)
{
	// The mode 0600 counts only when flags ask for creation.
	Descriptor fd(open(path.c_str(), flags | O_CLOEXEC, 0600));
	if (!fd.is_open())
		fail("open " + path);
	return fd;
}
