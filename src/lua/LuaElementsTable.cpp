// The script table elements (also elem): new element types, reading and changing element
// records, script functions in an element's callback slots, and putting records back.
#include "lua/LuaBindings.h"
#include "lua/LuaElements.h"
#include "lua/LuaScriptInterface.h"
#include "lua/console/ScopeGuard.h"
#include "screens/game/GameModel.h"
#include "simulation/Element.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cstring>
#include <utility>

namespace
{
	// The registry key of the elements table: the functions keep its identifier fields
	// current, whatever a script has done to the global names.
	char tableKey;

	LuaScriptInterface &Host()
	{
		return LuaScriptInterface::Ref();
	}

	SimulationCatalog &Catalog()
	{
		return SimulationCatalog::Ref();
	}

	void CheckDefinitionChange(lua_State *L)
	{
		CheckInterfaceEvent(L);
		CheckMutableTools(L);
	}

	// An id 0 to 511 whose slot is in use, else "Invalid element".
	int CheckElementId(lua_State *L, int index)
	{
		int id = CheckInt(L, index);
		// The range test stands first so that an id such as -1 or 512 never indexes the array;
		// luaL_error does not return, so callers get only ids in use.
		if (id < 0 || id >= PT_NUM || !Catalog().elements[id].Enabled)
		{
			luaL_error(L, "Invalid element");
		}
		return id;
	}

	// NT and ST pass before the range test, whatever their numbers; any other target must lie in
	// the table and belong to an enabled slot, so the id of a freed element is refused.
	bool ValidTransitionTarget(int target)
	{
		return target == NT || target == ST || (target >= 0 && target < PT_NUM && Catalog().elements[target].Enabled);
	}

	char *FieldAddress(void *record, const StructProperty &property)
	{
		return static_cast<char *>(record) + property.Offset;
	}

	// Copies the bytes instead of dereferencing a cast pointer, which keeps clear of alignment and
	// aliasing rules. Type must have the size of the stored field and be trivially copyable; the
	// string fields therefore take another way.
	template<class Type>
	Type ReadField(const char *field)
	{
		Type value;
		std::memcpy(&value, field, sizeof(value));
		return value;
	}

	template<class Type>
	void WriteField(char *field, Type value)
	{
		std::memcpy(field, &value, sizeof(value));
	}

	// Pushes exactly one value for each property type, as the callers' lua_setfield and return
	// counts expect. An obsolete property gives nil, which leaves its key out of a result table.
	void PushField(lua_State *L, void *record, const StructProperty &property)
	{
		char *field = FieldAddress(record, property);
		switch (property.Type)
		{
		case StructProperty::Transition:
		case StructProperty::ParticleType:
		case StructProperty::Integer:
			lua_pushinteger(L, ReadField<int>(field));
			break;
		case StructProperty::Colour:
			lua_pushnumber(L, ReadField<ElementColour>(field).Pack());
			break;
		case StructProperty::Unsigned:
			// Pushed as a number because lua_Integer can be 32 bits wide, where 4294967295 would
			// come out as -1.
			lua_pushnumber(L, ReadField<std::uint32_t>(field));
			break;
		case StructProperty::Float:
			lua_pushnumber(L, ReadField<float>(field));
			break;
		case StructProperty::Byte:
			lua_pushinteger(L, ReadField<std::uint8_t>(field));
			break;
		case StructProperty::String:
			PushString(L, *reinterpret_cast<String *>(field));
			break;
		case StructProperty::ByteString:
			PushByteString(L, *reinterpret_cast<ByteString *>(field));
			break;
		case StructProperty::Obsolete:
			lua_pushnil(L);
			break;
		}
	}

	// Writes the value at the index into the field. A transition field takes only a type
	// in use, NT or ST: any other value would reach the particle pass as a type.
	void WriteFieldValue(lua_State *L, int index, void *record, const StructProperty &property)
	{
		char *field = FieldAddress(record, property);
		switch (property.Type)
		{
		case StructProperty::Transition:
		{
			int target = CheckInt(L, index);
			if (!ValidTransitionTarget(target))
			{
				luaL_error(L, "Invalid element");
			}
			WriteField(field, target);
			break;
		}
		case StructProperty::ParticleType:
		case StructProperty::Integer:
			WriteField(field, CheckInt(L, index));
			break;
		case StructProperty::Colour:
			WriteField(field, ElementColour(std::uint32_t(CheckInt(L, index))));
			break;
		case StructProperty::Unsigned:
			WriteField(field, std::uint32_t(CheckInt(L, index)));
			break;
		case StructProperty::Float:
			WriteField(field, float(CheckNumber(L, index)));
			break;
		case StructProperty::Byte:
			// Only the low eight bits are kept: 300 is stored as 44.
			WriteField(field, std::uint8_t(CheckInt(L, index)));
			break;
		// Strings own memory, so they are assigned through the object; copying their bytes would
		// corrupt ownership.
		case StructProperty::String:
			*reinterpret_cast<String *>(field) = CheckString(L, index);
			break;
		case StructProperty::ByteString:
			*reinterpret_cast<ByteString *>(field) = CheckByteString(L, index);
			break;
		case StructProperty::Obsolete:
			break;
		}
	}

	void PushDefaultProperties(lua_State *L, Particle &defaults)
	{
		lua_newtable(L);
		for (const auto &property : Particle::GetProperties())
		{
			PushField(L, &defaults, property);
			lua_setfield(L, -2, property.Name.c_str());
		}
		// Runs after the loop above has filled in the real names: each alias copies the value
		// already stored under its target, so both names read the same.
		for (const auto &alias : Particle::GetPropertyAliases())
		{
			lua_getfield(L, -1, alias.to.c_str());
			lua_setfield(L, -2, alias.from.c_str());
		}
	}

	// Writes the rows found in the table at the index; a row's name wins over its aliases,
	// the last alias over the earlier ones.
	void WriteDefaultProperties(lua_State *L, int index, Particle &defaults)
	{
		if (!lua_istable(L, index))
		{
			return;
		}
		for (const auto &property : Particle::GetProperties())
		{
			lua_getfield(L, index, property.Name.c_str());
			if (lua_isnil(L, -1))
			{
				for (const auto &alias : Particle::GetPropertyAliases())
				{
					if (alias.to == property.Name)
					{
						lua_getfield(L, index, alias.from.c_str());
						if (lua_isnil(L, -1))
						{
							lua_pop(L, 1);
						}
						else
						{
							// Puts the alias value in place of the nil and pops the copy, so that
							// one value remains for the write and the pop below.
							lua_replace(L, -2);
						}
					}
				}
			}
			if (!lua_isnil(L, -1))
			{
				WriteFieldValue(L, lua_gettop(L), &defaults, property);
			}
			lua_pop(L, 1);
		}
	}

	// Looks the table up by the address of tableKey, which no other registry user can have as its
	// key; the raw access bypasses metamethods.
	void PushElementsTable(lua_State *L)
	{
		lua_pushlightuserdata(L, &tableKey);
		lua_rawget(L, LUA_REGISTRYINDEX);
	}

	// Sets elements[name] to the id (add) or to nil (remove).
	void SetNameField(lua_State *L, const ByteString &name, int id, bool add)
	{
		PushElementsTable(L);
		PushByteString(L, name);
		if (add)
		{
			lua_pushinteger(L, id);
		}
		else
		{
			lua_pushnil(L);
		}
		lua_settable(L, -3);
		lua_pop(L, 1);
	}

	// The field named after the display name, for default elements whose display name is
	// not their identifier; none for element 0 and the two holes.
	std::optional<ByteString> DisplayNameField(int id, const Element &element)
	{
		static const ByteString prefix = "DEFAULT_PT_";
		if (id == 0 || id == PT_NBHL || id == PT_NWHL || !element.Identifier.starts_with(prefix))
		{
			return std::nullopt;
		}
		// An element with identifier DEFAULT_PT_ABC and name XYZ gets the second field
		// DEFAULT_PT_XYZ; with the name ABC both would be equal and no second field is needed.
		ByteString field = prefix + StringToUtf8(element.Name);
		if (field == element.Identifier)
		{
			return std::nullopt;
		}
		return field;
	}

	// Adds or removes the identifier field and, where there is one, the display name field. Both
	// are derived from the record as it stands, so a removal must run before the record changes
	// and an addition after it.
	void PublishElementFields(lua_State *L, int id, bool add)
	{
		const Element &element = Catalog().elements[id];
		if (!element.Enabled)
		{
			return;
		}
		SetNameField(L, element.Identifier, id, add);
		if (auto field = DisplayNameField(id, element))
		{
			SetNameField(L, *field, id, add);
		}
	}

	void InvalidateLook(int id)
	{
		Catalog().graphicsCache[id].isReady = 0;
	}

	void RefreshToolsAndMoves(int id)
	{
		auto &host = Host();
		host.gameModel->UpdateElementTool(id);
		host.gameModel->BuildMenus();
		host.ApplyCanMoveOverrides();
	}

	// -- allocate(group, name) -> id, -1 when every slot is in use
	int Allocate(lua_State *L)
	{
		CheckDefinitionChange(L);
		luaL_checktype(L, 1, LUA_TSTRING);
		luaL_checktype(L, 2, LUA_TSTRING);
		ByteString group = LooseByteString(L, 1).ToUpper();
		ByteString name = LooseByteString(L, 2).ToUpper();
		// Without this rule two pairs could give one identifier: group A with name B_PT_C and
		// group A_PT_B with name C would both become A_PT_B_PT_C.
		if (name.find('_') != ByteString::npos)
		{
			luaL_error(L, "The element name may not contain '_'.");
		}
		if (group.find('_') != ByteString::npos)
		{
			luaL_error(L, "The group name may not contain '_'.");
		}
		// Keeps the DEFAULT_PT_ prefix for built-in elements; Free relies on it to tell them from
		// script elements.
		if (group == "DEFAULT")
		{
			luaL_error(L, "You cannot create elements in the 'DEFAULT' group.");
		}
		ByteString identifier = group + "_PT_" + name;
		auto &elements = Catalog().elements;
		for (const auto &element : elements)
		{
			if (element.Enabled && element.Identifier == identifier)
			{
				luaL_error(L, "Element identifier already in use");
			}
		}
		// Searches 255 down to 0 first and then 511 down to 256, so ids below 256 are used up
		// before higher ones. With 255 and 254 taken the result is 253; id stays negative only
		// when no slot is free.
		int id = -1;
		for (int candidate = 255; candidate >= 0 && id < 0; candidate--)
		{
			if (!elements[candidate].Enabled)
			{
				id = candidate;
			}
		}
		for (int candidate = PT_NUM - 1; candidate >= 256 && id < 0; candidate--)
		{
			if (!elements[candidate].Enabled)
			{
				id = candidate;
			}
		}
		if (id < 0)
		{
			lua_pushinteger(L, -1);
			return 1;
		}
		{
			auto lock = Catalog().LockRenderExclusive();
			elements[id] = Element();
			elements[id].Enabled = 1;
			elements[id].Identifier = identifier;
		}
		SetNameField(L, identifier, id, true);
		auto &host = Host();
		// Clears the row and the column of the element in the PT_NUM by PT_NUM table, so that
		// overrides set for an earlier owner of the slot do not carry over. For id 255 the row is
		// entries 130560 to 131071.
		for (int other = 0; other < PT_NUM; other++)
		{
			host.canMoveOverrides[std::size_t(id) * PT_NUM + other] = 0;
			host.canMoveOverrides[std::size_t(other) * PT_NUM + id] = 0;
		}
		host.gameModel->AllocElementTool(id);
		host.gameModel->BuildMenus();
		host.ApplyCanMoveOverrides();
		lua_pushinteger(L, id);
		return 1;
	}

	// Stores the function at the index in the slot, or with false puts the built-in
	// callback back; any other value leaves the slot. True when the slot was changed.
	bool SetCallbackFromValue(lua_State *L, int index, int id, ElementSlot slot)
	{
		if (lua_isfunction(L, index))
		{
			SetScriptCallback(L, index, id, slot);
			return true;
		}
		// Only the boolean false clears the slot; nil and true fall through and change nothing.
		if (lua_isboolean(L, index) && !lua_toboolean(L, index))
		{
			ClearScriptCallback(id, slot);
			return true;
		}
		return false;
	}

	struct NamedSlot
	{
		const char *name;
		ElementSlot slot;
	};
	constexpr NamedSlot namedSlots[] = {
		{ "Update", ElementSlot::update },
		{ "Graphics", ElementSlot::graphics },
		{ "Create", ElementSlot::create },
		{ "CreateAllowed", ElementSlot::createAllowed },
		{ "ChangeType", ElementSlot::changeType },
		{ "CtypeDraw", ElementSlot::ctypeDraw },
	};

	// Applies the table at stack index 2 to the element: plain properties, then callbacks, then
	// default particle properties. Keys that are missing leave their part of the record as it is,
	// so a script can pass only what it wants changed.
	void WriteDefinition(lua_State *L, int id)
	{
		auto lock = Catalog().LockRenderExclusive();
		luaL_checktype(L, 2, LUA_TTABLE);
		Element &element = Catalog().elements[id];
		for (const auto &property : Element::GetProperties())
		{
			lua_getfield(L, 2, property.Name.c_str());
			if (!lua_isnil(L, -1))
			{
				WriteFieldValue(L, lua_gettop(L), &element, property);
			}
			lua_pop(L, 1);
		}
		for (const auto &named : namedSlots)
		{
			lua_getfield(L, 2, named.name);
			if (SetCallbackFromValue(L, -1, id, named.slot) && named.slot == ElementSlot::update)
			{
				// A definition has no place for a mode, so setting or clearing Update here returns
				// an element that was in UPDATE_REPLACE to UPDATE_AFTER.
				Host().elementCallbacks[id].updateMode = UPDATE_AFTER;
			}
			lua_pop(L, 1);
		}
		lua_getfield(L, 2, "DefaultProperties");
		WriteDefaultProperties(L, lua_gettop(L), element.DefaultProperties);
		lua_pop(L, 1);
		InvalidateLook(id);
	}

	// -- element(id [, definition]) -> the definition when reading
	int ElementFunction(lua_State *L)
	{
		int id = CheckElementId(L, 1);
		// The argument count decides between reading and writing, so element(id, nil) is a write
		// and fails the table check.
		if (lua_gettop(L) >= 2)
		{
			CheckDefinitionChange(L);
			WriteDefinition(L, id);
			RefreshToolsAndMoves(id);
			return 0;
		}
		Element &element = Catalog().elements[id];
		lua_newtable(L);
		for (const auto &property : Element::GetProperties())
		{
			PushField(L, &element, property);
			lua_setfield(L, -2, property.Name.c_str());
		}
		PushByteString(L, element.Identifier);
		lua_setfield(L, -2, "Identifier");
		PushDefaultProperties(L, element.DefaultProperties);
		lua_setfield(L, -2, "DefaultProperties");
		return 1;
	}

	// Matches the name exactly, case included. Null sends the callers on to the names they handle
	// themselves.
	const StructProperty *FindElementProperty(const ByteString &name)
	{
		for (const auto &property : Element::GetProperties())
		{
			if (property.Name == name)
			{
				return &property;
			}
		}
		return nullptr;
	}

	// Record fields are tried first, then the callback names, then DefaultProperties; a name that
	// matches none raises an error. The value is at stack index 3 and the optional update mode at
	// 4.
	void WriteProperty(lua_State *L, int id, const ByteString &name)
	{
		auto lock = Catalog().LockRenderExclusive();
		Element &element = Catalog().elements[id];
		if (const StructProperty *property = FindElementProperty(name))
		{
			// An explicit nil counts as a write but leaves the field unchanged.
			if (lua_isnil(L, 3))
			{
				return;
			}
			// Converted first, so that a refused value leaves the identifier fields alone.
			Element updated = element;
			WriteFieldValue(L, 3, &updated, *property);
			// The old fields go while the record still has the old name, and the new ones come
			// after the replacement. Renaming DEFAULT_PT_ABC from XYZ to QRS removes
			// DEFAULT_PT_XYZ and adds DEFAULT_PT_QRS.
			PublishElementFields(L, id, false);
			element = std::move(updated);
			PublishElementFields(L, id, true);
			RefreshToolsAndMoves(id);
			InvalidateLook(id);
			return;
		}
		if (name == "Update")
		{
			// Only a function can bring a mode with it. UPDATE_REPLACE and UPDATE_BEFORE are taken
			// over; any other number, 7 for instance, ends as UPDATE_AFTER.
			int mode = UPDATE_AFTER;
			if (lua_isfunction(L, 3))
			{
				int requested = OptInt(L, 4, UPDATE_AFTER);
				if (requested == UPDATE_REPLACE || requested == UPDATE_BEFORE)
				{
					mode = requested;
				}
			}
			// The mode changes only together with the slot, so a nil or a string as the value
			// leaves both.
			if (SetCallbackFromValue(L, 3, id, ElementSlot::update))
			{
				Host().elementCallbacks[id].updateMode = mode;
			}
			return;
		}
		if (name == "Graphics")
		{
			SetCallbackFromValue(L, 3, id, ElementSlot::graphics);
			InvalidateLook(id);
			return;
		}
		for (const auto &named : namedSlots)
		{
			if (name == named.name)
			{
				SetCallbackFromValue(L, 3, id, named.slot);
				return;
			}
		}
		if (name == "DefaultProperties")
		{
			WriteDefaultProperties(L, 3, element.DefaultProperties);
			return;
		}
		luaL_error(L, "Invalid element property");
	}

	// -- property(id, name [, value [, mode]]) -> the value when reading
	int Property(lua_State *L)
	{
		int id = CheckElementId(L, 1);
		ByteString name = CheckByteString(L, 2);
		if (lua_gettop(L) >= 3)
		{
			CheckDefinitionChange(L);
			WriteProperty(L, id, name);
			return 0;
		}
		Element &element = Catalog().elements[id];
		if (const StructProperty *property = FindElementProperty(name))
		{
			PushField(L, &element, *property);
		}
		else if (name == "Identifier")
		{
			PushByteString(L, element.Identifier);
		}
		else if (name == "DefaultProperties")
		{
			PushDefaultProperties(L, element.DefaultProperties);
		}
		else
		{
			luaL_error(L, "Invalid element property");
		}
		return 1;
	}

	// -- exists(id) -> boolean; element 0 does not count
	int ElementExists(lua_State *L)
	{
		int id = CheckInt(L, 1);
		lua_pushboolean(L, id > 0 && id < PT_NUM && Catalog().elements[id].Enabled);
		return 1;
	}

	// Puts the built-in record back into one slot, or an empty record when no built-in element
	// belongs there. LoadDefault holds the render lock around it and rebuilds the menus once
	// afterwards.
	void ResetSlot(lua_State *L, int id)
	{
		auto &elements = Catalog().elements;
		// Copied before the record is overwritten: the name fields and the tool are found by the
		// old identifier.
		ByteString identifier = elements[id].Identifier;
		bool wasEnabled = elements[id].Enabled;
		auto field = DisplayNameField(id, elements[id]);
		SetNameField(L, identifier, id, false);
		if (field)
		{
			SetNameField(L, *field, id, false);
		}
		const Element &builtin = GetElements()[id];
		elements[id] = builtin.Enabled ? builtin : Element();
		// An element that stays enabled gets its tool refreshed; a script element that vanishes
		// has its tool freed by the old identifier.
		if (wasEnabled)
		{
			auto &model = *Host().gameModel;
			if (elements[id].Enabled)
			{
				model.UpdateElementTool(id);
			}
			else
			{
				model.FreeTool(model.FindToolByIdentifier(identifier));
			}
		}
		PublishElementFields(L, id, true);
		SetNameField(L, identifier, id, true);
	}

	// -- loadDefault([id])
	int LoadDefault(lua_State *L)
	{
		CheckDefinitionChange(L);
		auto &catalog = Catalog();
		auto lock = catalog.LockRenderExclusive();
		if (lua_gettop(L) >= 1)
		{
			int id = NumberToInt(luaL_checknumber(L, 1));
			if (id < 0 || id >= PT_NUM)
			{
				luaL_error(L, "Invalid element");
			}
			ResetSlot(L, id);
		}
		else
		{
			for (int id = 0; id < PT_NUM; id++)
			{
				ResetSlot(L, id);
			}
		}
		auto &host = Host();
		host.gameModel->BuildMenus();
		// Clears the overrides of all element pairs, even when a single id was given.
		std::fill(host.canMoveOverrides.begin(), host.canMoveOverrides.end(), std::uint8_t(0));
		host.ApplyCanMoveOverrides();
		for (auto &entry : catalog.graphicsCache)
		{
			entry.isReady = 0;
		}
		return 0;
	}

	// -- getByName(name) -> id, -1 for none
	int GetByName(lua_State *L)
	{
		lua_pushinteger(L, Catalog().GetParticleType(CheckByteString(L, 1)));
		return 1;
	}

	// -- free(id)
	int Free(lua_State *L)
	{
		CheckDefinitionChange(L);
		int id = CheckInt(L, 1);
		auto &elements = Catalog().elements;
		if (id < 1 || id >= PT_NUM || !elements[id].Enabled)
		{
			luaL_error(L, "Invalid element");
		}
		ByteString identifier = elements[id].Identifier;
		if (identifier.starts_with("DEFAULT_PT_"))
		{
			luaL_error(L, "Cannot free default elements");
		}
		{
			auto lock = Catalog().LockRenderExclusive();
			elements[id].Enabled = 0;
		}
		auto &host = Host();
		// An empty record keeps the next element in this slot from inheriting script functions or
		// an update mode.
		host.elementCallbacks[id] = ElementCallbackRecord();
		host.gameModel->FreeTool(host.gameModel->FindToolByIdentifier(identifier));
		host.gameModel->BuildMenus();
		// DisplayNameField gives nothing for identifiers outside DEFAULT_PT_, so the identifier is
		// the only field to remove.
		SetNameField(L, identifier, id, false);
		return 0;
	}
}

void LuaScriptInterface::InitElementsTable()
{
	lua_State *L = luaState;
	lua_newtable(L);
	static const luaL_Reg functions[] = {
		{ "allocate", Allocate },
		{ "element", ElementFunction },
		{ "property", Property },
		{ "exists", ElementExists },
		{ "loadDefault", LoadDefault },
		{ "getByName", GetByName },
		{ "free", Free },
		{ nullptr, nullptr },
	};
	SetFunctions(L, functions);
	static constexpr struct
	{
		const char *name;
		lua_Integer value;
	} constants[] = {
		{ "TYPE_PART", TYPE_PART },
		{ "TYPE_LIQUID", TYPE_LIQUID },
		{ "TYPE_SOLID", TYPE_SOLID },
		{ "TYPE_GAS", TYPE_GAS },
		{ "TYPE_ENERGY", TYPE_ENERGY },
		{ "PROP_CONDUCTS", PROP_CONDUCTS },
		{ "PROP_PHOTPASS", PROP_PHOTPASS },
		{ "PROP_NEUTPENETRATE", PROP_NEUTPENETRATE },
		{ "PROP_NEUTABSORB", PROP_NEUTABSORB },
		{ "PROP_NEUTPASS", PROP_NEUTPASS },
		{ "PROP_DEADLY", PROP_DEADLY },
		{ "PROP_HOT_GLOW", PROP_HOT_GLOW },
		{ "PROP_LIFE", PROP_LIFE },
		{ "PROP_RADIOACTIVE", PROP_RADIOACTIVE },
		{ "PROP_LIFE_DEC", PROP_LIFE_DEC },
		{ "PROP_LIFE_KILL", PROP_LIFE_KILL },
		{ "PROP_LIFE_KILL_DEC", PROP_LIFE_KILL_DEC },
		{ "PROP_SPARKSETTLE", PROP_SPARKSETTLE },
		{ "PROP_NOAMBHEAT", PROP_NOAMBHEAT },
		{ "PROP_NOCTYPEDRAW", PROP_NOCTYPEDRAW },
		{ "SC_WALL", SC_WALL },
		{ "SC_ELEC", SC_ELEC },
		{ "SC_POWERED", SC_POWERED },
		{ "SC_SENSOR", SC_SENSOR },
		{ "SC_FORCE", SC_FORCE },
		{ "SC_EXPLOSIVE", SC_EXPLOSIVE },
		{ "SC_GAS", SC_GAS },
		{ "SC_LIQUID", SC_LIQUID },
		{ "SC_POWDERS", SC_POWDERS },
		{ "SC_SOLIDS", SC_SOLIDS },
		{ "SC_NUCLEAR", SC_NUCLEAR },
		{ "SC_SPECIAL", SC_SPECIAL },
		{ "SC_LIFE", SC_LIFE },
		{ "SC_TOOL", SC_TOOL },
		{ "SC_DECO", SC_DECO },
		{ "UPDATE_AFTER", UPDATE_AFTER },
		{ "UPDATE_REPLACE", UPDATE_REPLACE },
		{ "UPDATE_BEFORE", UPDATE_BEFORE },
		{ "NUM_UPDATEMODES", 3 },
	};
	for (const auto &constant : constants)
	{
		SetIntField(L, constant.name, constant.value);
	}
	SetIntField(L, "NUM_MENUSECTIONS", lua_Integer(SimulationCatalog::Ref().menuSections.size()));
	// Must come before the loop below: SetNameField fetches the table from the registry and would
	// index nil otherwise. The pushed copy is consumed by lua_rawset, while the original stays on
	// the stack.
	lua_pushlightuserdata(L, &tableKey);
	lua_pushvalue(L, -2);
	lua_rawset(L, LUA_REGISTRYINDEX);
	for (int id = 0; id < PT_NUM; id++)
	{
		PublishElementFields(L, id, true);
	}
	PublishTable(L, { "elements", "elem" });
}
