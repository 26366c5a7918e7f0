# Short names for the usual tasks; the CMake presets do the work.
.POSIX:
.PHONY: all release run test bench install package sanitize clang lint memcheck clean

PREFIX = /usr/local
VALGRIND = valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible \
	--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99
SOURCES = src/*.cpp src/*.hpp tests/*.cpp tests/*.hpp bench/*.cpp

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

# The static release build and the dynamic package build, each beside a
# minimal program built and linked the same way.
bench:
	cmake --preset release
	cmake --build --preset release --parallel --target bench_programs
	cmake --preset package
	cmake --build --preset package --parallel --target wordpage minimal whole_run
	bench/report.sh build/release build/package

install: release
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

package:
	cmake --preset package
	cmake --build --preset package --parallel
	cpack --preset package

sanitize:
	cmake --preset asan
	cmake --build --preset asan --parallel
	ctest --preset asan

clang:
	cmake --preset clang
	cmake --build --preset clang --parallel
	ctest --preset clang

# cppcheck cannot see test parameters used inside the test macros, so it
# takes their members for unused.
lint:
	cmake --preset dev
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy -p build/dev --quiet --warnings-as-errors='*' src/*.cpp tests/*.cpp bench/*.cpp
	cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ \
		--enable=warning,style,performance,portability --inline-suppr --library=googletest \
		--suppress=missingIncludeSystem --suppress='unusedStructMember:tests/*' \
		-I src src tests bench

# The second run checks the path of a failed write, which must end in status 1.
memcheck:
	cmake --preset dev
	cmake --build --preset dev --parallel --target wordpage
	$(VALGRIND) ./build/dev/wordpage </dev/null >/dev/null
	status=0; $(VALGRIND) ./build/dev/wordpage </dev/null >/dev/full || status=$$?; test $$status -eq 1

clean:
	rm -rf build
