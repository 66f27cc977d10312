// Entry point of the program.
#include <cstdio>

int main()
{
	std::fputs("The Vorlix: this build holds the foundation libraries and their tests; "
	           "the window and the game screen are not there yet.\n", stdout);
	return 0;
}
