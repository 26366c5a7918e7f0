# Short names for the usual tasks; the CMake presets do the work.
.POSIX:
.PHONY: all release run test release-test cross musl bench bench-build install uninstall package package-check \
	sanitize clang posix lint memcheck oldest distro-flags newest-debian clean

PREFIX = /usr/local
# BUILD configures the preset named after it and builds it into its folder,
# build/<preset>, on every processor it may use (nproc heeds a CPU affinity
# mask, getconf does not); CHECK then runs its tests, with the test options
# given here once for every preset.
# A CMake too old for the presets is refused first, with where a newer one
# comes from.
JOBS = CMAKE_BUILD_PARALLEL_LEVEL=$$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN)
CMAKE_NEEDED = cmake/require_cmake.sh 3.22
PRESET = $(CMAKE_NEEDED) && cmake --preset
BUILD = $(JOBS) sh -c '$(PRESET) "$$0" && cmake --build "build/$$0"'
CHECK = $(JOBS) sh -c '$(PRESET) "$$0" && cmake --build "build/$$0" && \
	ctest --test-dir "build/$$0" --output-on-failure --no-tests=error'
VALGRIND = valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible \
	--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99
SOURCES = src/*.cpp src/*.hpp tests/*.cpp tests/*.hpp bench/*.cpp
SCRIPTS = .ci/run bench/*.sh tests/*.sh packaging/*.sh cmake/*.sh
# Each is built by its cross compiler and tested under its emulator.
CROSS = i686-linux aarch64-linux s390x-linux armel-linux armhf-linux riscv64-linux ppc64el-linux \
	aarch64-linux-clang windows
# Debian's musl-tools, whose C library the musl build links.
MUSL_COMPILER = musl-gcc

all: release

release:
	$(BUILD) release

run: release
	./build/release/wordpage

test:
	$(CHECK) dev

# Every test, run against the optimised, static program that is shipped.
release-test:
	$(CHECK) release-test

cross:
	for target in $(CROSS); do $(CHECK) "$$target" || exit 1; done

# The static program on musl, tested by the program tests built for this
# machine, which run against it as release-test runs them against release.
musl:
	$(CHECK) musl

# The static release build, the dynamic package build and, where musl is
# installed, the static musl build, each beside a minimal program built and
# linked the same way, and all beside a program with no C library.
bench: release
	$(BUILD) package
	cmake --build build/release --parallel --target bench_programs
	cmake --build build/package --parallel --target run_programs
	if command -v $(MUSL_COMPILER) >/dev/null 2>&1; then \
		$(BUILD) musl && cmake --build build/musl --parallel --target run_programs && \
		bench/report.sh build/release build/package build/musl; \
	else \
		echo "$(MUSL_COMPILER) is not installed: no musl build"; \
		bench/report.sh build/release build/package; \
	fi

# The benchmarks' programs, built but not run.
bench-build: release
	cmake --build build/release --parallel --target bench_programs

install: release
	DESTDIR="$(DESTDIR)" cmake --install build/release --strip --prefix "$(PREFIX)"

# Removes what the last make install put in place, as its record lists it.
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DRECORD=build/release/install_record.txt -P cmake/uninstall.cmake

# The Debian and RPM packages, the archives of the static builds for
# Windows and for each Linux machine, and the source archive, with their
# checksums: the release.  The x86-64 Linux archive comes from the musl
# build, where there is one; aarch64-linux-clang builds aarch64-linux's
# machine again, and is a test build only.
PACKAGED = package $(CROSS:aarch64-linux-clang=)
package:
	$(CMAKE_NEEDED)
	musl=musl; command -v $(MUSL_COMPILER) >/dev/null 2>&1 || \
		{ musl=""; echo "$(MUSL_COMPILER) is not installed: no archive from the musl build"; }; \
	$(JOBS) packaging/release.sh build/release-files $(PACKAGED) $$musl

# Checks the release that make package makes: built twice, it is the same;
# the packages pass lintian and rpmlint, and hold what they should.
package-check:
	$(JOBS) packaging/check.sh

sanitize:
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		$(CHECK) asan

clang:
	$(CHECK) clang

# Every test, with the program and the harness that starts it built on
# POSIX alone, as on a system without the GNU extensions.
posix:
	$(CHECK) posix

# clang-tidy needs the Windows headers for the Windows console, which the
# cross build checks with its warnings as errors.  cppcheck cannot see test
# parameters used inside the test macros, so it takes their members for
# unused.
lint:
	$(PRESET) dev
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy -p build/dev --quiet --warnings-as-errors='*' src/main.cpp src/console.cpp src/system_posix.cpp \
		tests/*.cpp bench/*.cpp
	cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ \
		--enable=warning,style,performance,portability --inline-suppr --library=googletest \
		--suppress=missingIncludeSystem --suppress='unusedStructMember:tests/*' \
		-I src src tests bench
	shellcheck $(SCRIPTS)

# The second run checks the path of a failed write, which must end in status 1.
memcheck:
	$(PRESET) dev
	cmake --build build/dev --parallel --target wordpage
	$(VALGRIND) ./build/dev/wordpage </dev/null >/dev/null
	status=0; $(VALGRIND) ./build/dev/wordpage </dev/null >/dev/full || status=$$?; test $$status -eq 1

# Every test with the oldest CMake and compiler supported, those of Ubuntu
# 22.04: CMake 3.22 from OLDEST_CMAKE, a tool beside the project that
# prints the folder of one, and g++-11.  The build runs in a clone of its
# own, so that its caches stay apart.
OLDEST_CMAKE = ../shared/tools/oldest-cmake
oldest:
	@if [ ! -x "$(OLDEST_CMAKE)" ]; then \
		echo "skipped: $(OLDEST_CMAKE), which provides CMake 3.22, is not beside the project"; \
	elif ! command -v g++-11 >/dev/null 2>&1; then \
		echo "g++-11 is not installed: install the Debian package g++-11"; exit 1; \
	else \
		bin=$$("$(OLDEST_CMAKE)") && tree=$$(mktemp -d) && git clone --quiet . "$$tree" && \
		(cd "$$tree" && PATH="$$bin:$$PATH" CXX=g++-11 $(MAKE) test); \
		status=$$?; rm -rf "$$tree"; exit $$status; \
	fi

# Every test in builds configured as Debian's and Fedora's packages are, with
# their flag sets (see tests/distro_flags.sh).
distro-flags:
	$(JOBS) tests/distro_flags.sh

# make run and make test in clean systems of Debian 13 and unstable, made
# from this machine's archive, then make clang, make musl and make
# distro-flags in unstable (see tests/newest_debian.sh).  As root.
newest-debian:
	tests/newest_debian.sh

clean:
	rm -rf build
