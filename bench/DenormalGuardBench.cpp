// What flushing denormals costs a block: the switch of the processor's floating-point mode and its restore,
// for a host that flushes nothing and for one that already flushes both ways (many do on their audio threads).
#include "DenormalGuard.h"

#include <benchmark/benchmark.h>

#if defined(__SSE__)
#include <pmmintrin.h>
#include <xmmintrin.h>

namespace {

void BM_DenormalGuard(benchmark::State& state, bool hostFlushes)
{
    const unsigned hostMode = _mm_getcsr();
    if (hostFlushes)
        _mm_setcsr(hostMode | _MM_FLUSH_ZERO_ON | _MM_DENORMALS_ZERO_ON);
    double x = 1.0;
    for (auto _ : state) {
        DenormalGuard guard;
        x *= 1.0000001;
        benchmark::DoNotOptimize(x);
    }
    _mm_setcsr(hostMode);
}

} // namespace

BENCHMARK_CAPTURE(BM_DenormalGuard, host_flushes_nothing, false);
BENCHMARK_CAPTURE(BM_DenormalGuard, host_flushes_already, true);
#endif
