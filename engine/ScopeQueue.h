#pragma once
// Output capture for the oscilloscope: a single-producer, single-consumer ring of signed bytes.
// The audio thread only advances the write index, the display timer only the read index; each index
// is published with a release store and read with an acquire load, so neither side ever waits.
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>

class ScopeQueue
{
public:
    static constexpr int32_t kCapacity = 16384;
    static constexpr int32_t kMostQueued = kCapacity - 1; // one slot stays free
    static_assert((kCapacity & (kCapacity - 1)) == 0, "indices wrap by masking");

    // Sample to byte: times 127, truncated toward zero, clamped to -128..127 (NaN reads as silence).
    static int8_t toByte(double sample) noexcept
    {
        double scaled = sample * 127.0;
        if (std::isnan(scaled))
            return 0;
        if (scaled > 127.0)
            scaled = 127.0;
        if (scaled < -128.0)
            scaled = -128.0;
        return static_cast<int8_t>(scaled);
    }

    // Producer (audio thread). A full queue drops the sample.
    bool push(double sample) noexcept
    {
        const int32_t write = writeIndex.load(std::memory_order_relaxed);
        const int32_t next = write + 1 == kCapacity ? 0 : write + 1;
        if (next == readIndex.load(std::memory_order_acquire))
            return false;
        data[static_cast<size_t>(write)] = toByte(sample);
        writeIndex.store(next, std::memory_order_release);
        return true;
    }

    // Producer: a block of samples, published at once. Those that do not fit are dropped; answers how many
    // were queued.
    int32_t pushBlock(const double* samples, int32_t count) noexcept
    {
        return produce(count,
                       [samples](int8_t* to, int32_t from, int32_t length) { toBytes(samples + from, to, length); });
    }

    // Producer: `count` samples of silence.
    void pushSilence(int32_t count) noexcept
    {
        produce(count, [](int8_t* to, int32_t, int32_t length) { std::memset(to, 0, static_cast<size_t>(length)); });
    }

    // Consumer (timer thread): copies everything queued up to the write index seen once, oldest first,
    // into `out` (room for kCapacity bytes) and answers the count.
    int32_t drain(int8_t* out) noexcept
    {
        const int32_t write = writeIndex.load(std::memory_order_acquire);
        const int32_t read = readIndex.load(std::memory_order_relaxed);
        const int32_t count = (write - read) & kIndexMask;
        const int32_t first = count < kCapacity - read ? count : kCapacity - read;
        std::memcpy(out, data.data() + read, static_cast<size_t>(first));
        std::memcpy(out + first, data.data(), static_cast<size_t>(count - first));
        readIndex.store(write, std::memory_order_release);
        return count;
    }

    // Only while neither side runs (construction).
    void clear() noexcept
    {
        data.fill(0);
        writeIndex.store(0, std::memory_order_relaxed);
        readIndex.store(0, std::memory_order_relaxed);
    }

private:
    static constexpr int32_t kIndexMask = kCapacity - 1;

    // Writes as many of `count` samples as fit and publishes them; answers how many. They go in at most two runs,
    // up to the end of the ring and on from its start, so no sample waits on a test of the ring's end:
    // fill(to, from, length) writes `length` samples from the `from`-th of the caller's on.
    template <typename Fill>
    int32_t produce(int32_t count, Fill fill) noexcept
    {
        const int32_t write = writeIndex.load(std::memory_order_relaxed);
        const int32_t read = readIndex.load(std::memory_order_acquire);
        const int32_t room = (read - write - 1) & kIndexMask;
        const int32_t n = count < room ? count : room;
        if (n == 0)
            return 0;
        const int32_t first = n < kCapacity - write ? n : kCapacity - write;
        fill(data.data() + write, 0, first);
        if (n > first)
            fill(data.data(), first, n - first);
        writeIndex.store((write + n) & kIndexMask, std::memory_order_release);
        return n;
    }

    // toByte() on a run of samples, sixteen at a time in SSE2 pairs (the compiler's own vectorization of it
    // costs as much as the scalar code): NaN lanes masked to zero, then the clamp and a truncating conversion,
    // whose results the saturating packs narrow to bytes without changing them. The rest one by one.
    static void toBytes(const double* samples, int8_t* bytes, int32_t count) noexcept
    {
        const __m128d scale = _mm_set1_pd(127.0), low = _mm_set1_pd(-128.0), high = _mm_set1_pd(127.0);
        const auto pair = [&](const double* at) {
            const __m128d scaled = _mm_mul_pd(_mm_loadu_pd(at), scale);
            const __m128d silentNaN = _mm_and_pd(scaled, _mm_cmpord_pd(scaled, scaled));
            return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(silentNaN, low), high));
        };
        const auto four = [&](const double* at) { return _mm_unpacklo_epi64(pair(at), pair(at + 2)); };
        int32_t i = 0;
        for (; i + 16 <= count; i += 16) {
            const __m128i first = _mm_packs_epi32(four(samples + i), four(samples + i + 4));
            const __m128i second = _mm_packs_epi32(four(samples + i + 8), four(samples + i + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packs_epi16(first, second));
        }
        for (; i < count; ++i)
            bytes[i] = toByte(samples[i]);
    }

    std::array<int8_t, kCapacity> data {};
    std::atomic<int32_t> writeIndex {0};
    std::atomic<int32_t> readIndex {0};
};
