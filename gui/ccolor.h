// Colours as red, green, blue, alpha with components 0 to 255.
#pragma once

#include <cstdint>

namespace VSTGUI {

// A plain value that starts as opaque white. Comparison covers all four components, so two colours
// with alpha 0 are still unequal when their red, green or blue differ.
struct CColor
{
	uint8_t red {255};
	uint8_t green {255};
	uint8_t blue {255};
	uint8_t alpha {255};

	constexpr CColor () = default;
	constexpr CColor (uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : red (r), green (g), blue (b), alpha (a) {}

	// Maps 0 to 255 onto 0 to 1, the range cairo expects.
	constexpr double normRed () const { return red / 255.; }
	constexpr double normGreen () const { return green / 255.; }
	constexpr double normBlue () const { return blue / 255.; }
	constexpr float getNormAlpha () const { return alpha / 255.f; }
	constexpr void setNormAlpha (float a)
	{
		// Converting a float outside the range of uint8_t is undefined, so the clamp must come
		// first.
		a = a < 0.f ? 0.f : (a > 1.f ? 1.f : a);
		// Adding a half rounds to nearest: 0.5 becomes 128, and 1 becomes 255.5, cut to 255.
		alpha = static_cast<uint8_t> (a * 255.f + 0.5f);
	}

	constexpr bool operator== (const CColor& c) const
	{
		return red == c.red && green == c.green && blue == c.blue && alpha == c.alpha;
	}
	constexpr bool operator!= (const CColor& c) const { return !(*this == c); }
};

// This is white with alpha 0, so it does not equal CColor (0, 0, 0, 0).
inline constexpr CColor kTransparentCColor {255, 255, 255, 0};
inline constexpr CColor kBlackCColor {0, 0, 0, 255};
inline constexpr CColor kWhiteCColor {255, 255, 255, 255};
inline constexpr CColor kGreyCColor {127, 127, 127, 255};
inline constexpr CColor kRedCColor {255, 0, 0, 255};
inline constexpr CColor kGreenCColor {0, 255, 0, 255};
inline constexpr CColor kBlueCColor {0, 0, 255, 255};

} // namespace VSTGUI
