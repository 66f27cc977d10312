// Writing the world to a local save file: one path for the save dialogue and for the game
// screen's save in place.
#pragma once
#include "common/String.h"
#include <functional>
#include <json/json.h>

class Client;
class GameSave;

// Writes save to the file at path: makes folder (an existing one is no error), gives the
// save a "localsave" author record titled path, by the session user, dated date (its JSON
// integer type decides how it is stored, see NewAuthorRecord) and linked to the world's
// record, serialises it and writes the bytes atomically. A null save serialises to nothing.
// afterSerialising, when set, runs between serialising and writing, also when that gave no
// bytes; the save is not touched after it, so it may take the save away. A failure shows
// its error ("Unable to serialize game data.", "Unable to write save file."); true when the
// file was written.
bool WriteLocalSave(const Client &client, GameSave *save, const ByteString &folder, const ByteString &path, const Json::Value &date, const std::function<void()> &afterSerialising = {});
