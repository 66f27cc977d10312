/*
 * Converts colours both ways by working on fractions of 1 and truncating back to integers. One
 * direction picks a sixth of the hue circle and then adds grey; the other finds the smallest
 * channel to know which part of the circle it is in.
 */
#include "common/HSV.h"
#include <cmath>

namespace
{
	constexpr float oneSixtieth = 0.016666668f;
	constexpr float oneOver255 = 0.003921569f;
}

void HSVToRGB(int hue, int saturation, int value, int &red, int &green, int &blue)
{
	float h = float(hue) * oneSixtieth;
	float s = float(saturation) * oneOver255;
	float v = float(value) * oneOver255;
	float c = s * v;
	// The middle channel rises and falls across sextants: hue 90 gives h = 1.5 and x = c / 2.
	float x = (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f)) * c;
	int ci = int(c * 255.0f);
	int xi = int(x * 255.0f);
	if (h < 1.0f)
	{
		red = ci, green = xi, blue = 0;
	}
	else if (h < 2.0f)
	{
		red = xi, green = ci, blue = 0;
	}
	else if (h < 3.0f)
	{
		red = 0, green = ci, blue = xi;
	}
	else if (h < 4.0f)
	{
		red = 0, green = xi, blue = ci;
	}
	else if (h < 5.0f)
	{
		red = xi, green = 0, blue = ci;
	}
	else if (h < 6.0f)
	{
		red = ci, green = 0, blue = xi;
	}
	int m = int((v - c) * 255.0f);
	red += m;
	green += m;
	blue += m;
}

void RGBToHSV(int red, int green, int blue, int &hue, int &saturation, int &value)
{
	float r = float(red) * oneOver255;
	float g = float(green) * oneOver255;
	float b = float(blue) * oneOver255;
	float min = std::fmin(r, std::fmin(g, b));
	float max = std::fmax(r, std::fmax(g, b));
	// Greys leave here, which keeps the divisions below from dividing by zero, black included.
	if (min == max)
	{
		hue = 0;
		saturation = 0;
		value = int(max * 255.0f);
		return;
	}
	float d;
	float k;
	if (r == min)
	{
		d = g - b;
		k = 3.0f;
	}
	else if (b == min)
	{
		d = r - g;
		k = 1.0f;
	}
	else
	{
		d = b - r;
		k = 5.0f;
	}
	// Pure green has red as minimum, so d = 1 and k = 3, giving (3 - 1) * 60 = 120.
	hue = int((k - d / (max - min)) * 60.0f);
	saturation = int((max - min) / max * 255.0f);
	value = int(max * 255.0f);
}
