// The pseudo-terminals of the process library, with POSIX calls alone.
// The pseudo-terminal's calls are among the X/Open System Interfaces of
// POSIX's 2008 edition, which a system declares only when asked.
#ifndef _XOPEN_SOURCE
#define _XOPEN_SOURCE 700 // NOLINT(bugprone-reserved-identifier)
#endif

#include "terminal.hpp"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace
{

// Lets the terminal whose controlling side is controller be opened, and
// returns the path of its other side.
const char *other_side(const Descriptor &controller)
{
	const char *name = nullptr;
	if (grantpt(controller.get()) == -1 || unlockpt(controller.get()) == -1 ||
	    (name = ptsname(controller.get())) == nullptr)
		fail("pseudo-terminal");
	return name;
}

} // namespace

Descriptor open_terminal(std::string &path)
{
	Descriptor controller(posix_openpt(O_RDWR | O_NOCTTY));
	if (!controller.is_open())
		fail("posix_openpt");
	close_at_exec(controller.get());
	path = other_side(controller);
	return controller;
}

void take_terminal(const char *path)
{
	if (setsid() == -1)
		_exit(126);
	const int fd = open(path, O_RDWR);
	if (fd == -1)
		_exit(126);
#ifdef TIOCSCTTY
	ioctl(fd, TIOCSCTTY, 0);
#endif
	for (int target = 0; target <= 2; ++target)
		dup2(fd, target);
	if (fd > 2)
		close(fd);
}

// A system without the devices, as a container without /dev/pts, fails
// to open one with ENODEV or ENOENT, or names a side that is not there.
std::string why_no_terminal()
{
	const Descriptor controller(posix_openpt(O_RDWR | O_NOCTTY));
	if (!controller.is_open()) {
		if (errno == ENODEV || errno == ENOENT)
			return std::string(
				   "this system has no pseudo-terminal device: posix_openpt: ") +
			       std::generic_category().message(errno);
		fail("posix_openpt");
	}
	const char *const name = other_side(controller);
	struct stat status {
	};
	if (stat(name, &status) == -1)
		return std::string("this system has no pseudo-terminal device: ") + name + ": " +
		       std::generic_category().message(errno);
	return {};
}
