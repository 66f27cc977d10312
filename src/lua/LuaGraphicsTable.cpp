// The script table graphics (also gfx): measuring and drawing text, pixels, lines,
// rectangles and ellipses into the target the call context allows, colour conversion and
// the window buffer's clip rectangle.
#include "lua/LuaBindings.h"
#include "lua/LuaScriptInterface.h"
#include "graphics/Graphics.h"
#include "graphics/renderer/Renderer.h"
#include <algorithm>
#include <cstdint>

namespace
{
	LuaScriptInterface &Host()
	{
		return LuaScriptInterface::Ref();
	}

	// The colour of the four arguments from index, each 0 to 255 with the default 255.
	std::uint32_t ColourArguments(lua_State *L, int index)
	{
		auto component = [L](int at) {
			return std::uint32_t(std::clamp(OptInt(L, at, 255), 0, 255));
		};
		std::uint32_t r = component(index);
		std::uint32_t g = component(index + 1);
		std::uint32_t b = component(index + 2);
		std::uint32_t a = component(index + 3);
		return a << 24 | r << 16 | g << 8 | b;
	}

	// Calls draw with the target of the call in progress: the renderer's world frame in a
	// simulation-graphics context, else the window buffer in an interface-graphics one.
	template<class Draw>
	int WithTarget(lua_State *L, Draw draw)
	{
		int flags = Host().contextFlags;
		if (flags & ScriptContext::simulationGraphics)
		{
			draw(Host().modelRenderer->frame);
		}
		else if (flags & ScriptContext::interfaceGraphics)
		{
			draw(*Host().interfaceGraphics);
		}
		else
		{
			luaL_error(L, "this functionality is restricted to graphics events");
		}
		return 0;
	}

	String OptionalText(lua_State *L, int index)
	{
		return lua_isnoneornil(L, index) ? String() : CheckString(L, index);
	}

	// -- textSize(text) -> width, height
	int TextSize(lua_State *L)
	{
		Vec2<int> size = Graphics::TextSize(OptionalText(L, 1));
		lua_pushinteger(L, size.x);
		lua_pushinteger(L, size.y);
		return 2;
	}

	// -- drawText(x, y, text, r, g, b, a)
	int DrawText(lua_State *L)
	{
		Vec2<int> position{ LooseInt(L, 1), LooseInt(L, 2) };
		String text = OptionalText(L, 3);
		std::uint32_t colour = ColourArguments(L, 4);
		return WithTarget(L, [&](auto &target) { target.BlendText(position, text, colour); });
	}

	// -- drawPixel(x, y, r, g, b, a)
	int DrawPixel(lua_State *L)
	{
		int x = OptInt(L, 1, 0);
		int y = OptInt(L, 2, 0);
		std::uint32_t colour = ColourArguments(L, 3);
		int flags = Host().contextFlags;
		if (flags & ScriptContext::simulationGraphics)
		{
			if (unsigned(x) < unsigned(RendererFrame::Width) && unsigned(y) < unsigned(RendererFrame::Height))
			{
				Pixel &pixel = Host().modelRenderer->frame(x, y);
				std::uint32_t a = colour >> 24;
				auto channel = [&](int shift) {
					std::uint32_t fresh = (colour >> shift) & 0xFF;
					std::uint32_t old = (pixel >> shift) & 0xFF;
					return ((a * fresh + (255 - a) * old) / 255) << shift;
				};
				pixel = channel(16) | channel(8) | channel(0);
			}
			return 0;
		}
		return WithTarget(L, [&](auto &target) { target.BlendPixel({ x, y }, colour); });
	}

	// -- drawLine(x1, y1, x2, y2, r, g, b, a): opaque at alpha 255
	int DrawLine(lua_State *L)
	{
		Vec2<int> start{ LooseInt(L, 1), LooseInt(L, 2) };
		Vec2<int> end{ LooseInt(L, 3), LooseInt(L, 4) };
		std::uint32_t colour = ColourArguments(L, 5);
		return WithTarget(L, [&](auto &target) {
			if (colour >> 24 == 255)
			{
				target.DrawLine(start, end, colour);
			}
			else
			{
				target.BlendLine(start, end, colour);
			}
		});
	}

	Rect RectArguments(lua_State *L)
	{
		return { LooseInt(L, 1), LooseInt(L, 2), LooseInt(L, 3), LooseInt(L, 4) };
	}

	// -- drawRect(x, y, w, h, r, g, b, a): opaque at alpha 255
	int DrawRect(lua_State *L)
	{
		Rect rect = RectArguments(L);
		std::uint32_t colour = ColourArguments(L, 5);
		return WithTarget(L, [&](auto &target) {
			if (colour >> 24 == 255)
			{
				target.DrawRect(rect, colour);
			}
			else
			{
				target.BlendRect(rect, colour);
			}
		});
	}

	// -- fillRect(x, y, w, h, r, g, b, a): opaque at alpha 255
	int FillRect(lua_State *L)
	{
		Rect rect = RectArguments(L);
		std::uint32_t colour = ColourArguments(L, 5);
		return WithTarget(L, [&](auto &target) {
			if (colour >> 24 == 255)
			{
				target.DrawFilledRect(rect, colour);
			}
			else
			{
				target.BlendFilledRect(rect, colour);
			}
		});
	}

	// The magnitude of a radius; that of -2^31 does not fit and is taken as 2^31 - 1.
	int Radius(lua_State *L, int index)
	{
		std::int64_t value = LooseInt(L, index);
		return int(std::min<std::int64_t>(value < 0 ? -value : value, 0x7FFFFFFF));
	}

	// -- drawCircle(x, y, rx, ry, r, g, b, a)
	int DrawCircle(lua_State *L)
	{
		Vec2<int> centre{ LooseInt(L, 1), LooseInt(L, 2) };
		Vec2<int> radii{ Radius(L, 3), Radius(L, 4) };
		std::uint32_t colour = ColourArguments(L, 5);
		return WithTarget(L, [&](auto &target) { target.BlendEllipse(centre, radii, colour); });
	}

	// -- fillCircle(x, y, rx, ry, r, g, b, a)
	int FillCircle(lua_State *L)
	{
		Vec2<int> centre{ LooseInt(L, 1), LooseInt(L, 2) };
		Vec2<int> radii{ Radius(L, 3), Radius(L, 4) };
		std::uint32_t colour = ColourArguments(L, 5);
		return WithTarget(L, [&](auto &target) { target.BlendFilledEllipse(centre, radii, colour); });
	}

	// -- getColors(colour) -> r, g, b, a
	int GetColors(lua_State *L)
	{
		auto colour = std::uint32_t(CheckInt(L, 1));
		lua_pushinteger(L, (colour >> 16) & 0xFF);
		lua_pushinteger(L, (colour >> 8) & 0xFF);
		lua_pushinteger(L, colour & 0xFF);
		lua_pushinteger(L, colour >> 24);
		return 4;
	}

	// -- getHexColor(r, g, b [, a]) -> colour; components are not clamped
	int GetHexColor(lua_State *L)
	{
		std::uint32_t r = std::uint32_t(LooseInt(L, 1));
		std::uint32_t g = std::uint32_t(LooseInt(L, 2));
		std::uint32_t b = std::uint32_t(LooseInt(L, 3));
		std::uint32_t a = lua_gettop(L) >= 4 ? std::uint32_t(LooseInt(L, 4)) & 0xFF : 0;
		lua_pushnumber(L, double(r * 65536u + g * 256u + b + a * 16777216u));
		return 1;
	}

	// -- setClipRect(x, y, w, h) -> the previous x, y, w, h
	int SetClipRect(lua_State *L)
	{
		int flags = Host().contextFlags;
		if (flags & ScriptContext::simulationGraphics)
		{
			luaL_error(L, "simulation graphics do not support clip rects");
		}
		if (!(flags & ScriptContext::interfaceGraphics))
		{
			luaL_error(L, "this functionality is restricted to graphics events");
		}
		std::int64_t x = OptInt(L, 1, 0);
		std::int64_t y = OptInt(L, 2, 0);
		std::int64_t w = OptInt(L, 3, Graphics::Width);
		std::int64_t h = OptInt(L, 4, Graphics::Height);
		// In 64 bits: the far corner of a rectangle given in ints need not fit in one.
		std::int64_t left = std::max<std::int64_t>(x, 0);
		std::int64_t top = std::max<std::int64_t>(y, 0);
		std::int64_t width = std::max<std::int64_t>(0, std::min<std::int64_t>(x + w, Graphics::Width) - left);
		std::int64_t height = std::max<std::int64_t>(0, std::min<std::int64_t>(y + h, Graphics::Height) - top);
		if (width == 0 || height == 0)
		{
			left = std::min<std::int64_t>(left, Graphics::Width);
			top = std::min<std::int64_t>(top, Graphics::Height);
		}
		Rect previous = Host().interfaceGraphics->SwapClipRect({ int(left), int(top), int(width), int(height) });
		lua_pushinteger(L, previous.x);
		lua_pushinteger(L, previous.y);
		lua_pushinteger(L, previous.w);
		lua_pushinteger(L, previous.h);
		return 4;
	}
}

void LuaScriptInterface::InitGraphicsTable()
{
	lua_State *L = luaState;
	lua_newtable(L);
	static const luaL_Reg functions[] = {
		{ "textSize", TextSize },
		{ "drawText", DrawText },
		{ "drawPixel", DrawPixel },
		{ "drawLine", DrawLine },
		{ "drawRect", DrawRect },
		{ "fillRect", FillRect },
		{ "drawCircle", DrawCircle },
		{ "fillCircle", FillCircle },
		{ "getColors", GetColors },
		{ "getHexColor", GetHexColor },
		{ "setClipRect", SetClipRect },
		{ nullptr, nullptr },
	};
	SetFunctions(L, functions);
	SetIntField(L, "WIDTH", Graphics::Width);
	SetIntField(L, "HEIGHT", Graphics::Height);
	PublishTable(L, { "graphics", "gfx" });
}
