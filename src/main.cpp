// The program's entry: prints one page of pseudo-words and waits for a key.
#include "console.hpp"
#include "page_of_seed.hpp"
#include "system.hpp"

#include <cstdint>
#include <cstdlib>

namespace
{

// Builds the page and writes it; returns 0, or the error number of the
// failed write.  The calendar second is the seed: runs that start in the
// same second print the same page.
int write_page()
{
	const Page page = page_of_seed(static_cast<std::uint32_t>(calendar_second()));
	return write_all(standard_output, page.text());
}

} // namespace

int main()
{
	end_on_signals_as_elsewhere();
	int error = write_page();
	if (error != 0)
		report_write_error(error);
	wait_for_key(standard_input);
	// Some file systems tell of a failed write only when the file is
	// closed.  A failure already reported is not told twice.
	const int closing = close_descriptor(standard_output);
	if (error == 0 && closing != 0) {
		report_write_error(closing);
		error = closing;
	}
	return error == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
