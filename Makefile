# The two commands of the README: `make play` and `make test`. Both do all set-up first.
PRESET ?= release
BUILD := build/$(PRESET)
JOBS ?= $(shell nproc)
PLAY_ARGS ?=

.PHONY: deps configure build play test test-asan bench content-pictures gameplay-pictures clean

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

clean:
	rm -rf build
