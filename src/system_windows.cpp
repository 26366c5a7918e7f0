// The program's calls on its descriptors and its clock, with the calls of Windows.
#include "system.hpp"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

// Windows has neither non-blocking descriptors nor interrupted calls: only a
// console without line input, which reads nothing until a key is typed,
// makes the wait try again.

namespace
{

// Input and output are in binary mode from the start: in text mode the
// run-time library would turn line ends into two bytes, end the input at
// Ctrl-Z and drop carriage returns.
[[gnu::constructor]] void use_binary_mode()
{
	for (int fd = 0; fd <= 2; ++fd)
		_setmode(fd, _O_BINARY);
}

} // namespace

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
	const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
	const DWORD type = handle == INVALID_HANDLE_VALUE ? FILE_TYPE_UNKNOWN : GetFileType(handle);
	if (type == FILE_TYPE_DISK)
		return InputKind::seekable;
	if (type != FILE_TYPE_CHAR)
		return InputKind::pipe_or_other;
	// A console without line input hands over each key as it is typed.
	DWORD mode = 0;
	if (GetConsoleMode(handle, &mode) != 0 && (mode & ENABLE_LINE_INPUT) == 0)
		return InputKind::key_terminal;
	return InputKind::line_terminal;
}

Result read_once(int fd, char *buffer, std::size_t size)
{
	return result_of(
	    _read(fd, buffer, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX))),
	    Outcome::failed);
}

std::ptrdiff_t write_once(int fd, const char *text, std::size_t size)
{
	const int count =
	    _write(fd, text, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
	// A pipe whose reader has gone is "being closed" to Windows, or "not
	// connected" to wine, which the run-time library words as an invalid
	// argument; it is a broken pipe.
	if (count == -1 && errno == EINVAL) {
		const DWORD reason = GetLastError();
		if (reason == ERROR_NO_DATA || reason == ERROR_PIPE_NOT_CONNECTED ||
		    reason == ERROR_BROKEN_PIPE)
			errno = EPIPE;
	}
	return count;
}

Readiness pause_briefly()
{
	Sleep(10);
	return Readiness::paused_try_again;
}

// Only a console without line input that has nothing yet comes here, and
// Windows cannot watch it.
Readiness wait_until_ready(int /*fd*/, Direction /*direction*/)
{
	return pause_briefly();
}

// Windows has no stream sockets among the run-time library's descriptors.
Readiness wait_for_bytes(int /*fd*/)
{
	return Readiness::paused_try_again;
}

// Windows can look at a pipe's bytes only through calls that the run-time
// library's descriptors do not offer, so its streams are read a byte at a
// time.
Peek start_peeking(int /*fd*/, InputKind /*kind*/)
{
	return Peek{};
}

Result peek_once(int /*fd*/, const Peek & /*peek*/, char * /*buffer*/, std::size_t /*size*/)
{
	return {Outcome::cannot};
}

Result discard_seen(int /*fd*/, const Peek & /*peek*/, char * /*buffer*/, std::size_t /*count*/)
{
	return {Outcome::cannot};
}

void stop_peeking(const Peek & /*peek*/) {}

void give_back(int fd, std::ptrdiff_t count)
{
	_lseeki64(fd, -count, SEEK_CUR);
}

int close_descriptor(int fd)
{
	return _close(fd) == 0 ? 0 : errno;
}

// Windows has no PID namespaces, and its signals are the run-time library's.
void end_on_signals_as_elsewhere() {}
