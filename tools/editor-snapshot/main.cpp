// ondrel3-editor-snapshot: draws the editor's panel offscreen into PNG files, as it looks while the
// plug-in plays. The bundle renders a few bars of the demo groove (with an optional saved state: a
// component state as hosts store it, or a .vstpreset file);
// an editor on a controller of this process is handed that state and the processor's display
// messages, then drawn at each requested zoom.
//
//   ondrel3-editor-snapshot [--plugin BUNDLE] [--state FILE] [--settings] [--bundle-snapshots] ZOOM=FILE ...
//   e.g. ondrel3-editor-snapshot 1=out/editor.png 2=out/editor@2x.png
// --bundle-snapshots adds the two images hosts show in their plug-in browsers, drawn into the bundle:
// Contents/Resources/Snapshots/<processor class ID>_snapshot.png (100 %) and _snapshot_2.0x.png (200 %).
#include "../render/DemoInput.h"

#include "editor/Ondrel3Editor.h"
#include "gui/cresourcedescription.h"
#include "gui/offscreen.h"
#include "host/BundleModule.h"
#include "host/ByteStream.h"
#include "host/ClassInfo.h"
#include "host/HostContext.h"
#include "host/PluginInstance.h"
#include "shell/Ondrel3Controller.h"
#include "shell/PresetFileReader.h"

#include "base/source/updatehandler.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace ondrel3;
using Steinberg::IPtr;
using Steinberg::owned;

constexpr int kRate = 44100;
constexpr double kTempo = 120.0;
constexpr int kBlock = 441; // 10 ms: one processor timer tick per block
constexpr int kSeconds = 4;

struct Shot
{
    double zoom;
    std::string path;
};

struct Options
{
    std::string bundle = ONDREL3_BUILD_BUNDLE;
    std::string state;
    bool settings = false; // draw with the settings page shown
    bool bundleSnapshots = false;
    std::vector<Shot> shots;
};

bool parse(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--settings" || argument == "--bundle-snapshots") {
            (argument == "--settings" ? options.settings : options.bundleSnapshots) = true;
            continue;
        }
        if ((argument == "--plugin" || argument == "--state") && i + 1 < argc) {
            (argument == "--plugin" ? options.bundle : options.state) = argv[++i];
            continue;
        }
        const auto equals = argument.find('=');
        char* end = nullptr;
        const double zoom = equals == std::string::npos ? 0.0 : std::strtod(argument.c_str(), &end);
        if (equals == std::string::npos || end != argument.c_str() + equals || !(zoom >= 0.5 && zoom <= 4.0) ||
            equals + 1 == argument.size()) {
            error = "expected --plugin BUNDLE, --state FILE or ZOOM=FILE (zoom 0.5 to 4), got \"" + argument + "\"";
            return false;
        }
        options.shots.push_back({zoom, argument.substr(equals + 1)});
    }
    if (options.shots.empty() && !options.bundleSnapshots)
        error = "usage: ondrel3-editor-snapshot [--plugin BUNDLE] [--state FILE] [--settings] [--bundle-snapshots] "
                "ZOOM=FILE ...";
    return error.empty();
}

// The bundle's snapshot images, named after the processor class the factory hands out.
bool addBundleSnapshots(Options& options, std::string& error)
{
    auto module = host::BundleModule::load(options.bundle, error);
    if (!module)
        return false;
    for (const auto& description : host::describeClasses(module->factory(), host::InfoLevel::Unicode3)) {
        if (description.category != kVstAudioEffectClass)
            continue;
        const std::filesystem::path folder = std::filesystem::path(options.bundle) / "Contents/Resources/Snapshots";
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        if (made) {
            error = "cannot create " + folder.string();
            return false;
        }
        const std::string stem = (folder / host::classIdText(description.classId)).string() + "_snapshot";
        options.shots.push_back({1.0, stem + ".png"});
        options.shots.push_back({2.0, stem + "_2.0x.png"});
        return true;
    }
    error = "the factory has no audio processor class";
    return false;
}

// Plays the demo through the bundle and keeps what the processor told its controller.
bool playDemo(const Options& options, std::vector<uint8_t>& componentState, host::MessageLog& messages,
              std::string& error)
{
    auto module = host::BundleModule::load(options.bundle, error);
    if (!module)
        return false;
    auto plugin = host::PluginInstance::create(*module, error);
    if (!plugin)
        return false;
    if (!options.state.empty()) {
        std::ifstream file(options.state, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Ondrel3Presets::PresetChunks preset;
        if (Ondrel3Presets::parsePreset(bytes.data(), bytes.size(), preset) == Ondrel3Presets::ReadResult::Ok)
            bytes = preset.component;
        if (bytes.empty() || plugin->setComponentState(bytes) != Steinberg::kResultOk) {
            error = "cannot load the state " + options.state;
            return false;
        }
    }
    if (plugin->start(kRate, kBlock) != Steinberg::kResultOk) {
        error = "the plug-in does not start";
        return false;
    }
    plugin->transport().setTempo(kTempo);
    plugin->transport().setPlaying(true);
    render::DemoInput demo(kRate, kTempo);
    std::vector<float> interleaved(2 * kBlock), left(kBlock), right(kBlock), outLeft(kBlock), outRight(kBlock);
    float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    const int blocks = kSeconds * kRate / kBlock;
    for (int block = 0; block < blocks; ++block) {
        // Near the end, ask for a full sequencer update (as an open editor does), so the page shows
        // the engine's lanes.
        if (block == blocks - 5)
            plugin->inputChanges().add(13, 1.0);
        const long long got = demo.read(interleaved.data(), kBlock);
        for (int i = 0; i < kBlock; ++i) {
            left[size_t(i)] = i < got ? interleaved[size_t(2 * i)] : 0.f;
            right[size_t(i)] = i < got ? interleaved[size_t(2 * i + 1)] : 0.f;
        }
        plugin->process(inputs, outputs, kBlock);
        plugin->advanceTime(10);
    }
    const auto state = plugin->componentState();
    if (!state) {
        error = "the plug-in gives no state";
        return false;
    }
    componentState = *state;
    messages = plugin->processorMessages();
    return true;
}

void forward(Steinberg::Vst::Ondrel3Controller& controller, const host::RecordedMessage& recorded)
{
    IPtr<Steinberg::Vst::IMessage> message = owned(new host::HostMessage());
    message->setMessageID(recorded.id.c_str());
    for (const auto& [name, value] : recorded.attributes)
        if (const auto* bytes = std::get_if<std::vector<uint8_t>>(&value))
            message->getAttributes()->setBinary(name.c_str(), bytes->data(), Steinberg::uint32(bytes->size()));
    controller.notify(message);
}

bool drawPanel(const Options& options, const std::vector<uint8_t>& componentState, const host::MessageLog& messages,
               std::string& error)
{
    VSTGUI::CResourceDescription::setResourceDirectory(options.bundle + "/Contents/Resources");
    IPtr<host::HostContext> context = owned(new host::HostContext(u"ondrel3-editor-snapshot", nullptr));
    IPtr<Steinberg::Vst::Ondrel3Controller> controller = owned(new Steinberg::Vst::Ondrel3Controller());
    controller->initialize(context);
    host::ByteStream stream(componentState);
    controller->setComponentState(&stream);
    IPtr<Steinberg::IPlugView> view = owned(controller->createView("editor"));
    auto* editor = dynamic_cast<Steinberg::Vst::Ondrel3Editor*>(view.get());
    if (!editor || !editor->openOffscreen()) {
        error = "the editor does not open";
        return false;
    }
    for (const auto& message : messages.all())
        forward(*controller, message);
    editor->idle();
    if (options.settings)
        editor->showSettings();
    bool written = true;
    for (const Shot& shot : options.shots) {
        editor->getFrame()->setZoom(shot.zoom);
        if (!VSTGUI::renderViewToPNG(editor->getFrame(), 1.0, shot.path)) {
            error = "cannot write " + shot.path;
            written = false;
            break;
        }
        std::printf("ondrel3-editor-snapshot: %s (%d%%)\n", shot.path.c_str(), int(shot.zoom * 100.0 + 0.5));
    }
    editor->close();
    controller->terminate();
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string error;
    std::vector<uint8_t> componentState;
    host::MessageLog messages;
    if (!parse(argc, argv, options, error) || (options.bundleSnapshots && !addBundleSnapshots(options, error)) ||
        !playDemo(options, componentState, messages, error)) {
        std::fprintf(stderr, "ondrel3-editor-snapshot: %s\n", error.c_str());
        return 2;
    }
    // The controller's parameter objects reach the editor through the module's update handler.
    auto* updateHandler = new Steinberg::UpdateHandler();
    const bool drawn = drawPanel(options, componentState, messages, error);
    updateHandler->release();
    if (!drawn) {
        std::fprintf(stderr, "ondrel3-editor-snapshot: %s\n", error.c_str());
        return 2;
    }
    return 0;
}
