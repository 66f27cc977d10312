/*
 * Keeps the preferences as one JSON tree in memory and mirrors it to a file. The constructor loads
 * the tree through Read, which also decides whether the file may be written at all. Typed getters
 * look up a dotted key and convert the value, falling back to the caller's default. Typed setters
 * build a JSON value and pass it to SetValue, which changes the tree, marks it changed and calls
 * Write. Write holds back while a DeferWrite scope is open, and the end of the outermost scope
 * calls it again.
 */
#include "preferences/PreferencesStore.h"
#include "platform/system/Platform.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
	// jsoncpp's messages span several lines; the report of a broken file is one.
	ByteString OneLine(const std::string &text)
	{
		ByteString line;
		for (char ch : text)
		{
			bool blank = ch == '\n' || ch == '\r' || ch == '\t' || ch == ' ';
			if (blank)
			{
				// A run of blanks becomes one space and leading ones vanish: "\n a\n\t b" gives "a
				// b".
				if (!line.empty() && line.back() != ' ')
				{
					line += ' ';
				}
				continue;
			}
			line += ch;
		}
		while (!line.empty() && line.back() == ' ')
		{
			line.pop_back();
		}
		return line;
	}

	// Runs a typed read; a missing value, or one jsoncpp will not convert, gives the default.
	template<class Type, class Convert>
	Type ReadTyped(const Json::Value &value, Type defaultValue, Convert convert)
	{
		// jsoncpp turns null into 0, false or an empty text without an error, so the default has
		// to be chosen before converting.
		if (value.isNull())
		{
			return defaultValue;
		}
		try
		{
			return convert(value);
		}
		catch (const std::exception &)
		{
			return defaultValue;
		}
	}

	// The list is converted as a whole: one item that jsoncpp will not convert throws out of the
	// loop, and ReadTyped then gives the default rather than a shortened list.
	template<class Item, class Convert>
	std::vector<Item> ReadList(const Json::Value &value, std::vector<Item> defaultValue, Convert convert)
	{
		return ReadTyped(value, std::move(defaultValue), [&convert](const Json::Value &list) {
			if (!list.isArray())
			{
				// Caught by ReadTyped, which turns it into the default.
				throw std::runtime_error("not a list");
			}
			std::vector<Item> items;
			for (auto &item : list)
			{
				items.push_back(convert(item));
			}
			return items;
		});
	}

	// JSON has no form for these: written out, they would make the whole file unreadable.
	bool HoldsNonFinite(const Json::Value &value)
	{
		// isDouble is also true for integers, which pass the test as finite numbers.
		if (value.isDouble())
		{
			return !std::isfinite(value.asDouble());
		}
		if (value.isArray() || value.isObject())
		{
			for (auto &item : value)
			{
				if (HoldsNonFinite(item))
				{
					return true;
				}
			}
		}
		return false;
	}

	template<class Item, class Convert>
	Json::Value MakeList(const std::vector<Item> &items, Convert convert)
	{
		// Made an array from the start so that an empty vector is stored as [] and reads back as
		// an empty list; a null would read back as the default.
		Json::Value list(Json::arrayValue);
		for (auto &item : items)
		{
			list.append(convert(item));
		}
		return list;
	}
}

PreferencesStore::PreferencesStore(ByteString path) : path(std::move(path))
{
	Read();
}

PreferencesStore::DeferWrite::DeferWrite(PreferencesStore &store) : store(store)
{
	// A counter and not a flag, so that scopes can nest.
	store.deferWriteLevel++;
}

PreferencesStore::DeferWrite::~DeferWrite()
{
	store.EndDeferWrite();
}

void PreferencesStore::Read()
{
	// What writers killed before their rename left behind would otherwise stay for good.
	Platform::RemoveWriteLeftovers(path);
	std::vector<char> data;
	switch (Platform::ReadRegularFile(data, path, maxFileBytes))
	{
	case Platform::ReadOutcome::read:
		break;
	case Platform::ReadOutcome::missing:
		return;
	case Platform::ReadOutcome::unreadable:
		// The user's file is there but unseen: a write would replace it by the defaults.
		writeBlocked = true;
		std::fprintf(stderr, "%s exists but cannot be read; starting from defaults and leaving the file alone\n", path.c_str());
		return;
	}
	// As with a missing file, writes are not blocked here, so the next Set fills the file.
	if (data.empty())
	{
		std::fputs("no json data\n", stderr);
		return;
	}
	Json::CharReaderBuilder builder;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	Json::Value parsed;
	std::string errors;
	bool parsedOk;
	try
	{
		parsedOk = reader->parse(data.data(), data.data() + data.size(), &parsed, &errors);
	}
	catch (const std::exception &error)
	{
		// jsoncpp throws instead of reporting when the nesting is too deep.
		parsedOk = false;
		errors = error.what();
	}
	// Only an object can hold the dotted keys: anything else would be replaced by the first
	// write, losing the user's file.
	if (parsedOk && !parsed.isObject())
	{
		parsedOk = false;
		errors = "the top level is not an object";
	}
	if (parsedOk)
	{
		// The tree is taken over only after both checks, so root never holds a partly parsed
		// document.
		root = std::move(parsed);
		loaded = true;
		return;
	}
	// Whatever the parser had read so far is dropped: written back, it would replace the
	// user's file by a part of it.
	root = Json::Value();
	// Never onto an earlier bad copy: the first free name of ".bad", ".bad.1", ".bad.2", ...
	ByteString aside = path + ".bad";
	bool movedAside;
	// With ".bad" and ".bad.1" taken, two rounds end in EEXIST and the third tries ".bad.2". Any
	// other error ends the loop with movedAside false. errno has to be tested straight after the
	// rename, before another call can change it.
	for (unsigned long copy = 1; !(movedAside = Platform::RenameFile(path, aside, false)) && errno == EEXIST; copy++)
	{
		aside = path + ".bad." + ByteString(std::to_string(copy));
	}
	if (movedAside)
	{
		std::fprintf(stderr, "%s could not be read (%s); moved it to %s and starting from defaults\n", path.c_str(), OneLine(errors).c_str(), aside.c_str());
	}
	else
	{
		// The unreadable file still has its name, so a later Write would replace it by the
		// defaults.
		writeBlocked = true;
		std::fprintf(stderr, "%s could not be read (%s) nor moved to %s; starting from defaults and leaving the file alone\n", path.c_str(), OneLine(errors).c_str(), aside.c_str());
	}
}

void PreferencesStore::Write()
{
	// A deferred change is not lost: changed stays set, and EndDeferWrite calls here again.
	if (deferWriteLevel != 0 || !changed || writeBlocked)
	{
		return;
	}
	changed = false;
	Json::StreamWriterBuilder builder;
	builder["indentation"] = "\t";
	ByteString text = Json::writeString(builder, root);
	// Owner only: the file may carry a login session.
	if (Platform::WriteFile(text, path, true))
	{
		loaded = true;
	}
}

void PreferencesStore::EndDeferWrite()
{
	// The level must drop before Write tests it. With two nested scopes the inner end goes from 2
	// to 1 and writes nothing, the outer goes from 1 to 0 and writes.
	deferWriteLevel--;
	Write();
}

// Walks down by pointer and copies only the value found. For "a.b.c" it finds "a" with "b.c" left,
// then "b" with "c" left, then returns member "c". A stored null and a missing member look the
// same to the caller.
Json::Value PreferencesStore::GetValue(const Json::Value &node, ByteString key)
{
	const Json::Value *current = &node;
	while (true)
	{
		if (!current->isObject())
		{
			return Json::Value();
		}
		size_t dot = key.find('.');
		if (dot == ByteString::npos)
		{
			// find adds nothing to the tree, and taking a begin and an end lets it look up a part
			// of key without a copy.
			const Json::Value *member = current->find(key.data(), key.data() + key.size());
			return member ? *member : Json::Value();
		}
		const Json::Value *member = current->find(key.data(), key.data() + dot);
		if (!member)
		{
			return Json::Value();
		}
		current = member;
		key.erase(0, dot + 1);
	}
}

// Setting "a.b" to 1 in {"a": 5} gives {"a": {"b": 1}}: the 5 is lost, because a level on the way
// has to be an object.
void PreferencesStore::SetValue(Json::Value &node, ByteString key, Json::Value value)
{
	Json::Value *current = &node;
	while (true)
	{
		// Also covers the null root of a store that loaded nothing.
		if (!current->isObject())
		{
			*current = Json::Value(Json::objectValue);
		}
		size_t dot = key.find('.');
		if (dot == ByteString::npos)
		{
			(*current)[key] = std::move(value);
			return;
		}
		// The index operator adds a missing member as null, which the next round turns into an
		// object.
		current = &(*current)[key.substr(0, dot)];
		key.erase(0, dot + 1);
	}
}

Json::Value PreferencesStore::GetValue(ByteString key) const
{
	return GetValue(root, std::move(key));
}

void PreferencesStore::SetValue(ByteString key, Json::Value value)
{
	// Tested before the tree is touched, so a refused value neither marks a change nor causes a
	// write.
	if (HoldsNonFinite(value))
	{
		std::fprintf(stderr, "%s: not storing %s: the value is not a finite number; keeping the old one\n", path.c_str(), key.c_str());
		return;
	}
	SetValue(root, std::move(key), std::move(value));
	// Has to be set before Write, which does nothing without it.
	changed = true;
	Write();
}

int PreferencesStore::GetInt(ByteString key, int defaultValue) const
{
	// jsoncpp converts between numbers: a stored 3.7 reads as 3, while the text "5" throws and
	// gives the default.
	return ReadTyped(GetValue(key), defaultValue, [](const Json::Value &value) { return value.asInt(); });
}

unsigned int PreferencesStore::GetUInt(ByteString key, unsigned int defaultValue) const
{
	// A negative number does not fit and gives the default.
	return ReadTyped(GetValue(key), defaultValue, [](const Json::Value &value) { return value.asUInt(); });
}

float PreferencesStore::GetFloat(ByteString key, float defaultValue) const
{
	return ReadTyped(GetValue(key), defaultValue, [](const Json::Value &value) { return value.asFloat(); });
}

bool PreferencesStore::GetBool(ByteString key, bool defaultValue) const
{
	// Numbers are accepted too, with zero as false; a text gives the default.
	return ReadTyped(GetValue(key), defaultValue, [](const Json::Value &value) { return value.asBool(); });
}

ByteString PreferencesStore::GetByteString(ByteString key, ByteString defaultValue) const
{
	// A stored number or boolean comes back as its text, 5 as "5"; an array or object gives the
	// default.
	return ReadTyped(GetValue(key), std::move(defaultValue), [](const Json::Value &value) { return ByteString(value.asString()); });
}

String PreferencesStore::GetString(ByteString key, String defaultValue) const
{
	return ReadTyped(GetValue(key), std::move(defaultValue), [](const Json::Value &value) { return StringFromUtf8(value.asString()); });
}

std::vector<String> PreferencesStore::GetStringList(ByteString key, std::vector<String> defaultValue) const
{
	return ReadList(GetValue(key), std::move(defaultValue), [](const Json::Value &value) { return StringFromUtf8(value.asString()); });
}

std::vector<ByteString> PreferencesStore::GetByteStringList(ByteString key, std::vector<ByteString> defaultValue) const
{
	return ReadList(GetValue(key), std::move(defaultValue), [](const Json::Value &value) { return ByteString(value.asString()); });
}

std::vector<unsigned int> PreferencesStore::GetUIntList(ByteString key, std::vector<unsigned int> defaultValue) const
{
	return ReadList(GetValue(key), std::move(defaultValue), [](const Json::Value &value) { return value.asUInt(); });
}

void PreferencesStore::SetInt(ByteString key, int value)
{
	SetValue(std::move(key), Json::Value(value));
}

void PreferencesStore::SetUInt(ByteString key, unsigned int value)
{
	SetValue(std::move(key), Json::Value(Json::UInt(value)));
}

void PreferencesStore::SetFloat(ByteString key, float value)
{
	// Every float has an exact double, so widening loses nothing.
	SetValue(std::move(key), Json::Value(double(value)));
}

void PreferencesStore::SetBool(ByteString key, bool value)
{
	SetValue(std::move(key), Json::Value(value));
}

void PreferencesStore::SetByteString(ByteString key, ByteString value)
{
	SetValue(std::move(key), Json::Value(value));
}

void PreferencesStore::SetString(ByteString key, String value)
{
	SetValue(std::move(key), Json::Value(StringToUtf8(value)));
}

void PreferencesStore::SetStringList(ByteString key, std::vector<String> value)
{
	// The whole list is converted before SetValue runs, so an item that throws leaves the old list
	// in place.
	SetValue(std::move(key), MakeList(value, [](const String &item) { return Json::Value(StringToUtf8(item)); }));
}

void PreferencesStore::SetByteStringList(ByteString key, std::vector<ByteString> value)
{
	SetValue(std::move(key), MakeList(value, [](const ByteString &item) { return Json::Value(item); }));
}

void PreferencesStore::SetUIntList(ByteString key, std::vector<unsigned int> value)
{
	SetValue(std::move(key), MakeList(value, [](unsigned int item) { return Json::Value(Json::UInt(item)); }));
}

void PreferencesStore::SetUserElevation(ByteString key, UserElevation value)
{
	// A stored name keeps its meaning even if the enum's numbers change.
	SetValue(std::move(key), Json::Value(UserElevationToName(value)));
}
