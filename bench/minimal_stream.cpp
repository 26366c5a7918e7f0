// The cheapest program that writes through the standard streams.
#include <iostream>

int main()
{
	std::cout << 'x';
}
