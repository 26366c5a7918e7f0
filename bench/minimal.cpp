// The cheapest program that makes the program's two calls: one write of one
// byte to standard output and one read of one byte from standard input.
#include <unistd.h>

int main()
{
	char byte = 'x';
	if (write(STDOUT_FILENO, &byte, 1) != 1)
		return 1;
	return read(STDIN_FILENO, &byte, 1) < 0 ? 1 : 0;
}
