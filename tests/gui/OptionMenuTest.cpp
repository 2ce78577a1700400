// The pop-up list: a left click on an entry chooses it and calls back once; a click outside
// closes the list without a choice and does not reach the views beneath.
#include "RecordingView.h"

#include "gui/cframe.h"
#include "gui/coptionmenu.h"

#include <gtest/gtest.h>

using namespace VSTGUI;
using ondrel3::guitest::EventLog;
using ondrel3::guitest::RecordingView;

namespace {

// The panel fills the whole frame, so any click that the list lets through leaves a trace in the
// log. The log comes before the frame because the panel refers to it until the frame is gone.
struct OptionMenuFixture : public ::testing::Test
{
	OptionMenuFixture () : frame (owned (new CFrame (CRect (0, 0, 300, 200), nullptr))), menu (owned (new COptionMenu))
	{
		frame->addView (new RecordingView (CRect (0, 0, 300, 200), log, "panel"));
		for (const char* title : {"/8", "/4", "/2", "x1"})
			menu->addEntry (title);
	}

	bool open (CPoint at)
	{
		// The callback reads from the menu it is handed, not from the fixture's pointer, so it
		// still works after a test has let go of that pointer.
		return menu->popup (frame, at, [this] (COptionMenu* chosen) {
			chosenIndices.push_back (chosen->getCurrentIndex ());
			chosenTitles.push_back (chosen->getCurrent ()->getTitle ());
		});
	}
	void click (double x, double y)
	{
		frame->platformOnMouseDown (CPoint (x, y), kLButton);
		frame->platformOnMouseUp (CPoint (x, y), kLButton);
	}

	EventLog log;
	SharedPointer<CFrame> frame;
	SharedPointer<COptionMenu> menu;
	std::vector<int32_t> chosenIndices;
	std::vector<std::string> chosenTitles;
};

TEST_F (OptionMenuFixture, ClickingAnEntryChoosesItAndClosesTheList)
{
	ASSERT_TRUE (open (CPoint (20, 30)));
	EXPECT_TRUE (menu->isPopupOpen ());
	EXPECT_EQ (menu->getCurrent (), nullptr);
	const CRect list = frame->getModalView ()->getViewSize ();
	EXPECT_EQ (list.getTopLeft (), CPoint (20, 30));
	// The offset from the top is 2 + 40 + 5 = 47: past the 2 at the edge and two rows of 20, then
	// 5 into the third row, which has index 2.
	click (list.left + 10, list.top + 2 + 2 * 20 + 5); // third row
	EXPECT_EQ (chosenIndices, (std::vector<int32_t> {2}));
	EXPECT_EQ (chosenTitles, (std::vector<std::string> {"/2"}));
	EXPECT_FALSE (menu->isPopupOpen ());
	EXPECT_EQ (frame->getModalView (), nullptr);
	// The panel lies under the clicked row, so an empty log means that neither the press nor the
	// release fell through.
	EXPECT_TRUE (log.actions ().empty ());
}

TEST_F (OptionMenuFixture, AClickOutsideClosesWithoutAChoiceAndIsSwallowed)
{
	ASSERT_TRUE (open (CPoint (20, 30)));
	click (250, 180);
	EXPECT_TRUE (chosenIndices.empty ());
	EXPECT_FALSE (menu->isPopupOpen ());
	EXPECT_TRUE (log.actions ().empty ());
	click (250, 180);
	// The same click as before now gives two entries, one for the press and one for the release.
	EXPECT_EQ (log.actions ().size (), 2u); // the panel sees clicks again
}

TEST_F (OptionMenuFixture, TheListStaysInsideTheFrame)
{
	// Only 10 units are left to the right and below this point, so the list has to open further
	// left and higher than asked.
	ASSERT_TRUE (open (CPoint (290, 190)));
	const CRect list = frame->getModalView ()->getViewSize ();
	EXPECT_LE (list.right, 300.);
	EXPECT_LE (list.bottom, 200.);
	EXPECT_GE (list.left, 0.);
	EXPECT_GE (list.top, 0.);
}

TEST_F (OptionMenuFixture, OpeningTwiceOrWithoutEntriesIsRefused)
{
	ASSERT_TRUE (open (CPoint (0, 0)));
	// The first list is still open, and a menu has at most one at a time.
	EXPECT_FALSE (open (CPoint (0, 0)));
	auto empty = owned (new COptionMenu);
	EXPECT_FALSE (empty->popup (frame, CPoint (0, 0)));
	EXPECT_FALSE (menu->popup (nullptr, CPoint (0, 0)));
}

TEST_F (OptionMenuFixture, TheMenuMayBeReleasedByItsCreatorWhileOpen)
{
	ASSERT_TRUE (open (CPoint (20, 30)));
	menu = nullptr; // the open list keeps it alive
	const CRect list = frame->getModalView ()->getViewSize ();
	// Five below the top is past the 2 at the edge and inside the first row, so "/8" is expected.
	click (list.left + 10, list.top + 5);
	EXPECT_EQ (chosenTitles, (std::vector<std::string> {"/8"}));
}

} // namespace
