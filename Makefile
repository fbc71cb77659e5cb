# Road Rules: the two commands a fresh machine needs are `make run` and `make test`.
.PHONY: deps run test bench screenshots release debug clean format web web-test fuzz tsan

JOBS ?= $(shell nproc)

deps:
	scripts/install-deps

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

# The game in a window where there is a display; on a machine without one, the whole game
# played headless by the autopilot.
run: release
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then build/release/roadrules play; \
	else echo "make run: no display here, so the autopilot plays the game headless"; build/release/roadrules autoplay; fi

test: debug
	ctest --preset debug

# Pictures of the game as a player sees it, drawn headless, into docs/screenshots/.
screenshots: release
	mkdir -p docs/screenshots
	build/release/roadrules --data-dir $$(mktemp -d) run scripts/screenshots.play

# Every fuzz target for FUZZ_SECONDS each, FUZZ_JOBS at a time, each as FUZZ_WORKERS processes
# (tests/fuzz/); an input that fails is kept in build/fuzz/fuzz-findings/TARGET/.
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
FUZZ_WORKERS ?= 1
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_WORKERS=$(FUZZ_WORKERS) tests/fuzz/run-fuzzers.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The ad network's delivery off the main thread under ThreadSanitizer; builds only that test.
tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan

bench: release
	build/release/bench/roadrules_bench

# The game as a web page in build/web/ (Emscripten, on libraries built once into a cache outside
# the tree by scripts/install-web-deps); serve the folder and open index.html.
WEB_JOBS ?= 4
web:
	@prefix=$$(scripts/install-web-deps) && . "$$prefix/env.sh" && export ROADRULES_WEB_PREFIX="$$prefix" && \
	  fresh=; [ "$$(cat build/web-cmake/.libraries 2>/dev/null)" = "$$prefix" ] || fresh=--fresh; \
	  cmake --preset web $$fresh >/dev/null && echo "$$prefix" > build/web-cmake/.libraries && \
	  cmake --build --preset web -j $(WEB_JOBS)

# The page in headless Chromium (notice, menu, a level, saves across a reload) and the play
# scripts under node in the wasm build, against the native build's results.
web-test: web debug
	scripts/web-test

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
