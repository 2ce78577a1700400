// Cost of the delay line per stereo frame at 48 kHz, in the situations that matter:
// plain settings, ping-pong with pitch glides under a swept time control, freeze, and all
// five sequencer tracks driving their controls; plain settings with a whole bar at 40 BPM
// in the largest delay memory, at 192 kHz; and plain settings with the transport running (the
// five Empty tracks clocked, as in a playing host) at blocks 64 and 1024, for the fixed cost
// of a block in the delay line alone: run it several times, the ratio of a single run is noise.
#include "Delay.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {
constexpr double kRate = 48000.0;

enum class Scene
{
    Default,
    PingPongPitchSweep,
    Freeze,
    FiveActiveTracks,
    WholeBarAt192k,
    DefaultPlaying,
};

double rateOf(Scene scene) { return scene == Scene::WholeBarAt192k ? 192000.0 : kRate; }
double tempoOf(Scene scene) { return scene == Scene::WholeBarAt192k ? 40.0 : 120.0; }

std::unique_ptr<Delay> makeDelay(Scene scene)
{
    auto d = std::make_unique<Delay>();
    d->setSampleRate(rateOf(scene));
    d->setSamplePerBeat(tempoOf(scene), rateOf(scene));
    if (scene == Scene::WholeBarAt192k)
        d->setTimeF(1.0);
    // The transport runs where it matters: a frozen loop sounds, and the sequencer is clocked.
    if (scene == Scene::Freeze || scene == Scene::FiveActiveTracks || scene == Scene::DefaultPlaying) {
        d->sequencer.play(0.0);
        d->play(0.0);
    }
    if (scene == Scene::PingPongPitchSweep) {
        d->setPingPong(true);
        d->setPitchActive(true);
        d->setSync(false);
    }
    if (scene == Scene::Freeze)
        d->setFreeze(true);
    if (scene == Scene::FiveActiveTracks)
        for (int t = 0; t < 5; ++t) {
            StepTrack* track = d->sequencer.getStepTrack(t);
            for (int k = 0; k < 32; ++k)
                track->setStepValue(k, 0.2 + 0.6 * ((k * 7 + t) % 32) / 31.0);
            track->empty = false;
            track->automationActive = true;
        }
    return d;
}

void BM_Delay(benchmark::State& state, Scene scene)
{
    const int block = static_cast<int>(state.range(0));
    auto d = makeDelay(scene);
    std::mt19937 gen(1);
    std::uniform_real_distribution<double> dist(-0.5, 0.5);
    std::vector<double> inL(block), inR(block), outL(block), outR(block);
    for (int i = 0; i < block; ++i) {
        inL[i] = dist(gen);
        inR[i] = dist(gen);
    }
    double* in[] = {inL.data(), inR.data()};
    double* out[] = {outL.data(), outR.data()};
    double sweep = 0.0;
    for (auto _ : state) {
        if (scene == Scene::PingPongPitchSweep) {
            sweep = sweep >= 1.0 ? 0.0 : sweep + 0.002;
            d->setTimeF(0.3 + 0.4 * sweep);
        }
        d->setSamplePerBeat(tempoOf(scene), rateOf(scene));
        d->process2(in, out, block, 2);
        benchmark::DoNotOptimize(outL.data());
        benchmark::ClobberMemory();
    }
    // Seconds per stereo frame, shown with its SI prefix ("23.1n" is 23.1 ns).
    state.counters["time_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * block,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK_CAPTURE(BM_Delay, a_default, Scene::Default)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(BM_Delay, b_pingpong_pitch_sweep, Scene::PingPongPitchSweep)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(BM_Delay, c_freeze, Scene::Freeze)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(BM_Delay, d_five_active_tracks, Scene::FiveActiveTracks)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(BM_Delay, e_whole_bar_192k, Scene::WholeBarAt192k)->Arg(64)->Arg(512);
BENCHMARK_CAPTURE(BM_Delay, f_default_playing, Scene::DefaultPlaying)->Arg(64)->Arg(1024);

BENCHMARK_MAIN();
