// A pop-up list of entries drawn inside the editor window. Choosing an entry makes it current
// and calls the popup's callback; a press outside the list closes it without a choice.
#pragma once

#include "gui/ccontrol.h"
#include "gui/cfontdesc.h"

#include <functional>
#include <string>
#include <vector>

namespace VSTGUI {

class CFrame;

class CMenuItem : public CBaseObject
{
public:
	enum Flags
	{
		kNoFlags = 0,
		kDisabled = 1 << 0,
		kTitle = 1 << 1,
		kChecked = 1 << 2,
		kSeparator = 1 << 3,
	};

	explicit CMenuItem (const std::string& title, int32_t flags = kNoFlags) : title (title), flags (flags) {}

	const std::string& getTitle () const { return title; }
	void setTitle (const std::string& newTitle) { title = newTitle; }
	bool isEnabled () const { return !(flags & (kDisabled | kTitle | kSeparator)); }
	bool isChecked () const { return flags & kChecked; }
	bool isSeparator () const { return flags & kSeparator; }
	void setChecked (bool state) { flags = state ? (flags | kChecked) : (flags & ~kChecked); }

private:
	std::string title;
	int32_t flags;
};

class COptionMenu : public CControl
{
public:
	using Callback = std::function<void (COptionMenu* menu)>;

	COptionMenu (const CRect& size = CRect (0, 0, 0, 0), IControlListener* listener = nullptr, int32_t tag = -1);

	/** Appends at index −1, else inserts before index. */
	CMenuItem* addEntry (UTF8StringPtr title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
	CMenuItem* addSeparator () { return addEntry ("", -1, CMenuItem::kSeparator); }
	bool removeAllEntry ();
	int32_t getNbEntries () const { return static_cast<int32_t> (entries.size ()); }
	CMenuItem* getEntry (int32_t index) const;
	/** The chosen entry; none before a choice. */
	CMenuItem* getCurrent () const { return getEntry (currentIndex); }
	int32_t getCurrentIndex () const { return currentIndex; }
	bool setCurrent (int32_t index);

	/** Opens the list with its top-left corner at frameLocation (moved inside the frame when it
	    would stick out). Answers false without a frame, without entries or while already open. */
	bool popup (CFrame* frame, const CPoint& frameLocation, const Callback& callback = {});
	bool isPopupOpen () const { return popupOpen; }

	void setFont (CFontDesc* newFont)
	{
		if (newFont)
			font = newFont;
	}
	CFontDesc* getFont () const { return font; }

private:
	friend class OptionMenuPopup;
	void choose (int32_t index, const Callback& callback);

	std::vector<SharedPointer<CMenuItem>> entries;
	int32_t currentIndex {-1};
	SharedPointer<CFontDesc> font;
	bool popupOpen {false};
};

} // namespace VSTGUI
