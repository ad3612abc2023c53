# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps format-check layer-check tidy tidy-changed pot play test bench package perf fuzz build-dev build-asan build-release build-release-program web-deps web test-web bench-web clean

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

# The release build's program alone, with GCC 12 and with clang 14: warnings are errors there too, and
# the optimisers (-O3) warn of things the dev build's -O1 never sees. CI builds both after make test.
build-release-program: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target velkaro
	@cmake --preset release-clang >/dev/null
	@cmake --build --preset release-clang -j $(JOBS) --target velkaro

format-check: deps
	@scripts/check-format

layer-check:
	@scripts/check-layers

# clang-tidy over the game, its tools and benchmarks: about 20 minutes on two cores, so not part
# of `make test`. CI runs `tidy-changed`: only the sources changed since the base in .ci/tidy-base.
tidy: deps
	@JOBS=$(JOBS) scripts/tidy

# The catalogues' template from the sources, layouts and boss files, and every po/*.po brought up to it
# (new texts untranslated, changed ones fuzzy: the catalogue test names them until they are translated).
pot:
	@scripts/make-pot
	@for po in po/*.po; do msgmerge --quiet --update --backup=none --no-wrap --add-location=file $$po po/velkaro.pot; done

tidy-changed: deps
	@JOBS=$(JOBS) scripts/tidy --changed

play: build-release
	./build/release/velkaro $(ARGS)

test: format-check layer-check build-dev build-asan
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --preset dev -j $(JOBS)
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ctest --preset asan -j $(JOBS)

# The Debian package of the release build: build/release/velkaro_<version>_<arch>.deb, its files dated
# by the last commit (SOURCE_DATE_EPOCH), so two runs on one commit give the same bytes; then lintian,
# which fails it on any error or warning and lists the rest (README, "Packaging").
package: build-release
	@scripts/install-deps package
	@rm -f build/release/velkaro_*.deb
	@SOURCE_DATE_EPOCH=$$(git log -1 --format=%ct 2>/dev/null || stat -c %Y CHANGELOG.md) cpack --preset release >/dev/null
	@lintian --fail-on error,warning --display-info --tag-display-limit 0 build/release/velkaro_*.deb
	@ls build/release/velkaro_*.deb

bench: build-release
	@cmake --preset release -DVELKARO_BENCH=ON >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do $$b; done

# The window's weight beside an empty SDL2 window on the renderer the game picks there (the floor), under Xvfb
# with Mesa's software GL (no GPU); the ratios to the floor are printed.
# `make perf PERF_ARGS="--reference OTHER/velkaro"` measures another build in the same rounds.
perf: build-release
	xvfb-run -a -s "-screen 0 720x1280x24" env LIBGL_ALWAYS_SOFTWARE=1 build/release/perf-window $(PERF_ARGS)

# The browser build: build/web/ (index.html, velkaro.js, .wasm, .data), its libraries built once from
# Debian's sources into build/web-deps/.
web-deps:
	@scripts/install-deps web
	@JOBS=$(JOBS) scripts/build-web-deps

web: web-deps
	@cmake --preset web >/dev/null
	@cmake --build --preset web -j $(JOBS)

# The page in headless Chromium, beside the desktop program of the dev build.
test-web: web build-dev
	@[ web/node_modules/.package-lock.json -nt web/package-lock.json ] || \
	  (cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
	VELKARO_WEB_FONT=$(CURDIR)/build/web-obj/font/NotoSansCJKsc-game.otf SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
	  build/dev/tests/test_content --gtest_filter='FontCoverage.*' --gtest_brief=1
	node web/test-web.mjs build/web build/dev/velkaro build/web-test

# The page's sizes and its time to its first frame: medians of seven fresh loads on the open link, each
# round beside the page of WEB_REFERENCE_COMMIT (default: the last commit before the page was made
# small; built once into build/web-reference by web/build-reference, WEB_REFERENCE_COMMIT= for none),
# and on an emulated phone link (9 Mbit/s, 150 ms round trips).
WEB_REFERENCE_COMMIT ?= eb5a46d
bench-web: web
	@[ web/node_modules/.package-lock.json -nt web/package-lock.json ] || \
	  (cd web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null)
	@if [ -n "$(WEB_REFERENCE_COMMIT)" ]; then JOBS=$(JOBS) web/build-reference $(WEB_REFERENCE_COMMIT) build/web-reference; fi
	@node web/test-web.mjs --first-frame 7 build/web $(if $(WEB_REFERENCE_COMMIT),build/web-reference/web)

# Each fuzz harness for FUZZ_SECONDS (default 60) with clang's libFuzzer; see tests/fuzz/run-fuzzers.
FUZZ_SECONDS ?= 60
fuzz: deps
	@scripts/install-deps fuzz
	@JOBS=$(JOBS) tests/fuzz/run-fuzzers $(FUZZ_SECONDS)

clean:
	rm -rf build
