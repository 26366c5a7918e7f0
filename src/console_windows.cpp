// Writing the page and waiting for a key with the C run-time calls of Windows.
#include "console.hpp"
#include "key.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

// Windows has neither non-blocking descriptors nor interrupted calls, so a
// write that stops short has failed, and a read of nothing is the end.

int write_all(int fd, std::string_view text)
{
	// In text mode the run-time library would turn line ends into two bytes.
	_setmode(fd, _O_BINARY);
	while (!text.empty()) {
		const auto size =
		    static_cast<unsigned>(std::min<std::size_t>(text.size(), INT_MAX));
		const int count = _write(fd, text.data(), size);
		if (count > 0) {
			text.remove_prefix(static_cast<std::size_t>(count));
			continue;
		}
		// A failed write must never pass for success, even without a cause.
		return count == 0 || errno == 0 ? EIO : errno;
	}
	return 0;
}

void report_write_error(int error)
{
	// One call, so that the line cannot be interleaved with another's.
	static constexpr std::string_view prefix = "wordpage: write error: ";
	const std::string_view reason = std::strerror(error);
	std::array<char, 256> line{};
	const std::size_t length = std::min(prefix.size() + reason.size(), line.size() - 1);
	std::copy(prefix.begin(), prefix.end(), line.begin());
	std::copy_n(reason.begin(), length - prefix.size(), line.begin() + prefix.size());
	line[length] = '\n';
	// Nothing is left to tell of a report that fails.
	static_cast<void>(_write(standard_error, line.data(), static_cast<unsigned>(length + 1)));
}

void wait_for_key(int fd)
{
	// Binary mode, so that a carriage return is white space like any other
	// and Ctrl-Z is a key rather than the end of input.
	_setmode(fd, _O_BINARY);
	// A console hands over at most one line per read.  Only a file on disk
	// can give back what was read past the key; a pipe is read a byte at a
	// time.
	const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
	const DWORD type = handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(handle);
	const bool seekable = type == FILE_TYPE_DISK;
	std::array<char, 4096> buffer{};
	const std::size_t size = seekable || type == FILE_TYPE_CHAR ? buffer.size() : 1;
	const std::ptrdiff_t past_key = read_to_key(
	    [fd](char *into, std::size_t most) {
		    return _read(fd, into, static_cast<unsigned>(most));
	    },
	    buffer.data(), size);
	if (seekable && past_key > 0)
		_lseeki64(fd, -past_key, SEEK_CUR);
}
