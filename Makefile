# The two commands of the README; each does its own set-up on a fresh Debian machine.
BUILD   ?= build
JOBS    ?= 2
CONFIG  ?= Release
CMAKE_FLAGS ?=

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(CONFIG) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

run: build
	@mkdir -p out
	@$(BUILD)/tools/delay-demo out/delay-demo.wav

bench: build
	@$(BUILD)/bench/ondrel3-bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

clean:
	@rm -rf $(BUILD)
