// The sequencer page in the header, and what the processor's sequencer updates move on the panel.
#include "editor/Ondrel3Editor.h"

#include "widgets/ZarirAdozov.h"

#include <cmath>

namespace Steinberg {
namespace Vst {

using namespace VSTGUI;

namespace {
constexpr ParamID kSelectedTrackId = 11;
constexpr ParamID kFollowId = 51;
} // namespace

void Ondrel3Editor::createSequencerView()
{
    sequencerContainer = new CViewContainer(CRect(0, 0, 600, 132));
    sequencerContainer->setBackgroundColor(CColor(255, 255, 255, 0));
    sequencerContainer->setTransparency(true);
    sequencerContainer->setViewSize(CRect(0, 40, 600, 172), false);
}

int32 Ondrel3Editor::selectedTrack() const
{
    const double value = wrapper.getParameter(kSelectedTrackId);
    const auto track = static_cast<int32>(4.0 * value);
    return track >= 0 && track < ParamSequencerData::kTrackCount ? track : 0;
}

void Ondrel3Editor::updateStepSequencer(const ParamSequencerData& data)
{
    if (!editorOpen)
        return;
    const StepTrackData& track = data.tracks[selectedTrack()];
    if (data.updateKind == ParamSequencerData::kStepTick)
        processStep(track.currentStep);
}

void Ondrel3Editor::processStep(int32 step)
{
    // -1 means no step has started yet: the chaser rests on its last frame.
    if (step < -1 || step >= StepTrackData::kNbStep)
        return;
    if (stepChaser)
        stepChaser->setStep(step);
}

void Ondrel3Editor::setParamSeq(CControl* control)
{
    if (!control || wrapper.getParameter(kFollowId) < 0.5)
        return;
    double value = wrapper.getParameter(kSelectedTrackId);
    const int32 tag = control->getTag();
    if (tag >= 0 && tag < kNumKnobs)
        value = tag / 4.0;
    wrapper.automate(kSelectedTrackId, value);
}

void Ondrel3Editor::onStepEdited(int32 /*step*/, double /*value*/) {}

} // namespace Vst
} // namespace Steinberg
