// Writing the world to a local save file, for the save dialogue and for the game screen's
// save in place: serialising, then writing, so that a caller can hand the save on between
// the two. The screens show what a failed step means.
#pragma once
#include "common/String.h"
#include <vector>

class AuthorDate;
class Client;
class GameSave;

enum class LocalSaveOutcome
{
	ok,
	// The save gave no bytes.
	notSerialised,
	// The file could not be written; what stood under its name is untouched.
	notWritten,
};

// What a screen says of a failed step ("Unable to serialize game data.", "Unable to write
// save file."); empty for ok.
String LocalSaveErrorText(LocalSaveOutcome outcome);

struct SerialisedLocalSave
{
	LocalSaveOutcome outcome;
	// The file's bytes; empty unless the outcome is ok.
	std::vector<char> bytes;
};

// Gives save a "localsave" author record titled path, by the session user, dated date and
// linked to the world's record, and serialises it. A null save serialises to nothing. The
// save is not looked at afterwards: the bytes are the caller's.
SerialisedLocalSave SerialiseLocalSave(const Client &client, GameSave *save, const ByteString &path, const AuthorDate &date);

// Makes folder (an existing one is no error), then writes what serialising gave to path
// atomically. A failed serialisation writes nothing and is passed on as the outcome.
LocalSaveOutcome WriteLocalSave(const ByteString &folder, const ByteString &path, const SerialisedLocalSave &serialised);
