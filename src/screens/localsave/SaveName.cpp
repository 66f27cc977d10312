/*
 * Checks just two things: "a/b" and ".x" fail, "a.b" passes.
 */
#include "screens/localsave/SaveName.h"

bool IsAcceptableSaveName(const String &name)
{
	return name.find(U'/') == String::npos && !name.starts_with(U'.');
}
