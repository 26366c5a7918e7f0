// A close that fails for standard output, which the tests load into the program.
// Some file systems tell of a failed write only when the file is closed;
// this close closes the descriptor and then reports such a failure for
// standard output, so that the tests can see the program catch it.
#include <dlfcn.h>

#include <cerrno>

extern "C" int close(int fd)
{
	using Close = int (*)(int);
	// dlsym hands back every symbol as a plain pointer.
	const auto closing = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "close"));
	const int result = closing(fd);
	if (fd != 1 || result != 0)
		return result;
	errno = EIO;
	return -1;
}
