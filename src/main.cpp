// The program's entry: prints one page of pseudo-words and waits for a key.
#include "console.hpp"
#include "generator.hpp"
#include "los.hpp"
#include "page.hpp"

#include <cstdint>
#include <cstdlib>
#include <ctime>

// From 2038 a 32-bit time_t can no longer hold the second, and every run
// would print the same page.
static_assert(sizeof(std::time_t) >= 8, "the calendar second needs a 64-bit time_t");

int main()
{
	// The calendar second is the seed: runs that start in the same second
	// print the same page.
	Generator generator = seeded_generator(static_cast<std::uint32_t>(std::time(nullptr)));
	const Page page = make_page(drawing_from(generator));
	const int write_error = write_all(standard_output, page.text());
	if (write_error != 0)
		report_write_error(write_error);
	wait_for_key(standard_input);
	return write_error == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
