// The program's entry: prints one page of pseudo-words and waits for a key.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <string_view>

#include "los.hpp"
#include "page.hpp"
#include "source.hpp"

namespace
{

// Writes the page and flushes it, so that a failure is known before the wait.
// Returns 0, or the error number of the failure.  The stream keeps no cause,
// so errno is read before any other call can change it.
int write_page(std::string_view text)
{
	errno = 0;
	std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
	std::cout.flush();
	const int error = errno;
	if (std::cout)
		return 0;
	// A failed stream must never pass for success, even without a cause.
	return error != 0 ? error : EIO;
}

void report_write_error(int error)
{
	// The line goes out in one piece, so that it cannot be interleaved.
	std::string line = "wordpage: write error: ";
	line += std::strerror(error);
	line += '\n';
	std::cerr << line;
}

// Formatted extraction skips white space, so only a character that is not
// blank, or the end of input, ends the wait.
void wait_for_key()
{
	char key{};
	std::cin >> key;
}

} // namespace

int main()
{
	seed_source(static_cast<unsigned>(std::time(nullptr)));
	// The page is the only output: unbuffered, the C library hands it to the
	// system in one write, where its buffer would split it on a terminal or
	// past 4 KiB.
	std::setvbuf(stdout, nullptr, _IONBF, 0);
	const Page page = make_page(los);
	const int write_error = write_page(page.text());
	if (write_error != 0)
		report_write_error(write_error);
	wait_for_key();
	return write_error == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
