// The page's way out and the key's way in, on the program's file descriptors.
#pragma once

#include <string_view>

// The descriptors of standard input, output and error, the same on every
// system the program builds on.
inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// Writes all of text to fd, in one call wherever fd takes it whole.  A
// non-blocking fd that is full is waited on, and an interrupted call is
// resumed, so that only a real failure stops the text short.  Returns 0, or
// the error number of the failure.
int write_all(int fd, std::string_view text);

// What the line that reports a failed write begins with; the reason follows.
inline constexpr std::string_view write_error_prefix = "wordpage: write error: ";

// Reports on standard error, in one line, that the page could not be written.
void report_write_error(int error);

// Reads fd until a byte that is not white space, the end of input or a read
// error, and leaves what follows the key for the next reader: from a pipe or
// a stream socket it looks at the bytes before it takes them, where the
// system lets it, and takes one byte at a time where it does not; from a
// regular file it moves the offset back to just after the key; from a
// terminal in canonical mode it takes the line that holds the key, from one
// in any other mode, or one that hands over all that was sent, one byte at
// a time, following the mode as it is at each read; and from a record input
// one whole record at a time.  A non-blocking fd is waited on where the
// system has them.  Another reader of the same pipe or socket at once may
// take bytes between the look and the take, and then the wait may take up
// to as many past its key.
void wait_for_key(int fd);
