// The settings page's view size and preset files dropped from a file manager, through the built
// bundle in a host window under a real X server.
#include "HostWindowFixture.h"

#include "host/AudioBlock.h"
#include "host/ByteStream.h"
#include "shell/Ondrel3Ids.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using ondrel3::editorwindow::HostWindowFixture;
using ondrel3::guitest::XdndDragSource;
using namespace ondrel3::host;
using Steinberg::IPtr;
namespace fs = std::filesystem;

// Works the editor in a real X window in two ways: clicks on the settings page's size selector,
// and drags of file lists onto the panel. HostWindowEditor takes the window's size from the X
// server and the remembered size from the controller's state, so a test can compare what is seen,
// requested and saved. PresetDrop adds a temporary folder, fills it with good and bad files, and
// turns their paths into the URI list a drop carries. The outcome is read back from the
// controller's parameters and the processor's state. Files are made before each drop test opens
// the editor.
class HostWindowEditor : public HostWindowFixture
{
protected:
	std::pair<uint16_t, uint16_t> windowSize ()
	{
		uint16_t width = 0, height = 0;
		x.geometry (editorWindow (), width, height);
		return {width, height};
	}

	/** Width and height in the controller's saved state. */
	std::pair<int32_t, int32_t> savedEditorSize ()
	{
		const auto state = plugin->controllerState ();
		int32_t width = 0, height = 0;
		// The two sizes sit at bytes 8 and 12, so 16 bytes are the least that can be read. A
		// missing or shorter state gives {0, 0}, which matches no size expected here.
		if (state && state->size () >= 16)
		{
			std::memcpy (&width, state->data () + 8, 4);
			std::memcpy (&height, state->data () + 12, 4);
		}
		return {width, height};
	}

	/** Opens the settings page and chooses a row of the view-size selector (1 "100%" ... 4 "75%"). */
	void chooseViewSize (int row)
	{
		click (579, 19);
		click (440, 120);
		// Rows are 24 pixels apart and the 12 aims at the middle of one: row 3 is clicked at y =
		// 108 + 72 + 12 = 192.
		click (440, int16_t (108 + 24 * row + 12));
	}
};

TEST_F (HostWindowEditor, ChoosingTwoHundredPercentResizesOnceAndIsRemembered)
{
	ASSERT_TRUE (openEditor ());
	EXPECT_EQ (windowSize (), (std::pair<uint16_t, uint16_t> {600, 430}));
	chooseViewSize (3);
	// The new size shows only once the X events have gone round, so this polls instead of reading
	// it straight away.
	ASSERT_TRUE (pumpUntil ([&] { return windowSize ().first == 1200; }));
	EXPECT_EQ (windowSize ().second, 860);
	const auto& requests = plugin->plugFrame ().resizeRequests ();
	// One choice must make exactly one request; the host's answer to it must not set off another.
	ASSERT_EQ (requests.size (), 1u);
	EXPECT_EQ (requests[0].getWidth (), 1200);
	EXPECT_EQ (requests[0].getHeight (), 860);
	EXPECT_EQ (savedEditorSize (), (std::pair<int32_t, int32_t> {1200, 860}));
	// The plug-in instance stays alive across the close, so the size has to come back from what it
	// remembered.
	closeEditor ();
	ASSERT_TRUE (openEditor ());
	EXPECT_TRUE (pumpUntil ([&] { return windowSize ().first == 1200; }));
	EXPECT_EQ (windowSize ().second, 860);
}

TEST_F (HostWindowEditor, AHostThatRefusesKeepsTheEditorAtItsSize)
{
	plugin->plugFrame ().setAcceptsResize (false);
	ASSERT_TRUE (openEditor ());
	chooseViewSize (3);
	// No change is expected, so there is no condition to wait for; a fixed spell of pumping gives
	// a wrong resize time to show.
	pump (300);
	// The request count proves that the clicks reached the selector, so the unchanged size below
	// comes from the refusal.
	EXPECT_EQ (plugin->plugFrame ().resizeRequests ().size (), 1u);
	EXPECT_EQ (windowSize (), (std::pair<uint16_t, uint16_t> {600, 430}));
	EXPECT_EQ (savedEditorSize (), (std::pair<int32_t, int32_t> {600, 430}));
}

/** A folder of preset files, with a name of spaces and accents as file managers see. */
class PresetDrop : public HostWindowEditor
{
protected:
	void SetUp () override
	{
		HostWindowEditor::SetUp ();
		// A skip or fatal failure in the base SetUp only returns from that function, so it has to
		// be checked again here.
		if (IsSkipped () || HasFatalFailure ())
			return;
		// The process id keeps test runs going on at the same time out of each other's folder.
		folder = fs::temp_directory_path () / ("ondrel3 prés drop " + std::to_string (getpid ()));
		fs::create_directories (folder);
	}
	void TearDown () override
	{
		HostWindowEditor::TearDown ();
		std::error_code ignored;
		// The error_code overload reports a failed removal without throwing out of TearDown.
		fs::remove_all (folder, ignored);
	}

	/** A preset written by the renderer after a render with these settings. */
	fs::path renderedPreset (const std::string& name, const std::vector<std::string>& settings)
	{
		const fs::path preset = folder / name;
		// Single quotes keep names with spaces whole in the shell, so no name or setting may
		// itself contain one.
		std::string command = std::string ("'") + ONDREL3_RENDER_TOOL + "' --demo --rate 8000 --out '" +
		                      (folder / (name + ".wav")).string () + "' --save-preset '" + preset.string () + "'";
		for (const auto& setting : settings)
			command += " --set '" + setting + "'";
		// ASSERT macros need a void function, so a failed render is recorded here and the path is
		// still returned.
		EXPECT_EQ (std::system ((command + " >/dev/null 2>&1").c_str ()), 0) << command;
		return preset;
	}

	static std::string uriOf (const fs::path& path)
	{
		std::string uri = "file://";
		// Bytes outside the plain set become %XX: a space gives %20, and é in UTF-8 gives %C3%A9.
		// The unsigned type matters, because isalnum is undefined for negative values and %02X
		// would print a sign-extended one with too many digits.
		for (unsigned char c : path.string ())
		{
			if (std::isalnum (c) || c == '/' || c == '.' || c == '-' || c == '_')
				uri += char (c);
			else
			{
				char escaped[4];
				std::snprintf (escaped, sizeof (escaped), "%%%02X", c);
				uri += escaped;
			}
		}
		return uri;
	}

	int dropAt (const std::string& list)
	{
		XdndDragSource source (x, editorWindow ());
		// An editor that does not accept the hover gives -1, so it cannot be mistaken for the 0 of
		// a file refused after the drop.
		if (source.hover (plugin->runLoop (), 300, 300) != 1)
			return -1;
		return source.drop (plugin->runLoop (), list);
	}

	std::vector<uint8_t> write (const std::string& name, const std::vector<uint8_t>& bytes)
	{
		// The unnamed stream closes at the end of this statement, so the file is complete before
		// anything reads it.
		std::ofstream (folder / name, std::ios::binary)
		    .write (reinterpret_cast<const char*> (bytes.data ()), std::streamsize (bytes.size ()));
		return bytes;
	}

	static std::vector<uint8_t> readFile (const fs::path& path)
	{
		std::ifstream file (path, std::ios::binary);
		return std::vector<uint8_t> ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char> ());
	}

	/** A preset of the given class holding only the chunks given. */
	static std::vector<uint8_t> presetBytes (const Steinberg::FUID& classId, const std::vector<uint8_t>* component,
	                                         const std::vector<uint8_t>* controller)
	{
		IPtr<Steinberg::MemoryStream> stream = Steinberg::owned (new Steinberg::MemoryStream ());
		Steinberg::Vst::PresetFile preset (stream);
		// The header carries the class ID, so the ID is set before the header is written. The
		// chunk list goes last, since it records where the chunks before it were placed.
		preset.setClassID (classId);
		preset.writeHeader ();
		if (component)
			preset.writeChunk (component->data (), Steinberg::int32 (component->size ()),
			                   Steinberg::Vst::kComponentState);
		if (controller)
			preset.writeChunk (controller->data (), Steinberg::int32 (controller->size ()),
			                   Steinberg::Vst::kControllerState);
		preset.writeChunkList ();
		const auto* data = reinterpret_cast<const uint8_t*> (stream->getData ());
		// The bytes are copied because the stream frees its memory when this method returns.
		return std::vector<uint8_t> (data, data + stream->getSize ());
	}

	/** Renders one block of a ramp through an instance and answers its left output. */
	static std::vector<double> renderThrough (PluginInstance& instance)
	{
		AudioBlock<double> in (2, 512), out (2, 512);
		// The ramp repeats every 64 samples, which divides 512, so the same block fed 40 times
		// makes one unbroken pattern.
		for (int i = 0; i < 512; ++i)
			in.channel (0)[i] = in.channel (1)[i] = (i % 64) / 64.;
		std::vector<double> result;
		for (int block = 0; block < 40; ++block)
		{
			instance.process (in.channels (), out.channels (), 512);
			result.insert (result.end (), out.channel (0), out.channel (0) + 512);
		}
		return result;
	}

	fs::path folder;
};

TEST_F (PresetDrop, ARenderersPresetLoadsIntoControllerAndProcessorAndSoundsTheSame)
{
	const fs::path preset = renderedPreset ("dark dub é.vstpreset", {"Time=0.3", "Feedback=0.7", "Filter=0.2"});
	ASSERT_TRUE (fs::exists (preset));
	ASSERT_EQ (plugin->start (44100, 512, Steinberg::Vst::kSample64), Steinberg::kResultOk);
	ASSERT_TRUE (openEditor ());
	// Opening the editor may call the handler too; clearing it here leaves the drop's own calls to
	// be checked.
	plugin->componentHandler ().clear ();
	EXPECT_EQ (dropAt (uriOf (preset) + "\r\n"), 1);
	EXPECT_NEAR (plugin->controller ()->getParamNormalized (2), 0.3, 1e-12);
	EXPECT_NEAR (plugin->controller ()->getParamNormalized (3), 0.7, 1e-12);
	const auto& restarts = plugin->componentHandler ().restarts ();
	ASSERT_FALSE (restarts.empty ());
	EXPECT_TRUE (restarts.back () & Steinberg::Vst::kParamValuesChanged);

	// The processor plays what a fresh instance given the same preset's state plays.
	std::string error;
	auto fresh = PluginInstance::create (*module, error);
	ASSERT_TRUE (fresh) << error;
	ASSERT_EQ (fresh->start (44100, 512, Steinberg::Vst::kSample64), Steinberg::kResultOk);
	// The state is read before either instance renders, so both start from the same settings and
	// can be compared sample for sample.
	ASSERT_EQ (fresh->setComponentState (plugin->componentState ().value ()), Steinberg::kResultOk);
	EXPECT_EQ (renderThrough (*plugin), renderThrough (*fresh));
	const auto state = plugin->componentState ().value ();
	double time = -1.;
	// Slots are 8 bytes after a 12-byte head, so slot 2 starts at byte 28.
	std::memcpy (&time, state.data () + 12 + 2 * 8, 8); // version, slot count, then the slots
	EXPECT_NEAR (time, 0.3, 1e-12);
}

TEST_F (PresetDrop, TwoFilesLoadInOrderAndTheSecondWins)
{
	const fs::path first = renderedPreset ("first.vstpreset", {"Time=0.1"});
	const fs::path second = renderedPreset ("second.vstpreset", {"Time=0.9"});
	ASSERT_TRUE (openEditor ());
	EXPECT_EQ (dropAt (uriOf (first) + "\r\n" + uriOf (second) + "\r\n"), 1);
	EXPECT_NEAR (plugin->controller ()->getParamNormalized (2), 0.9, 1e-12);
}

TEST_F (PresetDrop, WhatIsNoPresetOfOursChangesNothingAndHangsNothing)
{
	const fs::path good = renderedPreset ("good.vstpreset", {"Time=0.8"});
	const auto goodBytes = readFile (good);
	// The stream reads goodBytes in place, so the vector has to outlive the reader.
	Steinberg::Vst::PresetFile reader (Steinberg::owned (
	    new Steinberg::MemoryStream (const_cast<uint8_t*> (goodBytes.data ()), Steinberg::TSize (goodBytes.size ()))));
	ASSERT_TRUE (reader.readChunkList ());
	const auto* entry = reader.getEntry (Steinberg::Vst::kComponentState);
	ASSERT_NE (entry, nullptr);
	const std::vector<uint8_t> component (goodBytes.begin () + entry->offset,
	                                      goodBytes.begin () + entry->offset + entry->size);
	write ("truncated.vstpreset",
	       std::vector<uint8_t> (goodBytes.begin (), goodBytes.begin () + std::ptrdiff_t (goodBytes.size () / 2)));
	// The component state inside is a real one, so the foreign class ID is what must get this file
	// refused.
	write ("other plug-in.vstpreset", presetBytes (Steinberg::FUID (1, 2, 3, 4), &component, nullptr));
	const std::vector<uint8_t> controllerChunk (24, 0);
	write ("controller only.vstpreset", presetBytes (Ondrel3Ids::kProcessorUID, nullptr, &controllerChunk));
	write ("garbage.vstpreset", std::vector<uint8_t> (100, 0x41));
	// One byte more than 1 MiB, just past the limit.
	write ("huge.vstpreset", std::vector<uint8_t> ((1 << 20) + 1, 0));
	fs::create_directories (folder / "a folder.vstpreset");
	// Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
	// the test here.
	ASSERT_EQ (mkfifo ((folder / "fifo.vstpreset").c_str (), 0600), 0);

	ASSERT_TRUE (openEditor ());
	const auto before = plugin->componentState ().value ();
	const double timeBefore = plugin->controller ()->getParamNormalized (2);
	struct BadDrop
	{
		const char* what;
		std::string list;
	};
	const BadDrop drops[] = {
	    {"a web address", "https://example.com/preset.vstpreset\r\n"},
	    {"a missing file", uriOf (folder / "missing.vstpreset") + "\r\n"},
	    {"a folder", uriOf (folder / "a folder.vstpreset") + "\r\n"},
	    {"a FIFO", uriOf (folder / "fifo.vstpreset") + "\r\n"},
	    {"a truncated preset", uriOf (folder / "truncated.vstpreset") + "\r\n"},
	    {"another plug-in's preset", uriOf (folder / "other plug-in.vstpreset") + "\r\n"},
	    {"no component state", uriOf (folder / "controller only.vstpreset") + "\r\n"},
	    {"not a preset", uriOf (folder / "garbage.vstpreset") + "\r\n"},
	    {"over 1 MiB", uriOf (folder / "huge.vstpreset") + "\r\n"},
	};
	// The drops share one editor and one snapshot, so a change let through by one case also fails
	// the cases after it.
	for (const auto& drop : drops)
	{
		EXPECT_EQ (dropAt (drop.list), 0) << drop.what;
		EXPECT_EQ (plugin->componentState ().value (), before) << drop.what;
		EXPECT_EQ (plugin->controller ()->getParamNormalized (2), timeBefore) << drop.what;
	}
}

} // namespace
