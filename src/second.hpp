// The calendar second that seeds the page, read from the precise clock.
#pragma once

#include <ctime>

// From 2038 a 32-bit time_t can no longer hold the second, and every run
// would print the same page.
static_assert(sizeof(std::time_t) >= 8, "the calendar second needs a 64-bit time_t");

// time() may read a coarse clock that turns over some milliseconds after
// the true second, so that a run early in a second would print the page of
// the one before; timespec_get reads the clock that date shows.
inline std::time_t calendar_second()
{
	std::timespec now{};
	if (std::timespec_get(&now, TIME_UTC) != TIME_UTC)
		return std::time(nullptr);
	return now.tv_sec;
}
