/*
 * Checks how stored preferences turn into engine start values and a frame size. A table runs sets
 * of optional values through engineStart and frameSize, with the stored gate switching both on or
 * off. A second test builds an engine from the result and reads the parameters back.
 */
#include "engine/Ondrel3FX.h"
#include "shell/StartPreferences.h"

#include <gtest/gtest.h>

using namespace Ondrel3Preferences;

namespace {

// The 0.0 is deliberate test data: a stored zero must stay distinct from an absent value. Fields
// not set here, such as scopeSpeed, remain absent.
Values stored(std::optional<double> active, std::optional<int32_t> width, std::optional<int32_t> height)
{
    Values v;
    v.active = active;
    v.knobSpeed = 0.3;
    v.timeFreeze = 0.0;
    v.frameWidth = width;
    v.frameHeight = height;
    return v;
}

TEST(StartPreferences, StoredDefaultsCountOnlyWhileActiveIsNonZero)
{
    using Size = std::optional<std::pair<int32_t, int32_t>>;
    struct Case
    {
        const char* what;
        Values values;
        bool engineFollows;
        Size frame;
    };
    // The frame needs the gate and both dimensions; half a size gives no frame but leaves the
    // engine values in force.
    const Case cases[] = {
        {"saved", stored(1.0, 900, 640), true, std::pair(900, 640)},
        {"any non-zero gate", stored(0.5, 900, 640), true, std::pair(900, 640)},
        {"reset", stored(0.0, 900, 640), false, std::nullopt},
        {"no gate", stored(std::nullopt, 900, 640), false, std::nullopt},
        {"a width without a height", stored(1.0, 900, std::nullopt), true, std::nullopt},
        {"a height without a width", stored(1.0, std::nullopt, 640), true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EngineStartPreferences engine = engineStart(c.values);
        EXPECT_EQ(engine.knobSpeed, c.engineFollows ? std::optional(0.3) : std::nullopt);
        EXPECT_EQ(engine.timeFreeze, c.engineFollows ? std::optional(0.0) : std::nullopt);
        EXPECT_FALSE(engine.scopeSpeed); // absent stays absent: the built-in start value
        EXPECT_EQ(frameSize(c.values), c.frame);
    }
}

TEST(StartPreferences, EachStoredKeyReachesItsOwnEngineParameter)
{
    Values v;
    v.active = 1.0;
    const std::pair<std::optional<double> Values::*, int32_t> keys[] = {
        {&Values::alwaysRunSeq, 47}, {&Values::delayPitchUp, 48}, {&Values::delayPitchDown, 49},
        {&Values::scopeSpeed, 50},   {&Values::followSeqPar, 51}, {&Values::knobSpeed, 52},
        {&Values::timeFreeze, 53}};
    // The values run from 0.47 for id 47 to 0.53 for id 53, so two swapped fields would each show
    // the wrong number.
    for (const auto& [field, id] : keys)
        v.*field = 0.01 * id; // a value of its own for each key
    const Ondrel3FX engine(engineStart(v));
    for (const auto& [field, id] : keys)
        EXPECT_DOUBLE_EQ(engine.getParameter(id), 0.01 * id) << "parameter " << id;
}

} // namespace
