// A view that writes every mouse event it receives into a shared log, for dispatch tests.
#pragma once

#include "gui/cviewcontainer.h"

#include <string>
#include <vector>

namespace ondrel3::guitest {

// The views of a test share one log, so the order of the entries is the order of delivery across
// views. Tests compare the strings exactly, which makes their format part of the contract.
struct EventLog
{
	std::vector<std::string> entries;
	// Writes entries such as "top down 60,10". The casts cut fractions off towards zero, so 102.5
	// is logged as 102.
	void add (const std::string& name, const char* event, const VSTGUI::CPoint& where)
	{
		entries.push_back (name + " " + event + " " + std::to_string (int (where.x)) + "," +
		                   std::to_string (int (where.y)));
	}
	void add (const std::string& name, const char* event) { entries.push_back (name + " " + event); }
	/** The entries without the entered and exited ones. */
	std::vector<std::string> actions () const
	{
		std::vector<std::string> result;
		// The search covers the whole entry, name included, so a view whose name contains "
		// entered" or " exited" would vanish from the result.
		for (const auto& entry : entries)
			if (entry.find (" entered") == std::string::npos && entry.find (" exited") == std::string::npos)
				result.push_back (entry);
		return result;
	}
};

class RecordingView : public VSTGUI::CView
{
public:
	// The log is kept by reference and must outlive the view. Only the answer to a press can be
	// chosen, which is how a test builds a view that declines one.
	RecordingView (const VSTGUI::CRect& size, EventLog& log, std::string name,
	               VSTGUI::CMouseEventResult downResult = VSTGUI::kMouseEventHandled)
	: CView (size),
	  log (log),
	  name (std::move (name)),
	  downResult (downResult)
	{}

	VSTGUI::CMouseEventResult onMouseDown (VSTGUI::CPoint& where, const VSTGUI::CButtonState& buttons) override
	{
		// The entry has to be added first, because the suffixes are appended to the last one.
		// Their order is fixed: a right double click with shift ends in " double shift right".
		log.add (name, "down", where);
		if (buttons.isDoubleClick ())
			log.entries.back () += " double";
		if (buttons & VSTGUI::kShift)
			log.entries.back () += " shift";
		if (buttons.isRightButton ())
			log.entries.back () += " right";
		return downResult;
	}
	VSTGUI::CMouseEventResult onMouseUp (VSTGUI::CPoint& where, const VSTGUI::CButtonState&) override
	{
		log.add (name, "up", where);
		return VSTGUI::kMouseEventHandled;
	}
	VSTGUI::CMouseEventResult onMouseMoved (VSTGUI::CPoint& where, const VSTGUI::CButtonState&) override
	{
		log.add (name, "moved", where);
		return VSTGUI::kMouseEventHandled;
	}
	// Logged without a position, so tests of crossings need not state where the pointer was.
	VSTGUI::CMouseEventResult onMouseEntered (VSTGUI::CPoint&, const VSTGUI::CButtonState&) override
	{
		log.add (name, "entered");
		return VSTGUI::kMouseEventHandled;
	}
	VSTGUI::CMouseEventResult onMouseExited (VSTGUI::CPoint&, const VSTGUI::CButtonState&) override
	{
		log.add (name, "exited");
		return VSTGUI::kMouseEventHandled;
	}
	bool onWheel (const VSTGUI::CPoint& where, const VSTGUI::CMouseWheelAxis&, const float& distance,
	              const VSTGUI::CButtonState&) override
	{
		// Only the sign of the distance is recorded, and zero counts as "wheel-".
		log.add (name, distance > 0 ? "wheel+" : "wheel-", where);
		return true;
	}

private:
	EventLog& log;
	std::string name;
	VSTGUI::CMouseEventResult downResult;
};

/** A container that logs entering and leaving, and otherwise behaves as a plain container. */
class RecordingContainer : public VSTGUI::CViewContainer
{
public:
	RecordingContainer (const VSTGUI::CRect& size, EventLog& log, std::string name)
	: CViewContainer (size),
	  log (log),
	  name (std::move (name))
	{}
	// Moves and presses are left to the base class and not logged, so in a nested set-up those
	// entries come from the recording children alone.
	VSTGUI::CMouseEventResult onMouseEntered (VSTGUI::CPoint&, const VSTGUI::CButtonState&) override
	{
		log.add (name, "entered");
		return VSTGUI::kMouseEventHandled;
	}
	VSTGUI::CMouseEventResult onMouseExited (VSTGUI::CPoint&, const VSTGUI::CButtonState&) override
	{
		log.add (name, "exited");
		return VSTGUI::kMouseEventHandled;
	}

private:
	EventLog& log;
	std::string name;
};

} // namespace ondrel3::guitest
