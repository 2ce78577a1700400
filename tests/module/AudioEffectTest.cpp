/*
 * Checks what a plug-in inherits from AudioEffect: keeping the process setup, accepting speaker
 * arrangements, finding buses and answering interface queries. PlainEffect only adds buses in its
 * constructor and overrides nothing, so the results come from the base class. Each test holds a
 * fresh effect through owned(), which takes over the reference that new created.
 */
#include "sdk/audioeffect.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class PlainEffect : public AudioEffect
{
public:
    PlainEffect()
    {
        addAudioInput(STR16("In"), SpeakerArr::kStereo);
        addAudioOutput(STR16("Out"), SpeakerArr::kStereo);
        addEventInput(STR16("Events"), 4);
    }
    // Exposes the stored setup, so a test can see whether a refused call changed it.
    const ProcessSetup& setup() const { return processSetup; }
};

TEST(AudioEffect, KeepsTheSetupOfSampleSizesItCanProcess)
{
    auto effect = owned(new PlainEffect());
    ProcessSetup single {kOffline, kSample32, 333, 96000.0};
    ASSERT_EQ(effect->setupProcessing(single), kResultOk);
    EXPECT_EQ(effect->setup().maxSamplesPerBlock, 333);
    EXPECT_EQ(effect->setup().sampleRate, 96000.0);

    ProcessSetup wide {kRealtime, kSample64, 64, 44100.0};
    EXPECT_EQ(effect->setupProcessing(wide), kResultFalse); // the base processes 32-bit only
    // The refused setup had 64 here; the 333 of the accepted one must survive.
    EXPECT_EQ(effect->setup().maxSamplesPerBlock, 333);
}

TEST(AudioEffect, TakesOneArrangementPerExistingBus)
{
    auto effect = owned(new PlainEffect());
    SpeakerArrangement mono = SpeakerArr::kMono;
    SpeakerArrangement pair[2] = {SpeakerArr::kMono, SpeakerArr::kMono};
    // Two arrangements for a single input bus are refused, although the output count fits.
    EXPECT_EQ(effect->setBusArrangements(pair, 2, &mono, 1), kResultFalse);
    EXPECT_EQ(effect->setBusArrangements(&mono, 1, &mono, 1), kResultTrue);
    SpeakerArrangement in = 0;
    ASSERT_EQ(effect->getBusArrangement(kInput, 0, in), kResultTrue);
    EXPECT_EQ(in, SpeakerArr::kMono);
    // Index 1 is just past the only output bus.
    EXPECT_EQ(effect->getBusArrangement(kOutput, 1, in), kInvalidArgument);
}

TEST(AudioEffect, FindsItsBusesByIndex)
{
    auto effect = owned(new PlainEffect());
    EXPECT_NE(effect->getAudioInput(0), nullptr);
    EXPECT_EQ(effect->getAudioInput(1), nullptr);
    EXPECT_EQ(effect->getAudioInput(-1), nullptr);
    ASSERT_NE(effect->getEventInput(0), nullptr);
    EXPECT_EQ(effect->getEventOutput(0), nullptr);
    BusInfo info {};
    ASSERT_EQ(effect->getBusInfo(kEvent, kInput, 0, info), kResultOk);
    // An event bus reports the channel count given to addEventInput.
    EXPECT_EQ(info.channelCount, 4);
}

TEST(AudioEffect, AnswersItsInterfaces)
{
    auto effect = owned(new PlainEffect());
    // The effect has several interface bases, so the cast names one as the starting point for the
    // query.
    FUnknownPtr<IAudioProcessor> processor(static_cast<IComponent*>(effect.get()));
    FUnknownPtr<IProcessContextRequirements> requirements(static_cast<IComponent*>(effect.get()));
    FUnknownPtr<IComponent> component(static_cast<IComponent*>(effect.get()));
    EXPECT_TRUE(processor);
    EXPECT_TRUE(requirements);
    EXPECT_TRUE(component);
    EXPECT_EQ(processor->getLatencySamples(), 0u);
    EXPECT_EQ(processor->getTailSamples(), kNoTail);
}

} // namespace
