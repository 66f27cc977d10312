#include "simulation/ParticleMath.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace
{
	// The float-range definition of FloatToInt that the fast form must match bit for bit.
	int ReferenceFloatToInt(float value, int fallback)
	{
		if (!(value > -2147483520.0f && value < 2147483520.0f))
		{
			return fallback;
		}
		return int(value);
	}

	TEST(ParticleMathTest, FloatToIntMatchesTheFloatRangeTestAtEveryEdge)
	{
		constexpr float infinity = std::numeric_limits<float>::infinity();
		const float values[] = {
			0.0f, -0.0f, 0.5f, -0.5f, 0.99999994f, -0.99999994f, 1.0f, -1.7f, 611.5f, 383.49997f,
			2147483392.0f, -2147483392.0f, 2147483520.0f, -2147483520.0f, 2147483648.0f, -2147483648.0f,
			4294967296.0f, -4294967296.0f, 1e30f, -1e30f, infinity, -infinity,
			std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
			std::nextafter(2147483520.0f, 0.0f), std::nextafter(-2147483520.0f, 0.0f),
		};
		for (float value : values)
		{
			for (int fallback : { 0, -1, 7 })
			{
				EXPECT_EQ(FloatToInt(value, fallback), ReferenceFloatToInt(value, fallback)) << value << " fallback " << fallback;
			}
		}
		// A sweep over a wide range of bit patterns, NaNs and infinities included.
		for (std::uint32_t bits = 0; bits < 0xFFFF0000U; bits += 0x0000FFF1U)
		{
			float value;
			std::memcpy(&value, &bits, sizeof(value));
			ASSERT_EQ(FloatToInt(value, -1), ReferenceFloatToInt(value, -1)) << "bits " << bits;
		}
	}

	std::uint32_t Bits(float value)
	{
		std::uint32_t bits;
		std::memcpy(&bits, &value, sizeof(bits));
		return bits;
	}

	// The fast form of the temperature clamp gives bit for bit what the general clamp gives,
	// -0 and the values just beyond both bounds included.
	TEST(ParticleMathTest, ClampTemperatureMatchesTheGeneralClampAtEveryEdge)
	{
		constexpr float infinity = std::numeric_limits<float>::infinity();
		const float values[] = {
			0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(),
			273.15f, -1.0f, MAX_TEMP, std::nextafter(MAX_TEMP, 0.0f), std::nextafter(MAX_TEMP, infinity), 1e30f,
			-1e30f, infinity, -infinity, std::numeric_limits<float>::quiet_NaN(),
			-std::numeric_limits<float>::quiet_NaN(),
		};
		for (float value : values)
		{
			EXPECT_EQ(Bits(ClampTemperature(value)), Bits(ClampFloat(value, MIN_TEMP, MAX_TEMP))) << value;
		}
		for (std::uint32_t bits = 0; bits < 0xFFFF0000U; bits += 0x0000FFF1U)
		{
			float value;
			std::memcpy(&value, &bits, sizeof(value));
			ASSERT_EQ(Bits(ClampTemperature(value)), Bits(ClampFloat(value, MIN_TEMP, MAX_TEMP))) << "bits " << bits;
		}
	}
}
