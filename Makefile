# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps format-check layer-check tidy play test bench package perf build-dev build-asan build-release clean

deps:
	@scripts/install-deps

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

build-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

format-check: deps
	@scripts/check-format

layer-check:
	@scripts/check-layers

# clang-tidy over the game, its tools and benchmarks: a few minutes, so not part of `make test`.
tidy: deps
	@JOBS=$(JOBS) scripts/tidy

play: build-release
	./build/release/velkaro $(ARGS)

test: format-check layer-check build-dev build-asan
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --preset dev -j $(JOBS)
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --preset asan -j $(JOBS)

# The Debian package of the release build: build/release/velkaro_<version>_<arch>.deb.
package: build-release
	@cpack --preset release >/dev/null
	@ls build/release/velkaro_*.deb

bench: build-release
	@cmake --preset release -DVELKARO_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do $$b; done

# The window's weight beside an empty SDL2 window, under Xvfb with Mesa's software GL (no GPU).
# `make perf PERF_ARGS="--reference OTHER/velkaro"` measures another build in the same rounds.
perf: build-release
	xvfb-run -a -s "-screen 0 720x1280x24" env LIBGL_ALWAYS_SOFTWARE=1 build/release/perf-window $(PERF_ARGS)

clean:
	rm -rf build
