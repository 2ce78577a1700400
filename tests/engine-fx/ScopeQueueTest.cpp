/*
 * Checks a queue that takes double samples at one end, turns them into signed bytes and hands them
 * out in order at the other. push adds one sample and tells whether it fitted, pushBlock adds as
 * many leading samples as fit and returns their number, and drain moves all waiting bytes into the
 * caller's buffer and returns the count. The first tests use one thread to pin the conversion, the
 * limit of 16383 waiting samples and the wrap; the last runs producer and consumer on separate
 * threads, where a refused sample has to be offered again.
 */
#include "ScopeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

TEST(ScopeQueue, SamplesBecomeSignedBytes)
{
    struct Case
    {
        double sample;
        int8_t byte;
    };
    // The bytes follow sample * 127 cut toward zero and held to -128..127: 0.999 gives 126.87 and
    // so 126, -0.5 gives -63.5 and so -63, -2.0 gives -254 and so -128. NaN becomes 0.
    const Case cases[] = {
        {0.0, 0},
        {1.0, 127},
        {1.5, 127},
        {-1.0, -127},
        {-2.0, -128},
        {0.5, 63},
        {-0.5, -63},
        {0.999, 126},
        {-1.008, -128},
        {1e300, 127},
        {-1e300, -128},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 127},
        {-std::numeric_limits<double>::infinity(), -128},
        {-0.0, 0},
        {-1e-300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScopeQueue::toByte(c.sample), c.byte) << c.sample;

    // A block converts the same, sixteen at a time and one by one, across the end of the ring too.
    auto queue = std::make_unique<ScopeQueue>();
    std::vector<int8_t> out(ScopeQueue::kCapacity);
    // Filling and draining first moves the ring's positions to five short of its end, so the block
    // below crosses the end after its fifth sample.
    for (int i = 0; i < ScopeQueue::kCapacity - 5; ++i)
        ASSERT_TRUE(queue->push(0.0));
    ASSERT_EQ(queue->drain(out.data()), ScopeQueue::kCapacity - 5);
    std::vector<double> samples;
    for (int repeat = 0; repeat < 3; ++repeat)
        for (const Case& c : cases)
            samples.push_back(c.sample);
    const auto count = static_cast<int32_t>(samples.size());
    ASSERT_EQ(queue->pushBlock(samples.data(), count), count);
    ASSERT_EQ(queue->drain(out.data()), count);
    for (int32_t i = 0; i < count; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)], cases[static_cast<size_t>(i) % std::size(cases)].byte) << samples[i];
}

TEST(ScopeQueue, KeepsTheFirst16383SamplesAndDropsTheRest)
{
    auto queue = std::make_unique<ScopeQueue>();
    for (int i = 0; i < 16383; ++i)
        ASSERT_TRUE(queue->push((i % 200 - 100) / 127.0)) << i;
    EXPECT_FALSE(queue->push(0.5));
    EXPECT_FALSE(queue->push(0.5));

    std::vector<int8_t> out(ScopeQueue::kCapacity);
    ASSERT_EQ(queue->drain(out.data()), 16383);
    // The expectation goes through toByte because k / 127.0 * 127 may land just under k, and the
    // cut toward zero would then give a neighbouring byte.
    for (int i = 0; i < 16383; ++i)
        ASSERT_EQ(out[static_cast<size_t>(i)], ScopeQueue::toByte((i % 200 - 100) / 127.0)) << i;
    EXPECT_EQ(queue->drain(out.data()), 0);
}

TEST(ScopeQueue, WrapsAroundTheEndOfTheRing)
{
    auto queue = std::make_unique<ScopeQueue>();
    std::vector<int8_t> out(ScopeQueue::kCapacity);
    std::vector<double> block(10000);
    // Six rounds move 60000 samples, over three times what the queue holds. Each round must be
    // drained before the next, as two rounds of 10000 would not fit together.
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 10000; ++i)
            block[static_cast<size_t>(i)] = ((round + i) % 100) / 127.0;
        // Single pushes and blocks take turns on one queue, so each must carry on from the
        // position the other left.
        if (round % 2 == 0) {
            for (double sample : block)
                ASSERT_TRUE(queue->push(sample));
        } else {
            ASSERT_EQ(queue->pushBlock(block.data(), 10000), 10000);
        }
        ASSERT_EQ(queue->drain(out.data()), 10000);
        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ(out[static_cast<size_t>(i)], (round + i) % 100);
    }
}

TEST(ScopeQueue, ABlockThatDoesNotFitKeepsItsFirstSamples)
{
    auto queue = std::make_unique<ScopeQueue>();
    std::vector<double> block(12000);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = (i % 90) / 127.0;
    EXPECT_EQ(queue->pushBlock(block.data(), 12000), 12000);
    // Only 4383 places are left after the first block, so the return value is the number stored,
    // not the number offered.
    EXPECT_EQ(queue->pushBlock(block.data(), 12000), 16383 - 12000);
    EXPECT_EQ(queue->pushBlock(block.data(), 1), 0);
    std::vector<int8_t> out(ScopeQueue::kCapacity);
    ASSERT_EQ(queue->drain(out.data()), 16383);
    // The last byte kept is sample 4382 of the second block: 4382 % 90 = 62.
    EXPECT_EQ(out[16382], (16382 - 12000) % 90);
}

// One producer and one consumer thread: every byte arrives once, in order, none invented, whether the
// producer queues sample by sample or in blocks.
TEST(ScopeQueue, HandsOverBetweenThreadsInOrder)
{
    for (int32_t blockSize : {1, 37}) {
        SCOPED_TRACE(blockSize);
        auto queue = std::make_unique<ScopeQueue>();
        constexpr int kSamples = 400000;
        std::thread producer([&queue, blockSize] {
            std::vector<double> samples(kSamples);
            // The values repeat every 101 samples, so one lost or doubled sample puts all later
            // bytes out of step with received % 101.
            for (int i = 0; i < kSamples; ++i)
                samples[static_cast<size_t>(i)] = (i % 101) / 127.0;
            // i advances only by what the queue accepted. When it is full the same samples are
            // offered again, so none is skipped.
            for (int i = 0; i < kSamples;) {
                if (blockSize == 1)
                    i += queue->push(samples[static_cast<size_t>(i)]) ? 1 : 0;
                else
                    i += queue->pushBlock(samples.data() + i, std::min(blockSize, kSamples - i));
            }
        });
        std::vector<int8_t> chunk(ScopeQueue::kCapacity);
        int received = 0;
        while (received < kSamples) {
            const int32_t count = queue->drain(chunk.data());
            for (int32_t k = 0; k < count; ++k, ++received)
                ASSERT_EQ(chunk[static_cast<size_t>(k)], received % 101) << received;
        }
        // Joining first makes the final drain conclusive: no push can follow it.
        producer.join();
        EXPECT_EQ(queue->drain(chunk.data()), 0);
    }
}
