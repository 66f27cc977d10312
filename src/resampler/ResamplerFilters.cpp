// The resampler's filter kernels and their table.
#include "resampler/Resampler.h"
#include <cmath>
#include <numbers>

namespace
{
	constexpr double pi = std::numbers::pi;
	// Windowed kernels below this magnitude count as 0, so that their far tails add no
	// contributors.
	constexpr double negligible = 0.0000125;

	// Near 0 the quotient tends to 0 / 0, so the series 1 - t^2/6 + t^4/120 takes over, with u as
	// t^2. Below |t| = 0.01 the next term is only about 2e-16.
	double Sinc(double x)
	{
		double t = x * pi;
		if (t > -double(0.01f) && t < double(0.01f))
		{
			double u = x * x * pi * pi;
			return 1.0 + u * (u / 120.0 - 1.0 / 6.0);
		}
		return std::sin(t) / t;
	}

	// Returns an exact 0, which is what MakeContributorList tests for when it drops contributors.
	float DropNegligible(double value)
	{
		return std::fabs(value) < negligible ? 0.0f : float(value);
	}

	// Half open, so that a source pixel exactly between two output pixels counts for one of them:
	// -0.5 gives 1 and 0.5 gives 0.
	float Box(float x)
	{
		return x >= -0.5f && x < 0.5f ? 1.0f : 0.0f;
	}

	float Tent(float x)
	{
		float a = std::fabs(x);
		return a < 1.0f ? 1.0f - a : 0.0f;
	}

	// The two pieces meet at a = 0.5, where both give 0.5.
	float Bell(float x)
	{
		float a = std::fabs(x);
		if (a < 0.5f)
		{
			return 0.75f - a * a;
		}
		if (a < 1.5f)
		{
			float t = a - 1.5f;
			return 0.5f * t * t;
		}
		return 0.0f;
	}

	// The two pieces meet at a = 1, where both give 1/6.
	float BSpline(float x)
	{
		float a = std::fabs(x);
		if (a < 1.0f)
		{
			return 0.5f * a * a * a - a * a + 2.0f / 3.0f;
		}
		if (a < 2.0f)
		{
			float t = 2.0f - a;
			return t * t * t / 6.0f;
		}
		return 0.0f;
	}

	// Two cubic pieces that meet at a = 1 with the value b / 6. At 0 the result is 1 - b / 3, so b
	// = 0 gives 1 there and 0 at the whole numbers, which keeps the source samples when the scale
	// is 1.
	float MitchellNetravali(float x, float b, float c)
	{
		float a = std::fabs(x);
		float a2 = a * a;
		float a3 = a2 * a;
		if (a < 1.0f)
		{
			return ((12.0f - 9.0f * b - 6.0f * c) * a3 + (-18.0f + 12.0f * b + 6.0f * c) * a2 + (6.0f - 2.0f * b)) / 6.0f;
		}
		if (a < 2.0f)
		{
			return ((-b - 6.0f * c) * a3 + (6.0f * b + 30.0f * c) * a2 + (-12.0f * b - 48.0f * c) * a + (8.0f * b + 24.0f * c)) / 6.0f;
		}
		return 0.0f;
	}

	float Mitchell(float x)
	{
		return MitchellNetravali(x, 1.0f / 3.0f, 1.0f / 3.0f);
	}

	float CatmullRom(float x)
	{
		return MitchellNetravali(x, 0.0f, 0.5f);
	}

	template<int lobes>
	float Lanczos(float x)
	{
		if (std::fabs(x) >= float(lobes))
		{
			return 0.0f;
		}
		return DropNegligible(Sinc(x) * Sinc(x / float(lobes)));
	}

	// The cosine window falls from about 1 at x = 0 to about 0.007 at 3, so little is cut off
	// there.
	float Blackman(float x)
	{
		if (std::fabs(x) >= 3.0f)
		{
			return 0.0f;
		}
		double window = 0.4265907108783722 + 0.49656063318252563 * std::cos(pi * x / 3.0) + 0.07684867084026337 * std::cos(2.0 * pi * x / 3.0);
		return DropNegligible(Sinc(x) * window);
	}

	// The sum over k of (z^k / k!)^2, that is I0(2z), until the newest squared term is
	// no more than 1e-16 of the sum.
	double BesselSum(double z)
	{
		double sum = 1.0;
		double term = 1.0;
		// Each term is made from the last by a factor z / k, which avoids computing factorials;
		// the terms shrink once k exceeds z, so the loop ends.
		for (int k = 1;; k++)
		{
			term *= z / k;
			double square = term * term;
			sum += square;
			if (square <= sum * 1e-16)
			{
				return sum;
			}
		}
	}

	// The window is 1 at x = 0 and falls to 1 / BesselSum(k) towards 3. The range check above the
	// root keeps ratio positive.
	float Kaiser(float x)
	{
		if (std::fabs(x) >= 3.0f)
		{
			return 0.0f;
		}
		constexpr double k = 2.061293840408325;
		double ratio = 1.0 - double(x) * double(x) / 9.0;
		double window = BesselSum(k * std::sqrt(ratio)) / BesselSum(k);
		return DropNegligible(Sinc(x) * window);
	}

	// The peak is about 0.798, not 1; MakeContributorList divides by the sum of the weights, so
	// kernels need no unit height.
	float Gaussian(float x)
	{
		if (std::fabs(x) >= 1.25f)
		{
			return 0.0f;
		}
		double d = x;
		double value = std::exp(-2.0 * d * d) * (0.3403701419917721 + 0.39619806271883223 * std::cos(0.8 * pi * d) + 0.06131636798166751 * std::cos(1.6 * pi * d));
		return DropNegligible(value);
	}

	// The template argument carries r in tenths. The pieces meet at a = 0.5 with the value 0.5 for
	// any r, and the outer one reaches 0 at 1.5.
	template<int tenths>
	float Quadratic(float x)
	{
		constexpr float r = float(tenths) / 10.0f;
		float a = std::fabs(x);
		if (a <= 0.5f)
		{
			return (r + 1.0f) / 2.0f - 2.0f * r * a * a;
		}
		if (a < 1.5f)
		{
			return r * a * a - (2.0f * r + 0.5f) * a + 0.75f * (r + 1.0f);
		}
		return 0.0f;
	}
}

std::span<const Resampler::Filter> Resampler::Filters()
{
	// Each support must match where its kernel becomes 0: a smaller one cuts off weights, a larger
	// one only widens the windows with zeros.
	static constexpr Filter filters[] = {
		{ "box", Box, 0.5f },
		{ "tent", Tent, 1.0f },
		{ "bell", Bell, 1.5f },
		{ "b-spline", BSpline, 2.0f },
		{ "mitchell", Mitchell, 2.0f },
		{ "lanczos3", Lanczos<3>, 3.0f },
		{ "blackman", Blackman, 3.0f },
		{ "lanczos4", Lanczos<4>, 4.0f },
		{ "lanczos6", Lanczos<6>, 6.0f },
		{ "lanczos12", Lanczos<12>, 12.0f },
		{ "kaiser", Kaiser, 3.0f },
		{ "gaussian", Gaussian, 1.25f },
		{ "catmullrom", CatmullRom, 2.0f },
		{ "quadratic_interp", Quadratic<10>, 1.5f },
		{ "quadratic_approx", Quadratic<5>, 1.5f },
		{ "quadratic_mix", Quadratic<8>, 1.5f },
	};
	return filters;
}
