// The floor of a whole run: the program's two calls, one write of one byte
// and one read of one byte, made straight to the kernel, with no C library
// to start; for x86-64 Linux alone.
#include <cstdint>

namespace
{

// The kernel's call numbers and calling convention on x86-64 Linux.
constexpr long read_call = 0;
constexpr long write_call = 1;
constexpr long exit_call = 60;

long system_call(long number, long first, long second, long third)
{
	long result = 0;
	asm volatile("syscall"
		     : "=a"(result)
		     : "a"(number), "D"(first), "S"(second), "d"(third)
		     : "rcx", "r11", "memory");
	return result;
}

} // namespace

// The kernel enters here, with no C library to set anything up first.
extern "C" [[noreturn]] void _start()
{
	char byte = 'x';
	const auto address = static_cast<long>(reinterpret_cast<std::uintptr_t>(&byte));
	const bool wrote = system_call(write_call, 1, address, 1) == 1;
	const bool read = system_call(read_call, 0, address, 1) >= 0;
	system_call(exit_call, wrote && read ? 0 : 1, 0, 0);
	__builtin_unreachable();
}
