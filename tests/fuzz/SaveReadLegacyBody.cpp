// The body of the older save formats after decompression (mutated bzip2 streams seldom
// decompress, so the whole-file target rarely reaches it). The first four bytes choose the
// header: version (mod 98), bit 0 "PSv", bit 1 no stored temperatures, width (mod 154) and
// height (mod 97) in blocks; the rest is the body. A good read is translated as any read
// save is, written back and pasted into one world.
#include "client/save/GameSave.h"
#include "client/save/GameSaveLegacy.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
	static auto catalog = std::make_unique<SimulationCatalog>();
	static auto world = std::make_unique<Simulation>();
	static int pastes = 0;
	if (size < 4)
	{
		return 0;
	}
	LegacyHeader header;
	header.version = data[0] % (maxLegacyVersion + 1);
	header.psv = data[1] & 1;
	header.storesTemperatures = !(data[1] & 2);
	header.width = data[2] % 154;
	header.height = data[3] % 97;
	GameSave save(Vec2<int>(0, 0));
	try
	{
		ReadLegacyBody(save, header, data + 4, size - 4);
	}
	catch (const ParseException &)
	{
		return 0;
	}
	save.version = { uint64_t(header.version), 0 };
	save.RemapElementIds();
	save.Serialise();
	// A world that fills up still takes pastes, but an emptied one now and then keeps the
	// pastes landing.
	if (++pastes % 256 == 0)
	{
		world->ClearAll();
	}
	world->PasteSave(save, false, { 0, 0 });
	return 0;
}
