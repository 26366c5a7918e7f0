# Short names for the usual tasks; the CMake presets do the work.
.POSIX:
.PHONY: all release run test bench clean

all: release

release:
	cmake --preset release
	cmake --build --preset release --parallel

run: release
	./build/release/wordpage

test:
	cmake --preset dev
	cmake --build --preset dev --parallel
	ctest --preset dev

bench: release
	cmake --build --preset release --target bench

clean:
	rm -rf build
