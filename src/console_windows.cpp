// The program's calls on its descriptors and its clock, with the calls of Windows.
#include "system.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

// Windows has neither non-blocking descriptors nor interrupted calls, so the
// console never has to wait for a descriptor to become ready here.  Input
// and output are in binary mode: in text mode the run-time library would
// turn line ends into two bytes, end the input at Ctrl-Z and drop carriage
// returns.

std::time_t calendar_second()
{
	// The precise system time counts steps of 100 ns from 1601.
	FILETIME now{};
	GetSystemTimePreciseAsFileTime(&now);
	const std::uint64_t steps = (std::uint64_t{now.dwHighDateTime} << 32U) | now.dwLowDateTime;
	constexpr std::uint64_t steps_per_second = 10'000'000;
	constexpr std::uint64_t seconds_from_1601_to_1970 = 11'644'473'600;
	return static_cast<std::time_t>(steps / steps_per_second - seconds_from_1601_to_1970);
}

InputKind input_kind(int fd)
{
	_setmode(fd, _O_BINARY);
	const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
	const DWORD type = handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(handle);
	if (type == FILE_TYPE_DISK)
		return InputKind::seekable;
	if (type != FILE_TYPE_CHAR)
		return InputKind::stream;
	// A console without line input hands over each key as it is typed.
	DWORD mode = 0;
	if (GetConsoleMode(handle, &mode) != 0 && (mode & ENABLE_LINE_INPUT) == 0)
		return InputKind::key_terminal;
	return InputKind::line_terminal;
}

std::ptrdiff_t read_once(int fd, char *buffer, std::size_t size)
{
	return _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

std::ptrdiff_t write_once(int fd, const char *text, std::size_t size)
{
	_setmode(fd, _O_BINARY);
	return _write(fd, text, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

Readiness wait_until_ready(int /*fd*/, Direction /*direction*/)
{
	// Only a console without line input that has nothing yet comes here.
	Sleep(10);
	return Readiness::unknown;
}

void give_back(int fd, std::ptrdiff_t count)
{
	_lseeki64(fd, -count, SEEK_CUR);
}

int close_descriptor(int fd)
{
	return _close(fd) == 0 ? 0 : errno;
}
