// The settings page's two commands as a musician uses them: the current settings become the
// defaults new instances start from; reset puts the factory values back and switches them off.
#include "EditorFixture.h"

#include "host/PlugFrame.h"
#include "shell/PreferencesStore.h"
#include "widgets/DropDown2.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ondrel3::editortest {
namespace {

namespace fs = std::filesystem;

/** The editor at 200 %, with the user's preferences in a folder of the test's own. */
class SettingsActions : public EditorFixture
{
protected:
	void SetUp () override
	{
		config = fs::temp_directory_path () / ("ondrel3-settings-" + std::to_string (getpid ()));
		fs::create_directories (config);
		const char* previous = std::getenv ("XDG_CONFIG_HOME");
		saved = previous ? previous : "";
		hadConfig = previous != nullptr;
		setenv ("XDG_CONFIG_HOME", config.c_str (), 1);
		EditorFixture::SetUp ();
		plugFrame = Steinberg::owned (new host::PlugFrame (loop));
		editor->setFrame (plugFrame);
		ViewRect large (0, 0, 1200, 860);
		editor->onSize (&large);
	}
	void TearDown () override
	{
		editor->setFrame (nullptr);
		EditorFixture::TearDown ();
		if (hadConfig)
			setenv ("XDG_CONFIG_HOME", saved.c_str (), 1);
		else
			unsetenv ("XDG_CONFIG_HOME");
		fs::remove_all (config);
	}
	using ViewRect = Steinberg::ViewRect;

	Ondrel3Preferences::Values stored () const { return Ondrel3Preferences::PreferencesStore ().read (); }

	fs::path config;
	std::string saved;
	bool hadConfig {false};
	IPtr<host::PlugFrame> plugFrame;
};

TEST_F (SettingsActions, SavingStoresEverySettingWithTheSizeInEffect)
{
	automate (52, 0.3);
	automate (47, 1.);
	controller->getHiddenParameters ().setParamValue (0, 2. / 3.);
	ASSERT_TRUE (editor->setSettingsAsDefaut ());
	const auto values = stored ();
	EXPECT_EQ (values.active, 1.);
	EXPECT_EQ (values.knobSpeed, 0.3);
	EXPECT_EQ (values.alwaysRunSeq, 1.);
	EXPECT_EQ (values.timeFreeze, 1.);
	EXPECT_DOUBLE_EQ (values.size.value_or (-1.), 2. / 3.);
	EXPECT_EQ (values.frameWidth, 1200);
	EXPECT_EQ (values.frameHeight, 860);
	// Types as written: the frame as integers, the rest as numbers with a fraction.
	std::ifstream file (Ondrel3Preferences::PreferencesStore ().path ());
	const std::string json ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
	EXPECT_NE (json.find ("\"framewidth\": 1200"), std::string::npos) << json;
	EXPECT_NE (json.find ("\"knobspeed\": 0.3"), std::string::npos) << json;
	EXPECT_TRUE (handler->edits ().size () <= 3u); // saving automates nothing (only the set-up's edits)
}

TEST_F (SettingsActions, ResetPutsTheFactoryValuesBackAsWholeEditsAndSwitchesTheDefaultsOff)
{
	ASSERT_TRUE (editor->setSettingsAsDefaut ());
	for (auto [id, value] : {std::pair {47, 1.}, {48, 0.1}, {49, 0.9}, {50, 0.7}, {51, 1.}, {52, 0.2}, {53, 0.}})
		automate (Steinberg::Vst::ParamID (id), value);
	controller->getHiddenParameters ().setParamValue (1, 1.);
	handler->clear ();
	ASSERT_TRUE (editor->resetDefaultSettings ());
	const std::pair<int, double> factory[] = {{47, 0.}, {48, 0.5}, {49, 0.5}, {50, 0.}, {51, 0.}, {52, 1.}, {53, 1.}};
	for (auto [id, value] : factory)
		EXPECT_EQ (controller->getParamNormalized (Steinberg::Vst::ParamID (id)), value) << id;
	EXPECT_EQ (controller->getHiddenParameters ().getParamValue (0), 0.);
	EXPECT_EQ (controller->getHiddenParameters ().getParamValue (1), 0.);
	EXPECT_TRUE (balanced (handler->edits ()));
	const auto lines = edits ();
	EXPECT_NE (std::find (lines.begin (), lines.end (), "begin 52"), lines.end ()); // automatable: bracketed
	EXPECT_EQ (std::find (lines.begin (), lines.end (), "begin 51"), lines.end ()); // hidden: no gesture
	EXPECT_EQ (stored ().active, 0.);
	EXPECT_EQ (stored ().knobSpeed, 1.); // the other keys stay, ignored while "active" is 0
	editor->idle ();                     // the view size follows on the next tick
	EXPECT_EQ (frame ()->getZoom (), 1.);
	EXPECT_EQ (editor->getViewSizeSelector ()->getItemName (editor->getViewSizeSelector ()->getSelected ()), "100%");
}

TEST_F (SettingsActions, AnUnwritableFolderAnswersFalse)
{
	const fs::path blocker = config / "velmora";
	std::ofstream (blocker).put ('x'); // a file where the folder must go
	EXPECT_FALSE (editor->setSettingsAsDefaut ());
	EXPECT_FALSE (editor->resetDefaultSettings ());
}

} // namespace
} // namespace ondrel3::editortest
