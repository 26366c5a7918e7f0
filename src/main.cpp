// The program's entry: prints one page of pseudo-words and waits for a key.
#include "console.hpp"
#include "generator.hpp"
#include "los.hpp"
#include "page.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

int main()
{
	// The calendar second is the seed: runs that start in the same second
	// print the same page.
	Generator generator = seeded_generator(static_cast<std::uint32_t>(std::time(nullptr)));
	const Page page =
	    make_page([&generator](int span, int offset) { return los(generator, span, offset); });
	const int write_error = write_all(STDOUT_FILENO, page.text());
	if (write_error != 0)
		report_write_error(write_error);
	wait_for_key(STDIN_FILENO);
	return write_error == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
