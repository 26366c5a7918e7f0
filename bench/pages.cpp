// Builds the pages of a run of seeds and nothing else, for counting what one
// page costs under valgrind.
#include "page_of_seed.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
	const int count = argc > 1 ? std::atoi(argv[1]) : 200;
	std::size_t length = 0;
	for (int seed = 0; seed < count; ++seed) {
		const Page page = page_of_seed(static_cast<std::uint32_t>(seed));
		length += page.length;
	}
	// The sum keeps the pages from being optimised away.
	std::printf("%zu\n", length);
	return 0;
}
