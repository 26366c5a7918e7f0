# Short names for the usual tasks; the CMake presets do the work.  make help
# lists them, from the line that begins with two hashes above each target.
.POSIX:
.PHONY: all help release run test release-test cross musl bench bench-build install uninstall dist distcheck \
	package package-check sanitize clang posix lint memcheck oldest quick-start distro-flags newest-debian clean
# No recipe is echoed, and no make, here or in CMake's builds, says which
# folder it enters: what shows is what the tools say, errors included.
.SILENT:
MAKEFLAGS += --no-print-directory

PREFIX = /usr/local
# BUILD configures the preset named after it and builds it into its folder,
# build/<preset>, on every processor it may use (nproc heeds a CPU affinity
# mask, getconf does not); CHECK then runs its tests, with the test options
# given here once for every preset, and names last each test it skipped,
# with the reason the test gave.
# A CMake too old for the presets is refused first, with where a newer one
# comes from.
# The tests run side by side, as the build does: each starts its programs
# in folders of its own, and most of their time is spent waiting on them.
PROCESSORS = $$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN)
JOBS = CMAKE_BUILD_PARALLEL_LEVEL=$(PROCESSORS) CTEST_PARALLEL_LEVEL=$(PROCESSORS)
CMAKE_NEEDED = cmake/require_cmake.sh 3.22
PRESET = $(CMAKE_NEEDED) && cmake --preset
BUILD = $(JOBS) sh -c '$(PRESET) "$$0" && cmake --build "build/$$0"'
CHECK = $(JOBS) sh -c '$(PRESET) "$$0" && cmake --build "build/$$0" && { status=0; \
	ctest --test-dir "build/$$0" --output-on-failure --no-tests=error \
		--output-junit "$$(pwd)/build/$$0/Testing/results.xml" || status=$$?; \
	support/skipped_tests.sh "build/$$0/Testing/results.xml"; exit $$status; }'
# QUIET_BUILD is BUILD for what a user runs or installs: the configure's
# report is left out, as CMake says its warnings and errors on standard
# error, and the build's lines go to standard error, so that make run's
# standard output is the page alone.
QUIET_BUILD = $(JOBS) sh -c '$(PRESET) "$$0" >/dev/null && cmake --build "build/$$0" >&2'
# Stops before anything else where a tool is missing, naming each missing
# one with its Debian package: $(NEED) TOOL=PACKAGE...
NEED = sh -c '. support/report.sh && . support/need.sh && need_all "$$@"' need
# A check that cannot run: skipped, saying why, or failed under CI=true.
CANNOT = sh -c '. support/report.sh && skip "$$@"' skip
VALGRIND = valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible \
	--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99
SOURCES = src/*.cpp src/*.hpp support/*.cpp support/*.hpp tests/*.cpp tests/*.hpp bench/*.cpp
SCRIPTS = .ci/run .ci/*.sh support/*.sh bench/*.sh tests/*.sh packaging/*.sh packaging/checks/*.sh cmake/*.sh
# The machines the project builds for, one a line (see its heading); the
# shell reads each list of their presets from it.  Each machine with an
# emulator is built by its cross compiler and tested under its emulator.
MACHINES = cmake/machines.txt
CROSS = $$(awk '!/^\#/ && NF && $$5 != "-" { print $$1 }' $(MACHINES))
# Debian's musl-tools, whose C library the musl build links.
MUSL_COMPILER = musl-gcc
# The build tree that make install installs, and whose record make
# uninstall reads; INSTALL_BUILT, the preset that make install builds there
# first, or none if it is empty.
INSTALL_TREE = build/release
INSTALL_BUILT = release

## all: the same as make release
all: release

## help: lists these targets, one a line
help:
	sed -n 's/^## \([a-z-]*\): /\1	/p' Makefile | awk -F '	' '{ printf "make %-15s %s\n", $$1, $$2 }'

## release: builds the optimised, static program into build/release
release:
	$(BUILD) release

## run: builds the program and runs it: it prints a page, then waits for a key that is not a blank
run:
	$(QUIET_BUILD) release
	./build/release/wordpage

## test: builds the developer build and runs every test, naming each skipped one and why
test:
	$(CHECK) dev

## release-test: every test, run against the optimised, static program that is shipped
release-test:
	$(CHECK) release-test

## cross: each cross build, tested under its emulator (slow)
cross:
	for target in $(CROSS); do $(CHECK) "$$target" || exit 1; done

# The static program on musl, tested by the program tests built for this
# machine, which run against it as release-test runs them against release.
## musl: the static program on musl, tested
musl:
	$(CHECK) musl

# The static release build, the dynamic package build and, where musl is
# installed, the static musl build, each beside a minimal program built and
# linked the same way, and all beside a program with no C library.
## bench: measures the programs, and fails where the page misses its gate (slow, some 5 minutes)
bench: release
	$(BUILD) package
	cmake --build build/release --parallel --target bench_programs
	cmake --build build/package --parallel --target run_programs
	if command -v $(MUSL_COMPILER) >/dev/null 2>&1; then \
		$(BUILD) musl && cmake --build build/musl --parallel --target run_programs && \
		bench/report.sh build/release build/package build/musl; \
	else \
		echo "$(MUSL_COMPILER) is not installed: no musl build (install the Debian package musl-tools)"; \
		bench/report.sh build/release build/package; \
	fi

## bench-build: builds the benchmarks' programs, without running them
bench-build: release
	cmake --build build/release --parallel --target bench_programs

## install: installs the program, its manual, licence, README and history under PREFIX (/usr/local)
install:
	[ -z "$(INSTALL_BUILT)" ] || $(QUIET_BUILD) "$(INSTALL_BUILT)"
	DESTDIR="$(DESTDIR)" cmake --install "$(INSTALL_TREE)" --strip --prefix "$(PREFIX)"

## uninstall: removes what make install put in place under DESTDIR and PREFIX, as its record lists it
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DRECORDS="$(INSTALL_TREE)/install-records" -DPREFIX="$(PREFIX)" \
		-P cmake/uninstall.cmake

# The source archive alone, made in a tree of its own without tests by
# CMake's source_archive target: the files git tracks, or in an unpacked
# source archive those it lists, and the RPM build recipe, under
# wordpage-VERSION/.  Beyond the quick start's packages it needs tar and
# gzip, and git in a clone.
DIST_TREE = build/dist
## dist: the source archive alone, build/dist/wordpage-VERSION.tar.gz
dist:
	if [ -e .git ]; then $(NEED) git=git tar=tar gzip=gzip; else $(NEED) tar=tar gzip=gzip; fi
	$(CMAKE_NEEDED) && mkdir -p $(DIST_TREE) && \
		cmake -S . -B $(DIST_TREE) -DBUILD_TESTING=OFF -DWORDPAGE_BENCH=OFF >$(DIST_TREE)/configure.log
	rm -f $(DIST_TREE)/wordpage-*.tar.gz
	cmake --build $(DIST_TREE) --target source_archive
	ls $(DIST_TREE)/wordpage-*.tar.gz

## distcheck: unpacks the source archive elsewhere, builds it, runs every test and packs it again, the same
distcheck: dist
	$(JOBS) packaging/distcheck.sh $$(ls $(DIST_TREE)/wordpage-*.tar.gz)

# The Debian and RPM packages, the archives of the static builds for
# Windows and for each Linux machine, and the source archive, with their
# checksums: the release.  Each machine with an archive is packed, the
# x86-64 Linux one from the musl build; aarch64-linux-clang builds
# aarch64-linux's machine again, and is a test build only.
PACKAGED = package $$(awk '!/^\#/ && NF && $$8 != "-" { print $$1 }' $(MACHINES))
## package: the release's packages and archives, with their checksums, in build/release-files
# Every tool the packages need is named at once, before any is built: git
# only in a clone, whose files it lists.
PACKAGE_TOOLS = dpkg-shlibdeps=dpkg-dev file=file rpmbuild=rpm gzip=gzip mandoc=mandoc tar=tar
package:
	$(CMAKE_NEEDED)
	if [ -e .git ]; then $(NEED) $(PACKAGE_TOOLS) git=git; else $(NEED) $(PACKAGE_TOOLS); fi
	$(JOBS) packaging/release.sh build/release-files $(PACKAGED)

# Checks the release that make package makes: built twice, it is the same;
# the packages pass lintian and rpmlint, and hold what they should.
## package-check: makes the release twice and checks every file of it (slow)
package-check:
	$(JOBS) packaging/check.sh

## sanitize: every test under the address and undefined-behaviour sanitizers
sanitize:
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		$(CHECK) asan

## clang: every test, built by clang++
clang:
	$(CHECK) clang

# Every test, with the program and the harness that starts it built on
# POSIX alone, as on a system without the GNU extensions.
## posix: every test, with the program and the harness built on POSIX alone
posix:
	$(CHECK) posix

# clang-tidy needs the Windows headers for the Windows console, which the
# cross build checks with its warnings as errors.  cppcheck cannot see test
# parameters used inside the test macros, so it takes their members for
# unused.
## lint: the layout by clang-format, then clang-tidy, cppcheck and shellcheck
lint:
	$(NEED) clang-format=clang-format clang-tidy=clang-tidy cppcheck=cppcheck shellcheck=shellcheck
	$(PRESET) dev
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy -p build/dev --quiet --warnings-as-errors='*' src/main.cpp src/console.cpp src/key.cpp src/system_posix.cpp \
		support/*.cpp tests/*.cpp bench/*.cpp
	cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ \
		--enable=warning,style,performance,portability --inline-suppr --library=googletest \
		--suppress=missingIncludeSystem --suppress='unusedStructMember:tests/*' --suppress='unusedStructMember:support/*' \
		-I src -I support src support tests bench
	shellcheck $(SCRIPTS)
	if grep -n 'GTEST_SKIP' tests/*.cpp bench/*.cpp; then \
		echo "a test skips through SKIP_FOR or SKIP_UNLESS_BUILT_FOR (tests/skip.hpp), not GTEST_SKIP()"; \
		exit 1; \
	fi

# The second run checks the path of a failed write, which must end in status 1.
## memcheck: the program under valgrind, whose every error and leak fails it
memcheck:
	if ! command -v valgrind >/dev/null 2>&1; then \
		$(CANNOT) "make memcheck runs the program under valgrind: install the Debian package valgrind"; \
	else \
		$(PRESET) dev && cmake --build build/dev --parallel --target wordpage && \
		$(VALGRIND) ./build/dev/wordpage </dev/null >/dev/null && \
		{ status=0; $(VALGRIND) ./build/dev/wordpage </dev/null >/dev/full || status=$$?; \
			test $$status -eq 1; }; \
	fi

# Every test with the oldest CMake and compiler supported, those of Ubuntu
# 22.04: CMake 3.22 from OLDEST_CMAKE, the folder of its cmake and ctest,
# which the README says where to get, and g++-11.  The build runs in a
# clone of its own, so that its caches stay apart.
OLDEST_CMAKE =
## oldest: every test with the oldest CMake and compiler supported: make oldest OLDEST_CMAKE=FOLDER
oldest:
	if [ -z "$(OLDEST_CMAKE)" ]; then \
		$(CANNOT) "make oldest takes CMake 3.22 from OLDEST_CMAKE, the folder of its cmake and ctest, and none is named (the README says where to get one)"; \
	elif [ ! -x "$(OLDEST_CMAKE)/cmake" ] || [ ! -x "$(OLDEST_CMAKE)/ctest" ]; then \
		$(CANNOT) "make oldest takes CMake 3.22 from OLDEST_CMAKE, and $(OLDEST_CMAKE) holds no cmake and ctest"; \
	else \
		$(NEED) g++-11=g++-11 git=git && \
		bin=$$(cd "$(OLDEST_CMAKE)" && pwd) && \
		version=$$("$$bin/cmake" --version | sed -n '1s/^cmake version //p') && \
		case $$version in \
		3.22.*) ;; \
		*) echo "make oldest runs CMake 3.22, and $$bin/cmake is CMake $$version"; exit 1 ;; \
		esac && \
		tree=$$(mktemp -d) && git clone --quiet . "$$tree" && \
		{ (cd "$$tree" && PATH="$$bin:$$PATH" CXX=g++-11 $(MAKE) test); \
		status=$$?; rm -rf "$$tree"; exit $$status; }; \
	fi

# make run and make test as a person runs them: at a terminal, in each
# locale of QUICK_START_LOCALES (see .ci/quick_start.sh).
QUICK_START_LOCALES = C C.UTF-8 fr_FR.UTF-8 tr_TR.UTF-8 ja_JP.UTF-8
## quick-start: make run and make test at a terminal, in the C, French, Turkish and Japanese locales (slow)
quick-start:
	.ci/quick_start.sh $(QUICK_START_LOCALES)

# Every test in builds configured as Debian's and Fedora's packages are, with
# their flag sets (see .ci/distro_flags.sh).
## distro-flags: every test, built with Debian's and Fedora's flags
distro-flags:
	$(JOBS) .ci/distro_flags.sh

# make run and make test in clean systems of Debian 13 and unstable, made
# from this machine's archive, then make clang, make musl and make
# distro-flags in unstable (see .ci/newest_debian.sh).  As root.
## newest-debian: make run and make test in clean Debian 13 and unstable systems (slow, as root)
newest-debian:
	.ci/newest_debian.sh

## clean: removes every build, and with it the record of the last install
clean:
	rm -rf build
