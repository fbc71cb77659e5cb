# Road Rules: the two commands a fresh machine needs are `make run` and `make test`.
.PHONY: deps run test bench release debug clean format

JOBS ?= $(shell nproc)

deps:
	scripts/install-deps

release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

run: release
	build/release/roadrules autoplay

test: debug
	ctest --preset debug

bench: release
	build/release/bench/roadrules_bench

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf build
