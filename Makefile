# The two commands of the README: `make play` and `make test`. Both do all set-up first.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
PLAY_ARGS ?=

.PHONY: deps configure build play test test-asan bench content-pictures gameplay-pictures look-pictures startup-pictures menu-pictures package fuzz fuzz-smoke drill drill-faults clean

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	@scripts/play $(BUILD) $(PLAY_ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan

bench: build
	@scripts/run-benchmarks $(BUILD)

# Offscreen pictures of every generated animal kind and rifle, into build/<preset>/content-pictures.
content-pictures: build
	@$(BUILD)/tools/contentshots/contentshots $(BUILD)/content-pictures

# Offscreen pictures of the shot in the gameplay scene (scope, follow shot, corpse, thermal view), into
# build/<preset>/gameplay-pictures.
gameplay-pictures: build
	@$(BUILD)/tools/gameshots/gameshots $(BUILD)/gameplay-pictures

# Offscreen pictures of the landscape at fixed poses (start, lake vista in forest and snow, a
# scope view, the rifle), into build/<preset>/look-pictures.
look-pictures: build
	@$(BUILD)/tools/lookshots/lookshots $(BUILD)/look-pictures

# A .deb of the program, its content, a desktop entry, an icon and its documents, into
# build/<preset>; lintian checks it, then it is unpacked into a staging root and the game played
# headless from there with the build folder out of reach.
package: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls -1 $(CURDIR)/$(BUILD)/wildscope_*.deb
	@lintian --fail-on error,warning $$(ls -1t $(BUILD)/wildscope_*.deb | head -n 1)
	@tests/install/staging-install.sh --deb $$(ls -1t $(BUILD)/wildscope_*.deb | head -n 1)

# libFuzzer on every reader, FUZZ_SECONDS each (clang, build/fuzz), seeded from the content.
FUZZ_SECONDS ?= 600
fuzz: build
	@scripts/fuzz $(FUZZ_SECONDS) $(BUILD)/content

# A few seconds of each fuzz target, for CI.
fuzz-smoke: build
	@scripts/fuzz 5 $(BUILD)/content

# The kill drill at full size: the game SIGKILLed 200 times while it plays and saves.
DRILL_KILLS ?= 200
drill: build
	@$(BUILD)/tests/drill/kill_drill --kills $(DRILL_KILLS) --program $(BUILD)/wildscope

# The data folder out of reach while the game plays (read-only, a full disk, a second game), then
# given back; DRILL_RUNS runs of each.
DRILL_RUNS ?= 100
drill-faults: build
	@for f in readonly full second; do \
	  $(BUILD)/tests/drill/kill_drill --fault $$f --kills $(DRILL_RUNS) --program $(BUILD)/wildscope || exit 1; \
	done

# Offscreen pictures of the start-up chain (consent panel, splash, loader, rewarded-video panel),
# into build/<preset>/startup-pictures.
startup-pictures: build
	@$(BUILD)/tools/startupshots/startupshots $(BUILD)/startup-pictures

# Offscreen pictures of the menus, choosers, level lists, loading panel and gun shop, clicked through
# from a fresh saved progress, into build/<preset>/menu-pictures.
menu-pictures: build
	@$(BUILD)/tools/menushots/menushots $(BUILD)/menu-pictures

clean:
	rm -rf build
