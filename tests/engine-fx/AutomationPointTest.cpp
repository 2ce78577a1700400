// Host automation of the knob controls lands at its sample: a point inside a block renders exactly as the block
// split there, with the change made between the two halves.
#include "Ondrel3FX.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr double kRate = 44100.0;
constexpr int32_t kBlock = 512;

// An engine fed stereo noise; what it rendered is kept.
class Engine
{
public:
    explicit Engine(bool activeLanes)
    {
        fx->resume(kRate, kBlock);
        if (activeLanes) {
            fx->setParameter(47, 1.0); // the lanes run with the transport stopped
            for (int lane = 0; lane < 5; ++lane)
                for (int step = 0; step < 32; ++step)
                    fx->setStepSequencerValue(lane, step, 0.3 + 0.4 * ((step * 5 + lane) % 7) / 6.0);
        }
    }

    void render(int32_t frames)
    {
        const auto length = static_cast<size_t>(frames);
        std::vector<double> inL(length), inR(length), outL(length), outR(length);
        for (int32_t i = 0; i < frames; ++i) {
            inL[size_t(i)] = noise(generator);
            inR[size_t(i)] = noise(generator);
        }
        double* in[] = {inL.data(), inR.data()};
        double* out[] = {outL.data(), outR.data()};
        fx->processDouble(in, out, frames);
        left.insert(left.end(), outL.begin(), outL.end());
        right.insert(right.end(), outR.begin(), outR.end());
    }

    std::unique_ptr<Ondrel3FX> fx = std::make_unique<Ondrel3FX>();
    std::vector<double> left, right;

private:
    std::mt19937 generator {7};
    std::uniform_real_distribution<double> noise {-0.5, 0.5};
};

TEST(AutomationPointTest, APointInsideABlockTakesEffectAtItsSample)
{
    struct Change
    {
        int32_t id;
        double value;
    };
    // Dry/Wet, Volume, Time (the reader jumps), Feedback, Filter.
    const Change changes[] = {{0, 0.9}, {1, 0.2}, {2, 0.8}, {3, 0.85}, {4, 0.1}};
    for (const bool activeLanes : {false, true})
        for (const Change change : changes)
            for (const int32_t offset : {1, 200, kBlock - 1}) {
                SCOPED_TRACE(testing::Message() << "id " << change.id << " at " << offset << " lanes " << activeLanes);
                Engine point(activeLanes), split(activeLanes), atStart(activeLanes);
                for (Engine* engine : {&point, &split, &atStart})
                    for (int block = 0; block < 40; ++block) // echoes to hear, the smoothers settled
                        engine->render(kBlock);

                point.fx->automate(change.id, offset, change.value);
                point.render(kBlock);
                split.render(offset);
                split.fx->setParameter(change.id, change.value);
                split.render(kBlock - offset);
                atStart.fx->setParameter(change.id, change.value);
                atStart.render(kBlock);

                ASSERT_EQ(point.left, split.left);
                ASSERT_EQ(point.right, split.right);
                EXPECT_EQ(point.fx->getParameter(change.id), change.value);
                // The test tells the sample apart: a change at the block start is heard or written differently.
                EXPECT_TRUE(point.left != atStart.left ||
                            point.fx->delay.bufferL.data != atStart.fx->delay.bufferL.data);
            }
}

// A block the engine cannot render still ends with the values of its last points.
TEST(AutomationPointTest, PointsOfABlockNotRenderedApplyAtItsEnd)
{
    Engine engine(false);
    engine.fx->automate(3, 100, 0.6);
    engine.fx->automate(3, 300, 0.7);
    std::vector<double> samples(size_t(kBlock + 1));
    double* channels[] = {samples.data(), samples.data()};
    engine.fx->processDouble(channels, channels, kBlock + 1); // beyond the maximum block: not rendered
    EXPECT_EQ(engine.fx->getParameter(3), 0.7);
    EXPECT_EQ(engine.fx->delay.feedback, 0.7);
}

} // namespace
