#include "FadeLine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {
// The line as it is defined: one rounded step after another.
std::vector<float> stepByStep(int count, float from, double step)
{
    std::vector<float> line;
    for (int i = 0; i < count; ++i) {
        line.push_back(from);
        from = static_cast<float>(from - step);
    }
    return line;
}

void expectSameLine(int count, float from, double step)
{
    const std::vector<float> expected = stepByStep(count, from, step);
    for (const InstructionSet set : {InstructionSet::Sse2, InstructionSet::Avx, InstructionSet::Avx512}) {
        if (set > widestInstructionSet())
            continue;
        std::vector<float> drawn(static_cast<std::size_t>(count) + 1, 12345.0f);
        drawFadeLine(drawn.data(), count, from, step, set);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(std::bit_cast<std::uint32_t>(drawn[i]), std::bit_cast<std::uint32_t>(expected[i]))
                << "from " << from << ", step " << step << ", count " << count << ", instruction set "
                << static_cast<int>(set) << ": point " << i << " is " << drawn[i] << ", not " << expected[i];
        EXPECT_EQ(drawn[count], 12345.0f) << "drawn past the end";
    }
}

// Bit for bit the line drawn one step at a time: through binades down to 0 and past it, from values whose
// rounding ties, from the edges of the float range, and for lengths around the runs it is drawn in.
TEST(FadeLine, IsTheLineDrawnOneRoundedStepAtATime)
{
    const float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    for (const int count : {0, 1, 2, 31, 32, 33, 64, 65, 441, 480, 1000})
        for (const float from : {0.3f, -0.7123f, 1.0f, 0.5f, 1e-3f, 1e-40f, 0.0f, -0.0f, FLT_MAX, FLT_MIN})
            expectSameLine(count, from, static_cast<double>(from) / std::max(count, 1));

    // Steps that are not the value's share: ties at every binade, no step, the wrong way, beyond the value.
    for (const double step : {0.0, 0.125, 0.375, 1.0 / 3.0, -1e-3, 1e-9, 5.0, std::ldexp(1.0, -30)})
        expectSameLine(480, 0.75f, step);
    for (const float from : {kInf, -kInf, kNaN})
        expectSameLine(100, from, 1e-3);
    expectSameLine(100, 1.0f, std::numeric_limits<double>::quiet_NaN());

    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::uniform_int_distribution<int> length(1, 2000);
    for (int i = 0; i < 300; ++i) {
        const float from = value(random);
        const int count = length(random);
        expectSameLine(count, from, static_cast<double>(from) / count);
    }
}
} // namespace
