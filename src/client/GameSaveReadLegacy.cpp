// Saves of the older formats ("fuC" and "PSv"). Their reader is not part of this program
// yet, so such data is refused with a message that says so.
#include "client/GameSave.h"

void GameSave::ReadLegacy(const std::vector<char> &)
{
	throw ParseException(ParseException::NewerVersion, "Saves of the older format cannot be read yet");
}
