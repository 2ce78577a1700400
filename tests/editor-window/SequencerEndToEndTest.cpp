// The sequencer as a musician plays it, end to end: the bundle's editor in a host window under a
// real X server, worked with synthetic clicks; the host forwarding the editor's edits to the
// processor block by block; the pattern heard in the rendered audio.
#include "HostWindowFixture.h"

#include "host/AudioBlock.h"
#include "sequencer/ParamSequencerData.h"

#include <cmath>
#include <cstring>

namespace {

using ondrel3::editorwindow::HostWindowFixture;
using namespace ondrel3::host;

constexpr double kRate = 44100.;
constexpr int32_t kBlock = 64;
constexpr int16_t kPageTop = 40;
// The lane selector's arrow strip (lower half steps forward) and the recall button, on the panel.
constexpr int16_t kLaneArrowX = 42 + 115;
constexpr int16_t kLaneArrowLowerY = kPageTop + 112 + 16;
constexpr int16_t kRecallX = 582;
constexpr int16_t kRecallY = kPageTop + 122;

class SequencerInAHost : public HostWindowFixture
{
protected:
	void SetUp () override
	{
		HostWindowFixture::SetUp ();
		if (IsSkipped () || HasFatalFailure ())
			return;
		std::string error;
		reference = PluginInstance::create (*module, error);
		ASSERT_TRUE (reference) << error;
		for (auto* instance : {plugin.get (), reference.get ()})
		{
			ASSERT_EQ (instance->start (kRate, kBlock, Steinberg::Vst::kSample64), Steinberg::kResultOk);
			instance->transport ().setTempo (120.);
			// Wet only, so the Volume lane alone decides what is heard; the shortest synced time.
			for (auto [id, value] : {std::pair<Steinberg::Vst::ParamID, double> {0, 1.}, {1, 1.}, {2, 0.}})
			{
				instance->controller ()->setParamNormalized (id, value);
				instance->inputChanges ().add (id, value);
			}
		}
		ASSERT_TRUE (openEditor ());
		hostBlocks (4);
	}

	void TearDown () override
	{
		reference.reset (); // before the module it came from goes
		HostWindowFixture::TearDown ();
	}

	/** What a host does between blocks: the controller's new edits go into the next block's queue. */
	void deliverEdits ()
	{
		const auto& edits = plugin->componentHandler ().edits ();
		for (; delivered < edits.size (); ++delivered)
			if (edits[delivered].kind == EditCall::Kind::Perform)
				plugin->inputChanges ().add (edits[delivered].id, edits[delivered].value);
	}

	/** Blocks of silence with the editor's edits delivered, each followed by the processor's 10 ms tick. */
	void hostBlocks (int count)
	{
		AudioBlock<double> silence (2, kBlock);
		for (int i = 0; i < count; ++i)
		{
			deliverEdits ();
			plugin->process (silence.channels (), silence.channels (), kBlock);
			reference->process (silence.channels (), silence.channels (), kBlock);
			plugin->advanceTime (10);
			reference->advanceTime (10);
		}
		pump (30);
	}

	/** The last full sequencer update the processor sent. */
	ParamSequencerData lastFullUpdate () const
	{
		ParamSequencerData data;
		data.updateKind = -1;
		for (const auto* message : plugin->processorMessages ().named ("UpdateSequencer"))
		{
			ParamSequencerData record;
			const auto* bytes = message->binary ("UpdateSequencer");
			if (bytes && bytes->size () == sizeof (record))
			{
				std::memcpy (&record, bytes->data (), sizeof (record));
				if (record.updateKind == ParamSequencerData::kFullUpdate)
					data = record;
			}
		}
		return data;
	}

	/** Paints lane steps: even steps full (top row of the bar), odd steps empty (bottom row). */
	void paintAlternatingSteps ()
	{
		for (int step = 0; step < 32; ++step)
			click (int16_t (18.75 * step + 9), int16_t (step % 2 == 0 ? kPageTop : kPageTop + 106));
	}

	/** Both instances render the same 441 Hz tone with the transport started at bar 1; the left outputs. */
	std::pair<std::vector<double>, std::vector<double>> renderPlaying (int32_t frames)
	{
		deliverEdits ();
		std::pair<std::vector<double>, std::vector<double>> outputs;
		PluginInstance* instances[2] = {plugin.get (), reference.get ()};
		std::vector<double>* results[2] = {&outputs.first, &outputs.second};
		for (int k = 0; k < 2; ++k)
		{
			instances[k]->transport ().locate (0.);
			instances[k]->transport ().setPlaying (true);
			AudioBlock<double> in (2, kBlock), out (2, kBlock);
			for (int32_t done = 0; done < frames; done += kBlock)
			{
				for (int32_t i = 0; i < kBlock; ++i)
					in.channel (0)[i] = in.channel (1)[i] = 0.5 * std::sin (2. * M_PI * 441. * (done + i) / kRate);
				instances[k]->process (in.channels (), out.channels (), kBlock);
				results[k]->insert (results[k]->end (), out.channel (0), out.channel (0) + kBlock);
			}
			instances[k]->transport ().setPlaying (false);
		}
		return outputs;
	}

	static double rms (const std::vector<double>& signal, size_t from, size_t to)
	{
		double sum = 0.;
		for (size_t i = from; i < to; ++i)
			sum += signal[i] * signal[i];
		return std::sqrt (sum / double (to - from));
	}

	/** The first sample from `from` on where the two renders part by more than `threshold`. */
	static long firstDifference (const std::vector<double>& a, const std::vector<double>& b, size_t from,
	                             double threshold)
	{
		for (size_t i = from; i < a.size (); ++i)
			if (std::abs (a[i] - b[i]) > threshold)
				return long (i);
		return -1;
	}

	std::unique_ptr<PluginInstance> reference; // the same settings as the one with the editor, no lane
	size_t delivered {0};
};

TEST_F (SequencerInAHost, APaintedVolumeLaneIsHeardStepByStepAndTheKnobHandsItBack)
{
	click (kLaneArrowX, kLaneArrowLowerY); // Dry/Wet -> Volume
	paintAlternatingSteps ();
	hostBlocks (2);
	const ParamSequencerData painted = lastFullUpdate ();
	ASSERT_EQ (painted.updateKind, ParamSequencerData::kFullUpdate);
	EXPECT_EQ (painted.tracks[1].automationActive, 1);
	for (int step = 0; step < 32; ++step)
		ASSERT_EQ (painted.tracks[1].stepValue[step], step % 2 == 0 ? 1. : 0.) << step;

	// One 1/32 bar is 2756.25 samples at 120 BPM: steps start at 2757, 5513, 8269.
	const auto rendered = renderPlaying (4 * 2757);
	const auto& lane = rendered.first;
	const auto& plain = rendered.second;
	EXPECT_NEAR (double (firstDifference (lane, plain, 0, 1e-9)), 2757., 1.);
	const long rising = firstDifference (lane, std::vector<double> (lane.size (), 0.), 5400, 1e-6);
	EXPECT_NEAR (double (rising), 5513., 1.);
	EXPECT_NEAR (double (firstDifference (lane, plain, 7000, 1e-6)), 8269., 1.);
	// Past each step's first tenth (the volume glides over a few milliseconds): odd steps are silent.
	auto stepRms = [&] (int step) { return rms (lane, size_t (2756.25 * step + 276), size_t (2756.25 * (step + 1))); };
	EXPECT_LT (20. * std::log10 (stepRms (1) / stepRms (2)), -60.);
	EXPECT_LT (20. * std::log10 (stepRms (3) / stepRms (2)), -60.);

	// Turning the Volume knob hands the parameter back to it: the lane is suspended, recall lights.
	const uint32_t recallUnlit = x.pixel (editorWindow (), kRecallX, kRecallY);
	x.movePointer (182, 361);
	pump (20);
	x.pressButton (1);
	x.movePointer (182, 340);
	pump (20);
	x.releaseButton (1);
	pump (30);
	hostBlocks (3);
	EXPECT_EQ (lastFullUpdate ().tracks[1].automationActive, 0);
	EXPECT_TRUE (pumpUntil ([&] { return x.pixel (editorWindow (), kRecallX, kRecallY) != recallUnlit; }));
	click (kRecallX, kRecallY);
	hostBlocks (3);
	EXPECT_EQ (lastFullUpdate ().tracks[1].automationActive, 1);
	EXPECT_TRUE (pumpUntil ([&] { return x.pixel (editorWindow (), kRecallX, kRecallY) == recallUnlit; }));
}

TEST_F (SequencerInAHost, APasteLandsOnTheLaneShownThoughNoBlockPassedTheSelectionOn)
{
	click (kLaneArrowX, kLaneArrowLowerY); // Volume
	paintAlternatingSteps ();
	hostBlocks (2);
	click (300, 80, 3);                // the pattern menu
	click (320, 80 + 2 + 8 * 20 + 10); // "Copy"
	for (int i = 0; i < 3; ++i)
		click (kLaneArrowX, kLaneArrowLowerY); // Time, Feedback, Filter: not yet passed to the processor
	click (300, 80, 3);
	click (320, 80 + 2 + 9 * 20 + 10); // "Paste"
	hostBlocks (2);
	const ParamSequencerData state = lastFullUpdate ();
	for (int step = 0; step < 32; ++step)
	{
		EXPECT_EQ (state.tracks[4].stepValue[step], step % 2 == 0 ? 1. : 0.) << step;
		EXPECT_EQ (state.tracks[1].stepValue[step], step % 2 == 0 ? 1. : 0.) << step;
	}
	EXPECT_EQ (state.tracks[4].automationActive, 1);
	EXPECT_EQ (state.tracks[3].empty, 1);
	EXPECT_EQ (state.tracks[0].empty, 1);
}

} // namespace
