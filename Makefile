# Front door of the build. Every target sets up what it needs, so on a fresh Debian machine
# `make play` and `make test` are all there is to type. The real work is in CMakePresets.json.

SHELL := /bin/bash
.SHELLFLAGS := -eo pipefail -c
.DEFAULT_GOAL := help

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# emscripten's JS optimiser finds Debian's packaged acorn only through this.
export NODE_PATH := /usr/share/nodejs
# Debian freezes emscripten's cache with its libraries prebuilt, so a read-only cache is fine for
# every user; pointing EM_CACHE elsewhere would lose those libraries. Nothing to set here.

# Sources clang-format keeps in shape; folders that do not exist yet are skipped.
FORMAT_DIRS := engine game apps platform tests bench tools
# Arguments handed to trayfall-sim by `make play`.
PLAY_ARGS ?=

.NOTPARALLEL:
.PHONY: help bootstrap test test-native test-web debug web play bench asan format format-check clean

help:
	@echo "make play          run the game (for now: headless, through trayfall-sim once it exists)"
	@echo "make test          set up, build and run every test natively and under Node (web build)"
	@echo "make bench         build the release preset and run the benchmarks"
	@echo "make asan          build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
	@echo "make format        clang-format the sources in place (format-check: only report)"
	@echo "make bootstrap     install the Debian packages the build needs (only missing ones)"
	@echo "make clean         remove build/"

bootstrap:
	@scripts/bootstrap

# `preset-NAME`: configure and build one preset.
preset-%: bootstrap
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)

# Each run keeps its CTest log beside the build so `make test` can close with both summaries.
test-native: preset-debug
	ctest --preset debug --output-on-failure -j $(JOBS) | tee build/debug/ctest-summary.log

test-web: preset-web
	ctest --preset web --output-on-failure -j $(JOBS) | tee build/web/ctest-summary.log

test: test-native test-web
	@echo "== make test: all passed =="
	@echo "native: $$(grep -h 'tests passed' build/debug/ctest-summary.log)"
	@echo "web:    $$(grep -h 'tests passed' build/web/ctest-summary.log)"

debug: preset-debug
web: preset-web

# Until the windowed game exists, playing means running the bundled levels headless.
play: preset-debug
	@if cmake --build --preset debug --target help | grep -q '^trayfall-sim:'; then \
	  cmake --build --preset debug --target trayfall-sim; \
	  echo "make play: no windowed game yet; running the bundled levels headless in trayfall-sim"; \
	  ./build/debug/apps/trayfall-sim $(PLAY_ARGS); \
	else \
	  echo "make play: nothing to play yet. The headless simulator (trayfall-sim) arrives with the"; \
	  echo "gameplay, and the windowed game after it. The build itself is fine: try 'make test'."; \
	fi

bench: preset-release
	@if [ -x build/release/bench/trayfall_bench ]; then \
	  ./build/release/bench/trayfall_bench; \
	else \
	  echo "make bench: no benchmarks yet (bench/ has no sources)"; \
	fi

asan: preset-asan
	ctest --preset asan --output-on-failure -j $(JOBS)

format: bootstrap
	@find $(wildcard $(FORMAT_DIRS)) -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

format-check: bootstrap
	@find $(wildcard $(FORMAT_DIRS)) -name '*.h' -o -name '*.cpp' | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf build
