// Prints the page of each seed given as an argument, one page a line, for
// the tests that cannot build a page themselves where the program runs.
#include "known_pages.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char *argv[])
{
	for (int argument = 1; argument < argc; ++argument) {
		const auto seed =
		    static_cast<std::uint32_t>(std::strtoull(argv[argument], nullptr, 10));
		const std::string text = text_of_seed(seed);
		if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
		    std::fputc('\n', stdout) == EOF)
			return 1;
	}
	return std::fflush(stdout) == 0 ? 0 : 1;
}
