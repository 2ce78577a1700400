// Mouse button and modifier state of one mouse event, with the bit values VSTGUI uses.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum CButton : int32_t
{
	kLButton = 1 << 1,
	kMButton = 1 << 2,
	kRButton = 1 << 3,
	kShift = 1 << 4,
	kControl = 1 << 5, // also the "Command" key of the editor on Linux
	kAlt = 1 << 6,
	kApple = 1 << 7, // the Super key on Linux
	kButton4 = 1 << 8,
	kButton5 = 1 << 9,
	kDoubleClick = 1 << 10,
	kMouseWheelInverted = 1 << 11,
};

class CButtonState
{
public:
	constexpr CButtonState (int32_t state = 0) : state (state) {}

	constexpr int32_t getButtonState () const { return state & (kLButton | kMButton | kRButton | kButton4 | kButton5); }
	constexpr int32_t getModifierState () const { return state & (kShift | kControl | kAlt | kApple); }

	constexpr bool isLeftButton () const { return getButtonState () == kLButton; }
	constexpr bool isRightButton () const { return getButtonState () == kRButton; }
	constexpr bool isDoubleClick () const { return (state & kDoubleClick) != 0; }

	constexpr int32_t operator() () const { return state; }
	constexpr int32_t operator& (int32_t mask) const { return state & mask; }
	constexpr CButtonState& operator|= (int32_t bits)
	{
		state |= bits;
		return *this;
	}
	constexpr bool operator== (const CButtonState& other) const { return state == other.state; }
	constexpr bool operator!= (const CButtonState& other) const { return state != other.state; }

private:
	int32_t state;
};

enum CMouseEventResult
{
	kMouseEventNotImplemented = 0,
	kMouseEventHandled,
	kMouseEventNotHandled,
	kMouseDownEventHandledButDontNeedMovedOrUpEvents,
	kMouseMoveEventHandledButDontNeedMoreEvents,
};

enum CMouseWheelAxis
{
	kMouseWheelAxisX = 0,
	kMouseWheelAxisY,
};

} // namespace VSTGUI
