# Short names for the usual tasks; the CMake presets do the work.
.POSIX:
.PHONY: all release run test bench install package sanitize clang lint memcheck clean

PREFIX = /usr/local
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

bench: release
	cmake --build --preset release --target bench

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

lint:
	cmake --preset dev
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy -p build/dev --quiet --warnings-as-errors='*' src/*.cpp tests/*.cpp bench/*.cpp
	cppcheck --quiet --error-exitcode=1 --std=c++20 --language=c++ \
		--enable=warning,style,performance,portability --inline-suppr \
		--suppress=missingIncludeSystem -I src src tests bench

memcheck:
	cmake --preset dev
	cmake --build --preset dev --parallel --target wordpage
	valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible \
		--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
		./build/dev/wordpage </dev/null >/dev/null
	valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect,possible \
		--errors-for-leak-kinds=definite,indirect,possible --error-exitcode=1 \
		./build/dev/wordpage </dev/null >/dev/full 2>/dev/null; test $$? -eq 1

clean:
	rm -rf build
