# The two commands of the README; each does its own set-up on a fresh Debian machine.
BUILD   ?= build
JOBS    ?= 2
CONFIG  ?= Release
CMAKE_FLAGS ?=
# CI holds our code to no warnings at all.
ifdef CI
CMAKE_FLAGS += -DONDREL3_WERROR=ON
endif

.PHONY: all deps configure build test sanitize fuzz run bench instructions soak clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CONFIG) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# Our C++ in its clang-format style; the whole suite in the release build; then again under AddressSanitizer
# and UndefinedBehaviorSanitizer with every fuzz target's regression corpus and FUZZ_SECONDS of fuzzing each,
# and the thread hand-offs under ThreadSanitizer. Tests never read or write the user's own preferences: they
# get a folder of their own.
FUZZ_SECONDS ?= 30
test: build
	@scripts/check-format
	@rm -rf $(BUILD)/test-config && mkdir -p $(BUILD)/test-config
	@XDG_CONFIG_HOME=$(abspath $(BUILD))/test-config ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)
	@$(MAKE) --no-print-directory sanitize

sanitize: deps
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/sanitize both

# Every fuzz target for FUZZ_SECONDS (e.g. make fuzz FUZZ_SECONDS=3600); what breaks one is kept in fuzz/corpus.
fuzz: deps
	@JOBS=$(JOBS) FUZZ_SECONDS=$(FUZZ_SECONDS) CMAKE_FLAGS="$(CMAKE_FLAGS)" scripts/sanitize fuzz

# Builds, installs the bundle into ~/.vst3 and renders the demo through the installed copy, as a host would load it.
run: build
	@cmake --build $(BUILD) --target install-vst3 >/dev/null
	@echo "make run: built $(BUILD)/Ondrel3.vst3 and installed it as $(HOME)/.vst3/Ondrel3.vst3"
	@echo "make run: installed the factory presets into $(HOME)/.vst3/presets/Velmora/Ondrel3"
	@mkdir -p out
	@$(BUILD)/tools/ondrel3-render --demo --out out/demo.wav --plugin $(HOME)/.vst3/Ondrel3.vst3
	@echo "make run: rendered the demo groove through the installed plug-in into out/demo.wav"
	@$(BUILD)/tools/ondrel3-editor-snapshot --plugin $(HOME)/.vst3/Ondrel3.vst3 1=out/editor.png 2=out/editor@2x.png >/dev/null
	@echo "make run: drew the editor playing the demo into out/editor.png (100 %) and out/editor@2x.png (200 %)"

# The delay line alone, then the whole plug-in as a host runs it, with the ratios it is held to: the machine is
# shared and changes speed every few seconds, so every case runs briefly once a round and each ratio is taken
# within a round. Where the limit loop's source is at hand (LIMIT_SOURCE), it is built and runs at the start of
# every round on the same machine: its `locals` figure is the yardstick of the first ratio.
LIMIT_SOURCE ?= ../shared/perf/limit.cpp
bench: build
	@$(BUILD)/bench/ondrel3-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	@limit=; if [ ! -f "$(LIMIT_SOURCE)" ]; then \
		echo "limit loop: no $(LIMIT_SOURCE) (set LIMIT_SOURCE=), so its ratio is left out"; \
	elif g++ -O2 -std=c++17 -o $(BUILD)/limit "$(LIMIT_SOURCE)"; then limit=$(BUILD)/limit; \
	else echo "limit loop: $(LIMIT_SOURCE) did not build, so its ratio is left out"; fi; \
	$(BUILD)/bench/plugin/ondrel3-plugin-bench --rounds=15 --benchmark_min_time=0.1 $${limit:+--limit_loop=$$limit}
	@$(BUILD)/bench/editor/ondrel3-editor-bench --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

# What a block of the whole plug-in, and of the delay line in it, costs in instructions (fixed per block, per frame),
# counted by callgrind: the same on every run, unlike the times of make bench on a shared machine.
instructions: build
	@scripts/instruction-counts $(BUILD)

# An hour of audio through the bundle with everything randomly done to it (SOAK_SECONDS to change).
SOAK_SECONDS ?= 3600
soak: build
	@$(BUILD)/tools/ondrel3-soak --seconds $(SOAK_SECONDS)

clean:
	@rm -rf $(BUILD)
