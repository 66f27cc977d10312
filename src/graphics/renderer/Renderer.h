// Draws one world state into a 629 by 384 picture: air, walls, particles, the fire layer,
// persistence, signs, overlays and gravity lensing, as the render settings choose.
#pragma once
#include "common/RGB.h"
#include "common/RNG.h"
#include "common/Vec2.h"
#include "graphics/renderer/RenderSettings.h"
#include "graphics/renderer/RendererFrame.h"
#include "simulation/SimulationConfig.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Element;
class SimulationState;
struct GraphicsCacheEntry;
class VideoBuffer;
struct ElementGraphicsContext;
struct Particle;
struct Stickman;

class Renderer
{
public:
	static constexpr int FireSpriteSize = 12;
	// The costly layers are drawn on the worker pool in bands of this many rows; the fire
	// layer's bands are whole rows of cells.
	static constexpr int BandRows = 16;
	static constexpr int BandCount = (RendererFrame::Height + BandRows - 1) / BandRows;
	// Steps of spark and flare rays allowed in one particle pass.
	static constexpr int RayBudgetPerPass = 1000000;

	// The picture being built; scripts draw into it around the world's draw.
	RendererFrame frame;
	// The faded copy of the last picture, shown again while persistent display is on.
	RendererFrame persistentFrame;
	// Scratch copy of the picture during gravity lensing.
	RendererFrame warpFrame;
	// Particles that matched the highlight query in the last particle pass.
	int highlightCount = 0;
	// The temperature range the heat colours of this frame are scaled to.
	float heatMin = 0.0f;
	float heatMax = 0.0f;
	// Whether an automatic heat limit found any sample.
	bool heatRangeFound = false;
	// The renderer's own generator; each particle pass seeds its callbacks' generator from it.
	RNG rng;
	// The fire layer, one value per air cell; particles and powered walls pour into it.
	std::uint8_t fireR[YCELLS][XCELLS];
	std::uint8_t fireG[YCELLS][XCELLS];
	std::uint8_t fireB[YCELLS][XCELLS];
	// The blob painted for one lit cell; never changes after construction.
	int fireAlpha[FireSpriteSize][FireSpriteSize];
	// The state being drawn; set by the caller around each draw, null otherwise.
	const SimulationState *sim = nullptr;

	// Built once per process by BuildColourTables, read-only afterwards.
	static std::vector<RGB> fireGradient;
	static std::vector<RGB> plasmaGradient;
	static std::vector<RGB> heatGradient;
	static std::vector<RGB> coldFlameGradient;
	static std::vector<RGB> fireworksGradient;

	Renderer();
	Renderer(const Renderer &) = delete;
	Renderer &operator=(const Renderer &) = delete;

	const RenderSettings &GetSettings() const
	{
		return settings;
	}

	// Switching fire or persistent display off empties the fire maps and the persistent
	// frame; switching either on keeps what they held.
	void ApplySettings(const RenderSettings &newSettings);
	// Zeroes the fire maps and the persistent frame, so nothing of an old world survives.
	void ClearAccumulation();

	// The frame sequence: Clear, DrawAir (outside the render lock), then RenderSimulation
	// under the exclusive render lock. The state must be set in sim throughout.

	// Starts a frame from the persistent copy or from black, then UpdateHeatRange.
	void Clear();
	void UpdateHeatRange();
	void DrawAir();
	// Every layer over what Clear and DrawAir left.
	void RenderSimulation();

	// The layers RenderSimulation draws, in its order; the preview renderer runs the
	// particle and fire passes alone to warm the fire layer up.
	void DrawGravityField();
	void DrawWalls();
	// Element Graphics callbacks run here, under the render lock. A highlight value of the
	// wrong kind throws std::bad_variant_access.
	void RenderParticles();
	void RenderFire();
	void DrawCellOverlay();
	void DrawSigns();
	// Expects the picture in warpFrame and frame zeroed.
	void GravityLensing();

	// Blends the eight neighbours of a wall pixel with the colour; the pixel stays.
	void BlobWallPixel(Vec2<int> position, std::uint32_t colour);
	// Blends the four direct neighbours with the colour at one alpha, then the four
	// diagonal ones at another: (x+1, y), (x-1, y), (x, y+1), (x, y-1), then (x+1, y-1),
	// (x-1, y-1), (x+1, y+1), (x-1, y+1).
	static void BlendNeighbours(RendererFrameBand &target, Vec2<int> position, std::uint32_t colour, int sideAlpha, int cornerAlpha);

	// Ray steps left in the current or last particle pass.
	int RayBudgetLeft() const
	{
		return rayBudget;
	}

	// The pixel mode a particle asking for pixelMode is drawn with under the render mode: fire
	// modes the renderer lacks fall back to glow and blur, blur to flat, glow to blend; blob
	// mode applies to everything; then only the render mode's bits stay.
	static int MaskPixelMode(int pixelMode, std::uint32_t renderMode);
	// The heat gradient colour of a temperature; entry 0 for an empty or undefined range.
	static RGB HeatGradientColour(float temperature, float heatMin, float heatMax);
	// The heat colour of the air: the gradient colour with each channel times 0.7.
	static Pixel HeatColour(float temperature, float heatMin, float heatMax);
	// Builds the five gradient tables, once per process, from any thread.
	static void BuildColourTables();
	// The menu icon of a wall type; null for a type outside the wall table.
	static std::unique_ptr<VideoBuffer> WallIcon(int wallType, Vec2<int> size);

private:
	RenderSettings settings;
	int rayBudget = 0;
	// Per particle pass, per type: 0 not known yet, 1 the cached look is an opaque pixel
	// (flatLook) that no setting of this pass changes, 2 the whole look must be worked out.
	std::uint8_t flatLookState[PT_NUM];
	Pixel flatLook[PT_NUM];

	void BuildFireSprite();
	bool RowLit(int row) const;
	static void DiffuseFireMap(std::uint8_t (&map)[YCELLS][XCELLS]);
	void FadePersistentFrame();
	void DrawEmpFlash();
	void DrawGrid();
	std::uint8_t ClassifyFlatLook(int type);
	void DrawStreamline(int column, int row);

	// One particle's final look and pixel.
	struct ParticleLook
	{
		int nx;
		int ny;
		int pixelMode;
		int cola;
		int colr;
		int colg;
		int colb;
		int firea;
		int firer;
		int fireg;
		int fireb;
		// Matched the highlight query.
		bool matched;

		std::uint32_t Colour(int alpha) const
		{
			return RGBA(colr, colg, colb, alpha).Pack();
		}
	};

	// One particle as the pass leaves it for drawing: its final look, with the draws from
	// the generator and the ray budget already made in particle order.
	struct PaintRecord
	{
		int index;
		std::int16_t nx;
		std::int16_t ny;
		int pixelMode;
		std::uint32_t rgb;
		std::uint8_t cola;
		bool matched;
		std::uint8_t flareJitter;
		std::uint8_t longFlareJitter;
		float sparkStart;
		std::uint16_t sparkSteps;
		std::uint16_t flareSteps;
		std::uint16_t longFlareSteps;
		// The rows above and below the particle that its drawing may touch; -1 for any.
		std::int16_t reach;
		// Alpha, red, green and blue poured into the fire layer.
		std::uint8_t fire[4];
	};

	// Once a particle draws more than its own pixel, the pass records every particle from
	// then on and the bands draw the records afterwards, each the records that reach its
	// rows, in particle order; until then the pass draws single pixels itself.
	bool recording = false;
	// Whether the pass may record at all: with one worker the bands would only replay the
	// records in the order they were made, so every particle is drawn at once.
	bool paintInBands = false;
	std::vector<PaintRecord> paintRecords;
	std::vector<std::uint32_t> bandRecords[BandCount];
	// Per slot, what the look pass on the pool made of it.
	static constexpr std::uint8_t slotSkipped = 0;
	static constexpr std::uint8_t slotFinal = 1;
	static constexpr std::uint8_t slotInOrder = 2;
	// A final look that is its opaque pixel alone: slotPixels and slotColours hold it.
	static constexpr std::uint8_t slotFlat = 3;
	// The same for a type whose cached look is its plain pixel.
	static constexpr std::uint8_t slotPlain = 4;
	// Looks the last pass worked out that the pool could have worked out (cached looks beyond
	// their plain pixel and looks of order-free callbacks), and how many make working them
	// out on the pool worth its cost.
	int spreadableLooks = 0;
	static constexpr int minSpreadLooks = 16384;
	std::vector<std::uint8_t> slotStates;
	std::vector<PaintRecord> slotRecords;
	std::vector<std::uint32_t> slotPixels;
	std::vector<Pixel> slotColours;

	// The look of the cached outputs at the pixel (what the in-order walk overwrites when the
	// entry is not ready).
	static ParticleLook CachedLook(int nx, int ny, const GraphicsCacheEntry &cached);
	// Whether the particle is drawn at all, and at which pixel.
	bool Selected(const Particle &part, int &nx, int &ny) const;
	// The look steps after the nine outputs: glow of hot types, render mode masking, colour
	// modes, decorations, shading, limits and the highlight query (look.matched).
	void FinishLook(const Element &element, const Particle &part, ParticleLook &look) const;
	// The look of a type whose cache is not ready: its colour as an opaque pixel, then its
	// Graphics callback unless basic colours are shown. True when the callback calls the
	// look the type's alone, so that it may fill the cache.
	bool UncachedLook(const Element &element, const Particle &part, ParticleLook &look, ElementGraphicsContext &context) const;
	// The slot's state and what goes with it, worked out on the pool: for types cached before
	// the pass and for types whose callback is order-free. The context is the piece's own.
	struct ParticlePass;
	std::uint8_t LookOnPool(int i, const bool *cachedAtStart, const ParticlePass &pass, ElementGraphicsContext &context);
	// Whether, in a plain pass, a particle of a type with a ready cache is drawn as its
	// type's flat pixel; classifies the type's look the first time it is asked.
	bool DrawnFlat(int type, const Particle &part, bool decorations);
	// The rest of a selected particle's drawing, in particle order.
	void DrawInOrder(int i, const Particle &part, int nx, int ny, ParticlePass &pass);
	// The walks of the particle pass: every particle in order, or in order after the pool
	// worked out the slots' looks.
	void WalkInOrder(int count, ParticlePass &pass);
	void WalkAfterPool(int count, const bool *cachedAtStart, ParticlePass &pass);

	// The steps of the particle pass after the look is final: the order-bound part (the
	// generator, the ray budget, the fire layer), then the drawing.
	void PlanParticle(int i, const Particle &part, ParticleLook &look, ElementGraphicsContext &context);
	// The record of a final look, without the rays of sparks and flares.
	PaintRecord MakeRecord(int i, const Particle &part, const ParticleLook &look) const;
	// The draws of sparks and flares from the pass's generator and ray budget, in order.
	void TakeRays(PaintRecord &record, const Particle &part, ElementGraphicsContext &context);
	// Draws the record at once while nothing is recorded and it keeps to its pixel (or the
	// bands are not used), else records it for the bands.
	void Emit(const PaintRecord &record);
	void Record(const PaintRecord &record);
	void PaintRecords();
	void PaintParticle(RendererFrameBand &target, const PaintRecord &record);
	// The figure a stick-figure particle is drawn from; null when it names none.
	const Stickman *StickmanFigure(const Particle &part) const;
	void DrawStickmanFigure(RendererFrameBand &target, const Particle &part, const ParticleLook &look, const Stickman &figure);
	void DrawFlare(RendererFrameBand &target, const Particle &part, const ParticleLook &look, int jitter, int steps, float fade);
	void DrawOrbit(RendererFrameBand &target, const Particle &part, const ParticleLook &look, int hiddenBy);
	bool DrawsDebugLines(int i, const ParticleLook &look) const;
	void DrawDebugLines(RendererFrameBand &target, int nx, int ny, const Particle &part);
	void AddFire(int nx, int ny, int pixelMode, const std::uint8_t (&fire)[4]);
};

// What the game view does for one picture of the live world: applies the settings, points
// the renderer at the state, clears, draws the air, runs beforeDraw (the script event) when
// given, then draws the rest under the exclusive render lock. The lock is released and the
// state pointer cleared again also when the draw throws.
void DrawSimulationFrame(Renderer &renderer, const RenderSettings &settings, const SimulationState &state, const std::function<void()> &beforeDraw = {});
