# Whether the program reads the clock through the system call, as WORDPAGE_CLOCK_BY_SYSTEM_CALL, 1 or 0, says.
#
# The clock is read once a run.  The C library reads it through the vDSO,
# whose data page and clock code nothing else of a run touches, and musl
# looks up the vDSO's symbols as well: that one read costs a static glibc
# program a fault, a dynamic one two and a musl one two, more than the
# system call costs (bench/README.md).  The system call's time structure is
# the C library's only where both have 64 bits, and the call is Linux's
# alone.  The probe is quiet, since a 32-bit target fails it as it should,
# and the way the clock is read is told once.
set(WORDPAGE_CLOCK_BY_SYSTEM_CALL 0)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
	set(CMAKE_REQUIRED_QUIET ON)
	check_cxx_source_compiles([[
		#include <sys/syscall.h>
		#include <unistd.h>
		#include <ctime>
		static_assert(sizeof(long) == 8 && sizeof(std::time_t) == 8);
		int main()
		{
			timespec now{};
			return static_cast<int>(syscall(SYS_clock_gettime, CLOCK_REALTIME, &now));
		}]] WORDPAGE_HAS_CLOCK_SYSTEM_CALL)
	unset(CMAKE_REQUIRED_QUIET)
	if(WORDPAGE_HAS_CLOCK_SYSTEM_CALL)
		set(WORDPAGE_CLOCK_BY_SYSTEM_CALL 1)
	endif()
endif()
if(WORDPAGE_CLOCK_BY_SYSTEM_CALL)
	message(STATUS "The clock is read through the system call")
else()
	message(STATUS "The clock is read through the C library")
endif()
