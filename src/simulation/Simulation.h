// The world: the particle grid with its maps, the air and gravity fields, walls, signs
// and stick figures, and the operations that create, remove, retype and edit particles.
#pragma once
#include "common/RNG.h"
#include "common/Rect.h"
#include "common/Vec2.h"
#include "simulation/CellGrid.h"
#include "simulation/ElementDefs.h"
#include "simulation/ElementHooks.h"
#include "simulation/Particle.h"
#include "simulation/Sign.h"
#include "simulation/SimulationConfig.h"
#include "simulation/SimulationSample.h"
#include "simulation/Stickman.h"
#include <cstdint>
#include <memory>
#include <vector>

class AirField;
class GameSave;
class GravitySolver;
struct AccessProperty;
struct BrushBitmap;
class Snapshot;

constexpr int EDGE_VOID = 0;
constexpr int EDGE_SOLID = 1;
constexpr int EDGE_LOOP = 2;
constexpr int NUM_EDGEMODES = 3;

constexpr int GRAV_VERTICAL = 0;
constexpr int GRAV_OFF = 1;
constexpr int GRAV_RADIAL = 2;
constexpr int GRAV_CUSTOM = 3;
constexpr int NUM_GRAVMODES = 4;

// Replace-mode flags of the drawing operations.
constexpr int REPLACE_MODE = 0x1;
constexpr int SPECIFIC_DELETE = 0x2;
// As a flags argument: the world's current replaceModeFlags.
constexpr int CURRENT_REPLACE_FLAGS = -1;
// As FloodParts' replaceType and FloodWalls' replaceWall: the type at the start cell.
constexpr int TYPE_AT_START = -1;

// The slot argument of CreateParticle when it names no particle; scripts pass these
// numbers too. A slot of 0 or more turns that particle into the new type in place.
// Only into a cell the type may enter: particles the world makes.
constexpr int SLOT_FREE_CELL = -1;
// The user's drawing: never into an occupied cell, whose occupant's CtypeDraw receives
// the type instead; refused by a wall that blocks the type and, for an energy type, by
// another energy particle; a spark fills a whole INST region; powders take the drawing's
// shade.
constexpr int SLOT_USER_DRAWN = -2;
// Over whatever is there, without a test of the cell; a spark is a particle of its own
// instead of sparking the conductor there (pasted saves, photons from glass).
constexpr int SLOT_FORCED = -3;

constexpr int DECO_DRAW = 0;
constexpr int DECO_CLEAR = 1;
constexpr int DECO_ADD = 2;
constexpr int DECO_SUBTRACT = 3;
constexpr int DECO_MULTIPLY = 4;
constexpr int DECO_DIVIDE = 5;
constexpr int DECO_SMUDGE = 6;

// Wireless and portal channels.
constexpr int CHANNELS = 101;
constexpr int PORTAL_DIRECTIONS = 8;
constexpr int PORTAL_CAPACITY = 80;

// The renderable part of the world. The renderer and snapshots read it; the render
// thread keeps a private copy, filled with operator=.
class SimulationState
{
public:
	GravityInput gravityInput;
	GravityOutput gravityOutput;
	// The next gravity exchange must hand the input over even if it did not change.
	bool gravityInputDirty = true;
	std::vector<Sign> signs;
	// Frame preparations while the world runs.
	int activeFrameCount = 0;
	// Brightness of the EMP flash, 0 to 40.
	int empFlash = 0;
	Stickman stickman1{};
	Stickman stickman2{};
	Stickman fighters[MAX_FIGHTERS]{};
	float velocityX[YCELLS][XCELLS]{};
	float velocityY[YCELLS][XCELLS]{};
	float pressure[YCELLS][XCELLS]{};
	float ambientHeat[YCELLS][XCELLS]{};
	// Wall type per block, 0 to 18.
	std::uint8_t wallMap[YCELLS][XCELLS]{};
	// Wall charge per block, 0 to 16.
	std::uint8_t elecMap[YCELLS][XCELLS]{};
	Particle parts[MAX_PARTS]{};
	// Highest slot that may hold a particle; particle loops run to it inclusive.
	int lastActiveIndex = 0;
	// Per cell 0 or slot << 9 | type. photons holds the TYPE_ENERGY particles, pmap the
	// others; both are hints rebuilt every frame, the last writer wins.
	int pmap[YRES][XRES]{};
	int photons[YRES][XRES]{};
	// Heat exchange between particles and the air.
	int aheat_enable = 0;
	// Script element callbacks act on this world; only the live world sets it.
	bool useScriptCallbacks = false;

	SimulationState() = default;
	SimulationState(const SimulationState &) = delete;
	// Copies the renderable state: slots beyond the source's lastActiveIndex are not
	// copied.
	SimulationState &operator=(const SimulationState &other);
};

// Allocate on the heap: the object holds every map and particle slot of the world.
class Simulation : public SimulationState
{
public:
	// Null while Newtonian gravity is off.
	std::unique_ptr<GravitySolver> gravitySolver;
	std::unique_ptr<AirField> airField;
	RNG rng;
	int replaceModeElement = 0;
	int replaceModeFlags = 0;
	// Slot from which a partial update continues; 0 at a frame boundary.
	int nextUpdateIndex = 0;
	// Slot last visited by the update loop, -1 when none.
	int lastUpdatedID = -1;
	// Live particles per type.
	int elementCount[PT_NUM]{};
	// Frames in which the wireless channels still carry data.
	int wirelessActive = 0;
	// Run the overstacking check in the next frame.
	bool forceStackingCheck = false;
	// EMP set-offs requested during the frame.
	int empTriggerCount = 0;
	// Per-frame cache of the count of idle electrodes.
	bool etrdCountValid = false;
	int etrdLife0Count = 0;
	// User-drawn lightning waits until activeFrameCount reaches this.
	int nextLightningFrame = 0;
	// Rebuild the gravity mask at the next frame.
	bool gravityWallChanged = false;
	// Particles stored in portals: channel, side, entry (type 0 = empty).
	Particle portalParticles[CHANNELS][PORTAL_DIRECTIONS][PORTAL_CAPACITY]{};
	// [0] the signal of the current frame, [1] the one being sent for the next.
	int wireless[CHANNELS][2]{};
	int golFrameCounter = 0;
	// The life step runs every golSpeedRatio frames; at least 1.
	int golSpeedRatio = 1;
	// The life step's work map: five words per cell.
	std::uint32_t golNeighbours[YRES][XRES][5]{};
	float fanVelocityX[YCELLS][XCELLS]{};
	float fanVelocityY[YCELLS][XCELLS]{};
	// Stacked particles per cell, rebuilt every frame.
	int pmapCount[YRES][XRES]{};
	// Only rows countRowFirst to countRowLast of pmapCount may hold non-zero counts (none
	// when first > last); only the rebuild and the overstacking check write the counts.
	int countRowFirst = 0;
	int countRowLast = YRES - 1;
	// pmap and photons hold only zeros and no particle has come alive since: nothing can
	// have written them, and the rebuild need not clear them. photonsClear says the same
	// of photons and energy particles alone, for the element types that were energy
	// types at the last rebuild (energyTypes, a bit per type).
	bool mapsClear = false;
	bool photonsClear = false;
	std::uint64_t energyTypes[(PT_NUM + 63) / 64]{};

	int edgeMode = EDGE_VOID;
	int gravityMode = GRAV_VERTICAL;
	float customGravityX = 0.0f;
	float customGravityY = 0.0f;
	// Legacy mode: no heat simulation, the legacy reactions run instead.
	int legacyEnable = 0;
	// Water equalisation.
	int waterEEnabled = 0;
	int paused = 0;
	// Frames still to run while paused.
	int frameRender = 0;
	int prettyPowders = 0;
	// 0 to 359.
	int grainPhase = 0;
	// The colour space of smudging: 0 sRGB, 1 linear, 2 gamma 2.2, 3 gamma 1.8.
	int decoSpace = 0;
	bool elementRecountPending = true;
	std::uint8_t fighterCount = 0;
	// Completed frames.
	std::uint64_t frameCount = 0;
	bool ensureDeterminism = false;
	// Live particles.
	int partCount = 0;
	// -20 to 20: the powder shading offsets of frames and of the user's drawing.
	int powderShadeFrame = 0;
	int powderShadeDraw = 0;
	// First free slot, -1 when none; free slots chain through their life.
	int freeListHead = -1;

	Simulation();
	~Simulation();
	Simulation(const Simulation &) = delete;
	Simulation &operator=(const Simulation &) = delete;

	// Lifecycle.

	// Returns the world to empty; the settings stay.
	void ClearAll();
	// slot is a particle to convert in place or one of the SLOT_ values; value reaches the
	// type's Create callback. Returns the particle's slot, or -1 when nothing was made.
	int CreateParticle(int slot, int x, int y, int type, int value);
	void RemoveParticle(int index);
	// True only when the particle was removed (type is 0 or not enabled).
	bool ChangeParticleType(int index, int x, int y, int type);
	// The energy particle at the cell if there is one, else the pmap particle.
	void DeleteParticleAt(int x, int y);
	// Rebuilds the maps, counts and the free list; with applyLifeRules also counts life
	// down and removes disabled types while the world runs.
	void RebuildFreeList(bool applyLifeRules);
	// Whether the world runs this frame: not paused, or frames still to render.
	bool IsRunning() const
	{
		return !paused || frameRender;
	}

	// Frame step.

	void PrepareStep();
	void StepParticles(int start, int end);
	void SetGravityFields(const GravityInput &in, const GravityOutput &out);
	void EnableNewtonianGravity(bool enable);
	void RebuildGravityMask();
	void CheckOverstacking();
	void StepLife();

	// Movement and interactions.

	// Plain downward gravity without a Newtonian field: GravityAt gives (0, gravity)
	// everywhere.
	bool HasPlainGravity() const
	{
		return gravityMode == GRAV_VERTICAL && !gravitySolver;
	}
	// The gravity acceleration at a cell for an element's Gravity and NewtonianGravity.
	Vec2<float> GravityAt(int x, int y, float gravity, float newtonianGravity) const;
	// 1 moved, 0 refused, -1 moved out of the live area and removed.
	int PerformMove(int i, int x, int y, float nxf, float nyf);
	// PerformMove after the loop wrap, for a target (nxf, nyf) in cell (nx, ny) that is
	// neither the mover's own cell nor plainly bouncing it.
	int FinishMove(int i, int x, int y, float nxf, float nyf, int nx, int ny);
	// Sets the position and relinks the maps; false when the particle left the live area
	// and was removed.
	bool RelocateParticle(int i, int x, int y, float nxf, float nyf);
	// Whether the wall of the cell's block keeps type t out.
	bool IsWallBlocking(int x, int y, int t) const;
	// The CANMOVE_ value for type t entering the cell; occupant receives the cell's pmap
	// entry with the occupant's actual type.
	int EvaluateMove(int t, int nx, int ny, int *occupant = nullptr) const;
	// 1 when the mover may be placed at (nx, ny), 0 when it stays or was removed.
	int AttemptMove(int i, int x, int y, int nx, int ny);
	bool IsHeatInsulator(const Particle &part) const;

	// Floods and wall electricity.

	// 1 when a particle was set, 0 when none, -1 on failure.
	int FloodProperty(int x, int y, const AccessProperty &value);
	// Sparks a whole INST region: 1 when a spark was made or the start is not INST at
	// rest, 0 when none was made, -1 on stack overflow.
	int FloodInstantSpark(int x, int y);
	// Water equalisation; true when particle i was moved.
	bool FloodLiquid(int x, int y, int i);
	void FillWallCharge(int bx, int by);
	bool IsConductiveWall(int bx, int by) const;
	// For t != 0 whether the cell's entry (photons for energy types) has type t; for 0
	// whether both maps are empty.
	bool IsSameTypeAt(int x, int y, int t) const;
	// Stores the edge mode (unknown values as EDGE_VOID) and draws or clears the border.
	void ApplyEdgeMode(int mode);
	// c is type | value << 9; every point is created with slot -1.
	void CreateParticleLine(int x1, int y1, int x2, int y2, int c);
	// The type between two particles (INSL by the pmap type, else t or 0).
	int MidpointType(int i, int j, int t) const;

	// Editing. elementValue is type | value << PMAPBITS, the value reaching the type's
	// Create callback; flags holds REPLACE_MODE and SPECIFIC_DELETE, or is
	// CURRENT_REPLACE_FLAGS; slot is CreateParticle's.

	// One cell, with flags as given. Returns 1 when a particle should have been created
	// and was not, else 0 (outside the world, replaced, erased and deleted cells included).
	int EditParticleAt(int slot, int x, int y, int elementValue, int flags);
	// Under a brush, as the user draws (SLOT_USER_DRAWN). Lightning takes its life from
	// the brush size and is made at the centre only; a coil drawn without a value takes
	// its size from the brush. Returns 0 whatever the cells gave; for lightning
	// EditParticleAt's result, or 1 while lightning is held off by the last one drawn.
	int CreateParts(int x, int y, int elementValue, const BrushBitmap &brush, int flags);
	// Every cell of the rectangle of radii radiusX, radiusY, with lightning and coil as in
	// CreateParts. Unlike EditParticleAt it returns 1 on success: 1 when no cell failed
	// (also while lightning is held off), 0 when any did.
	int CreatePartsRect(int slot, int x, int y, int radiusX, int radiusY, int elementValue, int flags);
	// Every cell between the corners; lightning (life 0) at most once a frame, a coil at
	// its smallest size.
	void CreateBox(int slot, int x1, int y1, int x2, int y2, int elementValue, int flags);
	// CreateParts along the line.
	void CreateLine(int x1, int y1, int x2, int y2, int elementValue, const BrushBitmap &brush, int flags);
	// Fills the cells connected to the start that hold replaceType (TYPE_AT_START to
	// choose it from the start cell); elementValue 0 erases them. Returns 1 when a cell
	// changed or the start was refused, 0 when nothing changed, -1 when the fill ran out
	// of stack or erasing started on an empty cell without wall. The fill's own stack
	// holds stackLimit entries; the whole grid cannot quite fill the default, so tests
	// pass a smaller one to reach the limit.
	int FloodParts(int x, int y, int elementValue, int replaceType, int flags, int stackLimit = MAX_PARTS);
	// The area (x, y) to (x + width, y + height) inclusive: particles, walls and signs
	// with text.
	void ClearArea(int x, int y, int width, int height);
	SimulationSample GetSample(int x, int y) const;

	// Walls. A brush, when given, supplies the radii.

	// Returns 1.
	int CreateWalls(int x, int y, int radiusX, int radiusY, int wall, const BrushBitmap *brush);
	// replaceWall is the wall type to replace, or TYPE_AT_START. Returns 1 when done
	// or there was nothing to do, 0 when there is nothing at the start.
	int FloodWalls(int x, int y, int wall, int replaceWall);

	// Gravity exchange of the frame step.

	// With a solver: hands the finished field to gravityOutput and, when the input changed
	// or gravityInputDirty is set, the input to the solver; then clears gravityInputDirty.
	void ExchangeGravity();

	// Frame driver and movement planning.

	// Receives the script events of the frames that UpdateUpTo runs.
	class FrameObserver
	{
	public:
		virtual ~FrameObserver() = default;
		// A frame is about to be prepared while the world runs.
		virtual void BeforeSim() = 0;
		// A frame has completed; frameCount already counts it.
		virtual void AfterSim() = 0;
	};
	// Runs the open frame from nextUpdateIndex up to slot upTo (exclusive), preparing it
	// first when it starts at a frame boundary. upTo below nextUpdateIndex means the rest
	// of the frame; a frame that reaches MAX_PARTS ends (EMP pulse, frameCount + 1).
	void UpdateUpTo(int upTo, FrameObserver *observer = nullptr);

	// The path of a particle along its velocity: where it ends (fin) and the last free
	// point before that (clear), and the velocity after the speed clamp.
	struct MovePlan
	{
		int finX;
		int finY;
		int clearX;
		int clearY;
		float finXf;
		float finYf;
		float clearXf;
		float clearYf;
		float vx;
		float vy;
	};
	// Charges the detector walls that the path passes.
	MovePlan PlanMove(int i, int x, int y);
	// The same path without touching the walls, for overlays.
	MovePlan PlanMovePreview(int i, int x, int y) const;
	// The last step of the update of particle i at cell (x, y); the neighbour counts and
	// the gravity are those the update computed.
	void MoveParticle(int i, int x, int y, int emptyNeighbours, int otherTypeNeighbours, Vec2<float> gravity);

	// Saves.

	// The blocks that cover the rectangle (cells, clipped to the world) as a save:
	// particles, walls, fans, signs, stick figure equipment, settings and, while Newtonian
	// gravity runs, the gravity maps. includePressure adds the air maps and the air
	// field's block maps; with ensureDeterminism the air maps come along anyway.
	std::unique_ptr<GameSave> CaptureSave(bool includePressure, Rect area);
	// Places the save with its top left corner at the block offset, replacing what lies
	// under the pasted particles. The save's particle types are this program's.
	// includePressure takes the air maps the save carries.
	void PasteSave(const GameSave &save, bool includePressure, Vec2<int> blockOffset);
	// The next frame preparation settles the trigger bits of this world's PPIP particles.
	// Kept per world: previews paste into their own worlds on other threads.
	bool pipeTriggerPending = false;

	// Undo snapshots (SimulationSnapshot.cpp).

	// Copies every map, the particle slots up to lastActiveIndex, the portals, the wireless
	// table, the stickmen, the gravity grids, the signs, the frame count and the generator
	// state; the caller fills the authors.
	std::unique_ptr<Snapshot> CreateSnapshot() const;
	// Puts the world back: the element counts are taken anew, the next frame checks for
	// overstacking, and the maps and the free list are rebuilt from all slots.
	void RestoreSnapshot(const Snapshot &snapshot);

	// Wall lines and boxes (SimulationWalls.cpp) and decoration (SimulationDecoration.cpp).
	// Colours are 0 to 255 per channel; mode is one of the DECO_ values.

	void CreateWallLine(int x1, int y1, int x2, int y2, int rx, int ry, int wall, const BrushBitmap *brush);
	void CreateWallBox(int x1, int y1, int x2, int y2, int wall);
	// The cell must lie inside the world.
	void ApplyDecoration(int x, int y, int r, int g, int b, int a, int mode);
	void ApplyDecorationPoint(int x, int y, int r, int g, int b, int a, int mode, const BrushBitmap &brush);
	void ApplyDecorationLine(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode, const BrushBitmap &brush);
	// The corners must lie inside the world.
	void ApplyDecorationBox(int x1, int y1, int x2, int y2, int r, int g, int b, int a, int mode);
	// Paints (r, g, b, a) over the region of the rendered frame (0x00RRGGBB pixels, 629 per
	// row, 384 rows) around (x, y) whose pixels lie within 15 of (rr, rg, rb). Throws
	// CoordStackOverflowException when the fill runs out of stack.
	void ApplyDecorationFill(const std::uint32_t *frame, int x, int y, int r, int g, int b, int a, int rr, int rg, int rb);

	// Photon surfaces, refraction and reflection. A negative type t is glass mode: only
	// GLAS and BGLA block.

	// Bit k (direction k, east = 0, clockwise on screen) set when that direction has a
	// non-negative dot product with (a, b).
	static int DirectionMask(float a, float b);
	// Whether cell (x, y) stops type t; every cell outside the grid does (but in glass mode).
	bool IsBlocking(int t, int x, int y) const;
	// A blocking cell with at least one non-blocking cell among its four direct neighbours.
	bool IsBoundary(int t, int x, int y) const;
	// The surface at boundary cell (x, y) as seen by a particle moving along (dx, dy).
	SurfaceNormal FindSurfaceNormal(int t, int x, int y, float dx, float dy) const;
	// Walks from (x, y) along the velocity to the first boundary cell and returns its
	// surface; a photon (t PHOT) also sparks a PSCN there that touches NSCN.
	SurfaceNormal TracePhotonBoundary(int t, float x, float y, float vx, float vy);
	// Twice the centre of the photon's wavelength band, 0 to 58; a spectrum wider than
	// five bins is narrowed at random to four or five adjacent ones; -1 when empty.
	int WavelengthBin(int &ctype);
	// Photon i crosses a glass border on its way to (targetX, targetY): bends its velocity,
	// or reflects it totally and keeps it in place (the target becomes its position). False
	// when the photon was removed.
	bool RefractPhoton(int i, float &targetX, float &targetY);

private:
	// Type, slot and cell checks shared by the lifecycle operations.
	static bool InBounds(int x, int y)
	{
		return x >= 0 && y >= 0 && x < XRES && y < YRES;
	}
	void PowderShade(int i, int t, int p);
	void ClearMapEntries(int i, int x, int y);
	// AttemptMove into grid cell (nx, ny), other than the mover's own, that does not
	// plainly bounce the mover.
	int AttemptEvaluatedMove(int i, int x, int y, int nx, int ny);
};
