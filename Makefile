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

# Sources clang-format keeps in shape.
FORMAT_DIRS := engine game apps platform tests bench tools
# Arguments handed to trayfall by `make play`, and to trayfall-sim by `make sim`.
PLAY_ARGS ?=
SIM_ARGS ?=

.NOTPARALLEL:
.PHONY: help bootstrap fuzz soak kill-test test test-native test-web debug web serve web-size bench-web play sim screenshots bench levels levels-check asan format format-check clean

help:
	@echo "make play          open the game's window on the bundled levels, with your saved progress"
	@echo "make sim           play every bundled level headless by its winning script (trayfall-sim)"
	@echo "make screenshots   redraw docs/screenshots/ from scripted runs of the window (under Xvfb)"
	@echo "make test          set up, build and run every test natively and under Node (web build)"
	@echo "make bench         build the release preset and run the benchmarks"
	@echo "make web           build the web game into build/web-game/ (page, trayfall.js, trayfall.wasm)"
	@echo "make serve         build it and serve it on http://localhost:8000/ (HOST=0.0.0.0 for a phone)"
	@echo "make web-size      what a player downloads: each file raw, gzip -9 and Brotli"
	@echo "make bench-web     the page in headless Chromium as a phone, 1x and 4x, beside a clear-only page; the hint's answer times"
	@echo "make levels        rebuild the bundled levels from assets/levels/recipe.json"
	@echo "make levels-check  make them again elsewhere and compare every file byte for byte"
	@echo "make asan          build and test with AddressSanitizer and UndefinedBehaviorSanitizer"
	@echo "make fuzz          run every fuzz target FUZZ_SECONDS (default 60) each; FUZZ_TARGETS picks some"
	@echo "make soak          SOAK_GAMES (default 10000) seeded random games under ASan and UBSan"
	@echo "make kill-test     KILLS (default 500) hard kills of a process saving its progress"
	@echo "make format        clang-format the sources in place (format-check: only report)"
	@echo "make bootstrap     install the Debian packages the build needs (only missing ones)"
	@echo "make sounds        render every sound recipe to build/sounds/<clip>.wav"
	@echo "make clean         remove build/"

bootstrap:
	@scripts/bootstrap

# `preset-NAME`: configure and build one preset.
preset-%: bootstrap
	cmake --preset $*
	cmake --build --preset $* -j $(JOBS)

# Each run keeps its CTest log beside the build so `make test` can close with both summaries.
# The OpenAL wave tests hear the game in real time, alone, after the others; one of them that
# fails is run once more, as a busy machine can smear what they hear (twice fails the run). Every
# other test must pass the first time.
test-native: preset-debug
	ctest --preset debug --output-on-failure -j $(JOBS) -E '^OpenAlWaveTest[.]' | tee build/debug/ctest-summary.log
	ctest --preset debug --output-on-failure -R '^OpenAlWaveTest[.]' --repeat until-pass:2 | tee -a build/debug/ctest-summary.log

# The browser tests and the size check look at the web game's page, so it is built first.
test-web: preset-web preset-web-game
	ctest --preset web --output-on-failure -j $(JOBS) | tee build/web/ctest-summary.log

test: test-native test-web
	@echo "== make test: all passed =="
	@echo "native: $$(grep -h 'tests passed' build/debug/ctest-summary.log)"
	@echo "web:    $$(grep -h 'tests passed' build/web/ctest-summary.log)"

debug: preset-debug
web: preset-web-game

# The page on this machine's loopback address; HOST=0.0.0.0 serves it to the local network (a
# phone on the same Wi-Fi opens http://<this machine's address>:8000/).
HOST ?= 127.0.0.1
PORT ?= 8000
serve: web
	node scripts/web/serve.mjs --dir build/web-game --host $(HOST) --port $(PORT)

web-size: web
	@node scripts/web/size.mjs build/web-game --limit 300000

bench-web: web
	node bench/web/startup.mjs
	node bench/web/hint.mjs

# The game in its window, on the bundled levels, with the player's own store in the data folder
# ($XDG_DATA_HOME/trayfall, else ~/.local/share/trayfall). Only the program is built.
PLAY_BIN := build/debug/apps/trayfall/trayfall
play: bootstrap
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target trayfall
	$(PLAY_BIN) $(PLAY_ARGS)

# Headless: every bundled level, in file order, played by its winning script, with one store file
# so progress carries from level to level (the store starts fresh at each `make sim`).
PLAY_SIM := build/debug/apps/trayfall-sim/trayfall-sim
SIM_STORE := build/debug/sim-progress.db
sim: bootstrap
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target trayfall-sim
	@echo "playing each bundled level by assets/levels/solutions/<n>.sim (full output: $(PLAY_SIM) --help)"
	@rm -f $(SIM_STORE) $(SIM_STORE)-wal $(SIM_STORE)-shm
	@for n in $$(ls assets/levels | sed -n 's/^\([0-9][0-9]*\)\.json$$/\1/p' | sort -n); do \
	  script=assets/levels/solutions/$$n.sim; \
	  if [ ! -f $$script ]; then echo "file $$n: no solution script, skipped"; continue; fi; \
	  $(PLAY_SIM) --store $(SIM_STORE) --script $$script --summary $(SIM_ARGS); \
	done

screenshots: bootstrap
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target trayfall trayfall-sim
	scripts/screenshots

bench: preset-release
	./build/release/bench/trayfall_bench
	@# The renderer's frame runs in its own process, so its peak memory is its own.
	./build/release/bench/trayfall_render_bench

# The bundled levels, their winning scripts, the level list, docs/levels.md, the plot of the
# players' win rates and the contact sheet of every level, all from the one recipe; the same
# recipe always gives the same files (tools/levels/make-levels).
LEVEL_TOOL := build/release/apps/trayfall-level/trayfall-level
LEVELS_CHECK := build/levels-check
levels: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target trayfall-level
	tools/levels/make-levels $(LEVEL_TOOL) $(JOBS) assets/levels docs
	@echo "make levels: the table of the bundled levels is in docs/levels.md"

# `make levels` once more into $(LEVELS_CHECK), compared byte for byte with what is in the tree,
# and the recipe laid out again by its script: any difference is listed and fails the check.
levels-check: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target trayfall-level
	rm -rf $(LEVELS_CHECK)
	mkdir -p $(LEVELS_CHECK)/docs
	cp docs/levels.md $(LEVELS_CHECK)/docs/levels.md
	tools/levels/make-levels $(LEVEL_TOOL) $(JOBS) $(LEVELS_CHECK)/levels $(LEVELS_CHECK)/docs
	python3 tools/levels/make_recipe.py > $(LEVELS_CHECK)/recipe.json
	@status=0; \
	diff -r -q -x recipe.json assets/levels $(LEVELS_CHECK)/levels || status=1; \
	cmp assets/levels/recipe.json $(LEVELS_CHECK)/recipe.json || status=1; \
	for f in levels.md levels/rates.csv levels/win-rates.png levels/contact-sheet.png; do \
	  cmp docs/$$f $(LEVELS_CHECK)/docs/$$f || status=1; \
	done; \
	if [ $$status = 0 ]; then echo "make levels-check: every file the recipe makes is the same, byte for byte"; fi; \
	exit $$status

asan: preset-asan
	ctest --preset asan --output-on-failure -j $(JOBS)

# libFuzzer targets for every reader of outside input (tests/fuzz/): a separate clang build with
# AddressSanitizer and UndefinedBehaviorSanitizer, then each target in turn.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz: preset-fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) tests/fuzz/run-fuzzers $(FUZZ_TARGETS)

# Seeded random games with the invariants of play checked after every frame, under the sanitizers.
# Every violation prints its seed and the simulator files that replay it (build/soak-repro/).
SOAK_GAMES ?= 10000
SOAK_FIRST_SEED ?= 1
soak: bootstrap
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target trayfall-soak
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  build/asan/tests/soak/trayfall-soak --games $(SOAK_GAMES) --first-seed $(SOAK_FIRST_SEED) \
	  --repro-dir build/soak-repro

# The kill test with many more kills than the ordinary test run's 40.
KILLS ?= 500
kill-test: preset-debug
	TF_KILLS=$(KILLS) build/debug/tests/kill/kill_tests

format: bootstrap
	@find $(FORMAT_DIRS) -name '*.h' -o -name '*.cpp' | xargs -r clang-format -i

format-check: bootstrap
	@find $(FORMAT_DIRS) -name '*.h' -o -name '*.cpp' | xargs -r clang-format --dry-run -Werror

clean:
	rm -rf build

.PHONY: sounds
# Every sound recipe rendered to a WAV file, to listen to or to look at with sox.
sounds: preset-debug
	build/debug/apps/trayfall-sounds/trayfall-sounds build/sounds
