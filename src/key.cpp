// The scan for the key in wide vectors, where the processor runs them.
#include "key.hpp"

#ifdef WORDPAGE_WIDE_SCAN
#include <cpuid.h>

namespace
{

// The portable scan, built for AVX2: the same steps on 32 bytes a vector,
// which halves them on a processor that has it.
[[gnu::target("avx2")]] const char *find_key_in_avx2(const char *begin, const char *end)
{
	return find_key_in_vectors<WideBytes>(begin, end);
}

// Whether the processor has AVX2 and the system saves its registers, as
// the processor itself tells.  The compiler's own check would do as well,
// but it asks at every start of the program, in its run-time library, which
// would cost every run some microseconds in a virtual machine, where each
// question leaves it for the host.
bool runs_avx2()
{
	constexpr int features = 1;
	constexpr int extended_features = 7;
	if (__get_cpuid_max(0, nullptr) < extended_features)
		return false;
	unsigned eax = 0;
	unsigned ebx = 0;
	unsigned ecx = 0;
	unsigned edx = 0;
	__cpuid(features, eax, ebx, ecx, edx);
	if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0)
		return false;
	// The system must save the vector registers' full width on a switch;
	// the first register of extended state says which parts it saves.
	unsigned saved = 0;
	unsigned saved_high = 0;
	asm("xgetbv" : "=a"(saved), "=d"(saved_high) : "c"(0));
	constexpr unsigned sse_and_avx_state = 0x6;
	if ((saved & sse_and_avx_state) != sse_and_avx_state)
		return false;
	__cpuid_count(extended_features, 0, eax, ebx, ecx, edx);
	return (ebx & bit_AVX2) != 0;
}

} // namespace

KeyFinder widest_find_key()
{
	return runs_avx2() ? find_key_in_avx2 : find_key;
}

#else

KeyFinder widest_find_key()
{
	return find_key;
}

#endif
