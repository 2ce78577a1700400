/*
 * Exercises a store of fixed capacity for parameter changes: add() files a value under its
 * parameter id at a sample offset, and the queues are then read back by index. Every test builds
 * its own store, so nothing carries over between them.
 */
#include "host/ParameterChanges.h"

#include <gtest/gtest.h>

using namespace ondrel3::host;
using namespace Steinberg;
using namespace Steinberg::Vst;

TEST(ParameterChangesTest, OneQueuePerParameterWithPointsSortedByOffset)
{
    ParameterChanges changes(4, 4);
    EXPECT_TRUE(changes.add(3, 0.9, 100));
    EXPECT_TRUE(changes.add(7, 0.1));
    // Added last but at offset 10, so it must slot in ahead of the point at 100; index 1 below
    // then yields offset 100 and 0.9.
    EXPECT_TRUE(changes.add(3, 0.2, 10));
    ASSERT_EQ(changes.getParameterCount(), 2);
    IParamValueQueue* queue = changes.getParameterData(0);
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->getParameterId(), 3u);
    ASSERT_EQ(queue->getPointCount(), 2);
    int32 offset = -1;
    ParamValue value = -1;
    ASSERT_EQ(queue->getPoint(1, offset, value), kResultOk);
    EXPECT_EQ(offset, 100);
    EXPECT_EQ(value, 0.9);
    EXPECT_EQ(queue->getPoint(2, offset, value), kResultFalse);
    EXPECT_EQ(changes.getParameterData(2), nullptr);
}

TEST(ParameterChangesTest, PointAtTheSameOffsetReplacesTheEarlierOne)
{
    ParameterChanges changes(1, 4);
    changes.add(1, 0.3, 5);
    changes.add(1, 0.6, 5);
    ParamValue value = 0;
    int32 offset = 0;
    ASSERT_EQ(changes.getParameterData(0)->getPointCount(), 1);
    changes.getParameterData(0)->getPoint(0, offset, value);
    EXPECT_EQ(value, 0.6);
}

TEST(ParameterChangesTest, FullQueuesRefuseAndClearEmptiesThem)
{
    ParameterChanges changes(1, 1);
    EXPECT_TRUE(changes.add(1, 0.5, 0));
    // Offset 1 differs from 0, so this point needs a second slot instead of replacing the first.
    EXPECT_FALSE(changes.add(1, 0.5, 1)) << "point capacity";
    EXPECT_FALSE(changes.add(2, 0.5, 0)) << "parameter capacity";
    changes.clear();
    EXPECT_EQ(changes.getParameterCount(), 0);
    EXPECT_TRUE(changes.add(2, 0.5, 0));
    EXPECT_EQ(changes.getParameterData(0)->getParameterId(), 2u);
    EXPECT_EQ(changes.getParameterData(0)->getPointCount(), 1);
}
