/*
 * Pins the parameter table that the controller registers: the order of ids, titles, flags, step
 * counts, defaults and start values. The tests read it through table() for the order and find()
 * for single ids, and find() returns null for an id that has no entry. Expected values are written
 * out here instead of derived from the table, so an accidental edit to an entry shows up.
 */
#include "shell/ParameterTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace P = Ondrel3Parameters;

TEST(ParameterTable, RegistrationOrderSkips45AndPutsKnobSpeedBeforeAutoprmseq)
{
    std::vector<uint32_t> expected;
    for (uint32_t id = 0; id <= 44; ++id)
        expected.push_back(id);
    // The order is part of the expectation, because a host addresses parameters by index: 52 comes
    // before 51.
    for (uint32_t id : {46, 47, 48, 49, 50, 52, 51, 53})
        expected.push_back(id);

    std::vector<uint32_t> ids;
    for (const P::ParameterEntry& entry : P::table())
        ids.push_back(entry.id);
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(P::find(45), nullptr);
    EXPECT_EQ(P::find(54), nullptr);
    EXPECT_EQ(P::find(1000), nullptr);
}

TEST(ParameterTable, StepParametersAreNamedFromOneAndHidden)
{
    for (uint32_t id = 13; id <= 44; ++id) {
        const P::ParameterEntry* entry = P::find(id);
        // Stops here on a missing id, since the lines below dereference the entry.
        ASSERT_NE(entry, nullptr);
        // The offset of 12 names id 13 "step1" and id 44 "step32".
        EXPECT_EQ(std::string(entry->title), "step" + std::to_string(id - 12));
        EXPECT_EQ(entry->flags, P::kIsReadOnly | P::kIsHidden);
        EXPECT_EQ(entry->stepCount(), 0);
        EXPECT_EQ(entry->defaultValue, 0.5);
    }
}

TEST(ParameterTable, ListsResetToTheirFirstEntryButSomeStartElsewhere)
{
    struct Case
    {
        uint32_t id;
        int steps;
        double start;
    };
    // Start values are normalized, so 1.0 means the last entry: id 12 has three steps and starts
    // at its fourth. Steps are one fewer than entries, which makes a switch a list with one step.
    const Case cases[] = {{10, 1, 1.0}, {11, 4, 0.0}, {12, 3, 1.0}, {46, 1, 0.0},
                          {47, 1, 0.0}, {51, 1, 0.0}, {53, 1, 1.0}};
    for (const Case& c : cases) {
        const P::ParameterEntry* entry = P::find(c.id);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, P::Kind::List) << c.id;
        EXPECT_EQ(entry->stepCount(), c.steps) << c.id;
        EXPECT_EQ(entry->defaultValue, 0.0) << c.id;
        EXPECT_EQ(entry->startValue, c.start) << c.id;
    }
}

TEST(ParameterTable, AutomationAndVisibilityOfTheSpecialSwitches)
{
    // "alwaysrunseq" is automatable but not a list, so hosts show it as continuous.
    EXPECT_EQ(P::find(47)->flags, P::kCanAutomate);
    // "recall" and "autoprmseq" are neither automatable nor visible.
    EXPECT_EQ(P::find(46)->flags, P::kIsList | P::kIsHidden);
    EXPECT_EQ(P::find(51)->flags, P::kIsList | P::kIsHidden);
    EXPECT_EQ(P::find(53)->flags, P::kCanAutomate | P::kIsList);
}

TEST(ParameterTable, VisibleAndAutomatableRewriteClearsHiddenAndReadOnly)
{
    // Both flags are cleared, kCanAutomate is added even if it was missing, and kIsList passes
    // through.
    EXPECT_EQ(P::flagsVisibleAndAutomatable(P::kIsReadOnly | P::kIsList | P::kIsHidden), P::kCanAutomate | P::kIsList);
    EXPECT_EQ(P::flagsVisibleAndAutomatable(P::kIsReadOnly | P::kIsHidden), P::kCanAutomate);
    EXPECT_EQ(P::flagsVisibleAndAutomatable(P::kCanAutomate), P::kCanAutomate);
}
