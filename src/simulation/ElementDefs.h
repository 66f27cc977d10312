// Constants of the element record: property bits, menu sections, transition values
// and the callback signatures.
#pragma once
#include "common/Vec2.h"
#include "simulation/SimulationConfig.h"
#include <cstdint>
#include <memory>

// Each property is a single bit, so a record combines them with | and code tests them with &.
// Several TYPE_ bits may be set together; DefaultGraphics tests each by itself.
constexpr uint32_t TYPE_PART = 0x1;
constexpr uint32_t TYPE_LIQUID = 0x2;
constexpr uint32_t TYPE_SOLID = 0x4;
constexpr uint32_t TYPE_GAS = 0x8;
constexpr uint32_t TYPE_ENERGY = 0x10;
constexpr uint32_t PROP_CONDUCTS = 0x20;
constexpr uint32_t PROP_PHOTPASS = 0x40;
constexpr uint32_t PROP_NEUTPENETRATE = 0x80;
constexpr uint32_t PROP_NEUTABSORB = 0x100;
constexpr uint32_t PROP_NEUTPASS = 0x200;
constexpr uint32_t PROP_DEADLY = 0x400;
constexpr uint32_t PROP_HOT_GLOW = 0x800;
constexpr uint32_t PROP_LIFE = 0x1000;
constexpr uint32_t PROP_RADIOACTIVE = 0x2000;
constexpr uint32_t PROP_LIFE_DEC = 0x4000;
constexpr uint32_t PROP_LIFE_KILL = 0x8000;
constexpr uint32_t PROP_LIFE_KILL_DEC = 0x10000;
constexpr uint32_t PROP_SPARKSETTLE = 0x20000;
constexpr uint32_t PROP_NOAMBHEAT = 0x40000;
// Makes the ctype drawing callbacks in Element.cpp refuse the type. The bit before it, 0x80000,
// has no name here.
constexpr uint32_t PROP_NOCTYPEDRAW = 0x100000;

constexpr int SC_WALL = 0;
constexpr int SC_ELEC = 1;
constexpr int SC_POWERED = 2;
constexpr int SC_SENSOR = 3;
constexpr int SC_FORCE = 4;
constexpr int SC_EXPLOSIVE = 5;
constexpr int SC_GAS = 6;
constexpr int SC_LIQUID = 7;
constexpr int SC_POWDERS = 8;
constexpr int SC_SOLIDS = 9;
constexpr int SC_NUCLEAR = 10;
constexpr int SC_SPECIAL = 11;
constexpr int SC_LIFE = 12;
constexpr int SC_TOOL = 13;
constexpr int SC_FAVORITES = 14;
constexpr int SC_DECO = 15;
// One past the last section, 15 + 1; a section added at the end has to raise it.
constexpr int SC_TOTAL = 16;

// Transition targets: NT none, 0 removes the particle, ST is carried out by code.
constexpr int NT = -1;
// One past the highest type number, so it cannot collide with a real type. It must not index the
// element table, which has PT_NUM entries.
constexpr int ST = PT_NUM;
// The air step clamps pressure to [-256, 256], so the defaults -257 and 257 lie just outside what
// it can produce.
constexpr float IPL = -257.0f;
constexpr float IPH = 257.0f;
constexpr float ITL = -1.0f;
constexpr float ITH = 10000.0f;

// Pixel-mode bits that Graphics callbacks return.
constexpr int PMODE = 0x00000FFF;
constexpr int PMODE_NONE = 0x00000000;
constexpr int PMODE_FLAT = 0x00000001;
constexpr int PMODE_BLOB = 0x00000002;
constexpr int PMODE_BLUR = 0x00000004;
constexpr int PMODE_GLOW = 0x00000008;
constexpr int PMODE_SPARK = 0x00000010;
constexpr int PMODE_FLARE = 0x00000020;
constexpr int PMODE_LFLARE = 0x00000040;
constexpr int PMODE_ADD = 0x00000080;
constexpr int PMODE_BLEND = 0x00000100;
// Lies inside the PMODE mask, so clearing PMODE, as DefaultGraphics does for gases, clears this
// bit too.
constexpr int PSPEC_STICKMAN = 0x00000200;
constexpr int OPTIONS = 0x0000F000;
constexpr int NO_DECO = 0x00001000;
constexpr int DECO_FIRE = 0x00002000;
// Covers bits 16 to 23, apart from PMODE and OPTIONS, so a fire look survives when PMODE is
// cleared.
constexpr int FIREMODE = 0x00FF0000;
constexpr int FIRE_ADD = 0x00010000;
constexpr int FIRE_BLEND = 0x00020000;
constexpr int FIRE_SPARK = 0x00040000;

// Declarations are enough here, because the signatures below use these types only through
// pointers, references or unique_ptr.
class Simulation;
struct Particle;
struct ElementGraphicsContext;
class VideoBuffer;

// The SUBCALL form passes the same arguments on by name and in the same order, so a callback can
// forward its call; both lists have to change together.
#define UPDATE_FUNC_ARGS Simulation *sim, int i, int x, int y, int surround_space, int nt, Particle *parts, int (*pmap)[XRES]
#define UPDATE_FUNC_SUBCALL_ARGS sim, i, x, y, surround_space, nt, parts, pmap
// The parameters from pixel_mode onwards are references: the callback returns its look by changing
// them, and a forwarded call works on the same variables.
#define GRAPHICS_FUNC_ARGS ElementGraphicsContext &gfctx, const Particle *cpart, int nx, int ny, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb
#define GRAPHICS_FUNC_SUBCALL_ARGS gfctx, cpart, nx, ny, pixel_mode, cola, colr, colg, colb, firea, firer, fireg, fireb

using UpdateFunc = int (*)(UPDATE_FUNC_ARGS);
using GraphicsFunc = int (*)(GRAPHICS_FUNC_ARGS);
using CreateFunc = void (*)(Simulation *sim, int i, int x, int y, int t, int v);
using CreateAllowedFunc = bool (*)(Simulation *sim, int i, int x, int y, int t);
using ChangeTypeFunc = void (*)(Simulation *sim, int i, int x, int y, int from, int to);
using CtypeDrawFunc = bool (*)(Simulation *sim, int i, int t, int v);
// The picture of the menu button for the tool's number, of the requested size.
using IconGeneratorFunc = std::unique_ptr<VideoBuffer> (*)(int toolId, Vec2<int> size);
