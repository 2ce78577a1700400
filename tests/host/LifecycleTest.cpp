// Activation, state and instance lifecycles as hosts run them.
#include "BundleFixture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <dlfcn.h>
#include <random>
#include <optional>
#include <malloc.h>
#include <thread>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ONDREL3_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ONDREL3_ASAN 1
#endif
#ifdef ONDREL3_ASAN
#include <sanitizer/allocator_interface.h>
#endif

using namespace ondrel3;
using namespace ondrel3::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

using LifecycleTest = BundleTest;

double peakOf(const std::vector<float>& signal, size_t from, size_t to)
{
    return std::abs(signal[peakIndex(signal, from, to)]);
}

enum class Interruption
{
    None,
    Reactivate,
    ProcessingOffOn
};

// Feeds an impulse, interrupts the render 5000 frames later the way a host may, then renders silence: the echo
// due 11025 frames after the impulse comes from the delay memory that survived the interruption.
double echoAfter(host::PluginInstance& plugin, Interruption interruption)
{
    const size_t at = 44100;
    auto before = render(plugin, impulse<float>(2, at + 5000, at), 512);
    if (interruption == Interruption::Reactivate) {
        plugin.setProcessing(false);
        EXPECT_EQ(plugin.setActive(false), kResultOk);
        EXPECT_EQ(plugin.setActive(true), kResultOk);
        plugin.setProcessing(true);
    } else if (interruption == Interruption::ProcessingOffOn) {
        plugin.setProcessing(false);
        plugin.setProcessing(true);
    }
    auto after = render(plugin, Channels<float>(2, std::vector<float>(10000)), 512);
    return peakOf(after[0], 11025 - 5000 - 200, 11025 - 5000 + 200);
}

#ifdef ONDREL3_ASAN
constexpr size_t kSanitizerExitListPerLoad = 1040; // one block of 32 entries
#else
constexpr size_t kSanitizerExitListPerLoad = 0;
#endif

// Bytes the process holds on its heap now (the sanitizer's allocator when it owns the heap).
size_t heapInUse()
{
#ifdef ONDREL3_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace

TEST_F(LifecycleTest, DelayMemorySurvivesDeactivationAndProcessingToggles)
{
    auto uninterrupted = started();
    ASSERT_TRUE(uninterrupted);
    const double reference = echoAfter(*uninterrupted, Interruption::None);
    ASSERT_GT(reference, 0.05);
    for (auto interruption : {Interruption::Reactivate, Interruption::ProcessingOffOn}) {
        SCOPED_TRACE(static_cast<int>(interruption));
        auto plugin = started();
        ASSERT_TRUE(plugin);
        EXPECT_GT(echoAfter(*plugin, interruption), 0.5 * reference);
    }
}

TEST_F(LifecycleTest, StateCanBeTakenWhileBlocksAreProcessed)
{
    auto plugin = started();
    ASSERT_TRUE(plugin);
    const auto quiet = plugin->componentState();
    std::atomic<bool> done {false};
    std::atomic<bool> finite {true};
    std::atomic<int> taken {0};
    std::thread audio([&] {
        auto input = noise(2, 64);
        Channels<float> output(2, std::vector<float>(64));
        float* in[2] = {input[0].data(), input[1].data()};
        float* out[2] = {output[0].data(), output[1].data()};
        // Renders on until the main thread has taken a few states, however the threads are scheduled.
        for (int block = 0; block < 3000 || taken < 20; ++block) {
            plugin->process(in, out, 64);
            if (!std::isfinite(output[0][0]) || !std::isfinite(output[1][63]))
                finite = false;
        }
        done = true;
    });
    std::optional<std::vector<uint8_t>> last;
    while (!done) {
        last = plugin->componentState();
        EXPECT_EQ(last.has_value(), quiet.has_value());
        if (last && quiet) {
            EXPECT_EQ(last->size(), quiet->size());
        }
        ++taken;
    }
    audio.join();
    EXPECT_GE(taken, 20);
    EXPECT_TRUE(finite);
    if (last) {
        auto restored = instantiate();
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->setComponentState(*last), kResultOk) << "a chunk taken mid-render must load";
    }
}

TEST_F(LifecycleTest, ManyInstancesCreatedAndDestroyedInAnyOrder)
{
    IPtr<host::RunLoop> mainLoop = owned(new host::RunLoop);
    host::HostOptions options;
    options.sharedRunLoop = mainLoop;
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::unique_ptr<host::PluginInstance>> plugins;
        for (int i = 0; i < 8; ++i) {
            plugins.push_back(started(i % 2 ? 48000 : 44100, 512, i % 3 ? kSample32 : kSample64, options));
            ASSERT_TRUE(plugins.back());
        }
        std::shuffle(plugins.begin(), plugins.end(), random);
        while (!plugins.empty()) {
            for (auto& plugin : plugins) {
                plugin->processorMessages().clear();
                render(*plugin, noise(2, 441), 441);
            }
            mainLoop->advance(10);
            for (auto& plugin : plugins)
                EXPECT_EQ(plugin->processorMessages().count("AudioData"), 1u) << "every instance ticks";
            plugins.erase(plugins.begin() + static_cast<long>(random() % plugins.size()));
        }
        EXPECT_EQ(mainLoop->timerCount(), 0u) << "no timer may outlive the instances";
        EXPECT_EQ(mainLoop->advance(50), 0);
    }
}

TEST_F(LifecycleTest, AHundredLoadsAndUnloadsWithInstancesAliveLeaveTheHeapAsItWas)
{
    module.reset();
    size_t settled = 0;
    for (int load = 0; load < 100; ++load) {
        std::string error;
        auto reloaded = host::BundleModule::load(ONDREL3_BUNDLE, error);
        ASSERT_TRUE(reloaded) << error;
        {
            // Two instances alive at once, one rendering, as a session holds them.
            auto first = host::PluginInstance::create(*reloaded, error);
            auto second = host::PluginInstance::create(*reloaded, error);
            ASSERT_TRUE(first && second) << error;
            ASSERT_EQ(first->start(44100, 256), kResultOk);
            auto out = render(*first, Channels<float>(2, std::vector<float>(1024, 0.25f)), 256);
            first->advanceTime(20);
            ASSERT_TRUE(std::isfinite(out[0][1000]));
        }
        reloaded.reset();
        if (load == 9) // the first loads fill caches that live as long as the process
            settled = heapInUse();
    }
    // A leak of even a few hundred bytes a load would show over ninety loads. AddressSanitizer follows each
    // static destructor the module registers with one of its own that stays, so the C library's exit list
    // grows by a block a load there; leaks of the module's own objects are left to the leak checker.
    EXPECT_LT(heapInUse(), settled + 16 * 1024 + 90 * kSanitizerExitListPerLoad) << "from " << settled << " bytes";
}

TEST_F(LifecycleTest, ModuleUnloadsAndLoadsAgain)
{
    const auto library = module->libraryPath();
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        if (!module) {
            std::string error;
            module = host::BundleModule::load(ONDREL3_BUNDLE, error);
            ASSERT_TRUE(module) << error;
        }
        {
            auto plugin = started();
            ASSERT_TRUE(plugin);
            EXPECT_NEAR(static_cast<double>(measureEchoDelay(*plugin, 44100)), 11025, 2);
            plugin->advanceTime(30);
        }
        module.reset();
        EXPECT_EQ(dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed in memory";
    }
}
