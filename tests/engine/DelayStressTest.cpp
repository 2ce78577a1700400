/*
 * Fuzzes the delay with random settings, block lengths, channel counts and input, and checks every
 * output value for finiteness, range and denormals. RandomSession draws all choices from one
 * generator per seed, and the test loop asks it for changes, then for a block of input, then
 * renders. The session also remembers the tempo and rate it chose, because the loop must hand both
 * to the delay before each block. An added or removed draw shifts every later choice, so a failure
 * seen under one seed may move or vanish.
 */
#include "DelayRig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>

namespace {
// Moves every control and switch at random, block after block, over minutes of audio.
class RandomSession
{
public:
    explicit RandomSession(unsigned seed) : gen(seed) {}

    // Makes one change per call. Cases 0 to 14 are equally likely.
    void changeSomething(Delay& d)
    {
        switch (pick(16)) {
        case 0: d.setDryWet(control()); break;
        case 1: d.setVolume(control()); break;
        case 2: d.setTimeF(control()); break;
        case 3: d.setFeedback(control()); break;
        case 4: d.setTune(control()); break;
        case 5: d.setPingPong(coin()); break;
        case 6: d.setSync(coin()); break;
        case 7: d.setPitchActive(coin()); break;
        case 8: d.inversePolarity(coin()); break;
        case 9: d.setFreeze(coin()); break;
        case 10: coin() ? d.play(unit() * 64.0 - 8.0) : d.stop(); break;
        case 11:
            // Set directly as public fields, with no setter in between.
            d.alwaysRunSeq = coin();
            d.timeFreeze = coin();
            break;
        case 12:
            d.bufferL.setPitchUp(unit());
            d.bufferR.setPitchDown(unit());
            break;
        case 13: tempo = 20.0 + unit() * 280.0; break;
        case 14: editTrack(d); break;
        default:
            // Sample rate changes are kept rare: 1/16 times 1/20, about one call in 320. The new
            // rate is stored as well, so that the next tempo handover uses the rate the delay was
            // given.
            if (pick(20) == 0) {
                const double rates[] = {22050, 44100, 48000, 96000, 192000};
                rate = rates[pick(5)];
                d.setSampleRate(rate);
            }
        }
    }

    void editTrack(Delay& d)
    {
        StepTrack* track = d.sequencer.getStepTrack(pick(5));
        // Draws from -1 up to 2, so about two thirds of the values lie outside 0..1.
        track->setStepValue(pick(32), unit() * 3.0 - 1.0); // step values are clamped where applied
        track->empty = coin();
        track->automationActive = coin();
        // Speed is 1, 0.5, 0.25 or 0.125.
        track->setSpeed(std::pow(0.5, pick(4)));
    }

    // Normalized 0..1, with the ends often.
    double control()
    {
        // Each end comes up at least one time in ten, which a plain uniform draw would almost
        // never hit exactly.
        switch (pick(10)) {
        case 0: return 0.0;
        case 1: return 1.0;
        default: return unit();
        }
    }

    double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(gen); }
    bool coin() { return pick(2) == 0; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(gen); }

    std::mt19937 gen;
    double tempo = 120.0;
    double rate = 44100.0;
};

TEST(DelayStress, RandomSweepNeverProducesNanInfOrDenormals)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        RandomSession session(seed);
        auto delay = std::make_unique<Delay>();
        delay->setSampleRate(session.rate);
        std::vector<double> inL(1024), inR(1024), outL(1024), outR(1024);
        long long rendered = 0;
        const long long total = 44100LL * 60; // a minute per seed
        while (rendered < total) {
            // The count is drawn once, so between zero and three changes precede a block.
            for (int c = session.pick(4); c > 0; --c)
                session.changeSomething(*delay);
            const int n = 1 + session.pick(1024);
            // About a quarter of the blocks are silent, so that tails can decay towards the tiny
            // values where denormals appear.
            const bool silent = session.pick(4) == 0;
            for (int i = 0; i < n; ++i) {
                inL[i] = silent ? 0.0 : session.unit() * 2.0 - 1.0;
                inR[i] = silent ? 0.0 : session.unit() * 2.0 - 1.0;
            }
            const int channels = session.pick(8) == 0 ? 1 : 2;
            double* ins[] = {inL.data(), inR.data()};
            double* outs[] = {outL.data(), outR.data()};
            delay->setSamplePerBeat(session.tempo, session.rate);
            delay->process2(ins, outs, n, channels);
            for (int i = 0; i < n; ++i)
                for (double v : {outL[i], outR[i]}) {
                    ASSERT_TRUE(std::isfinite(v)) << "seed " << seed << " at " << rendered + i;
                    ASSERT_LE(std::fabs(v), 2.0) << "seed " << seed << " at " << rendered + i;
                    // DBL_MIN is the smallest normal double; anything nonzero below it is
                    // denormal.
                    ASSERT_TRUE(v == 0.0 || std::fabs(v) >= DBL_MIN) << "denormal, seed " << seed;
                }
            rendered += n;
        }
    }
}
} // namespace
