// What passes between the caller and a child: its input fed, its output read, its end awaited.
#pragma once

#include "launch.hpp"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::chrono::milliseconds patience{10000};

// Writes all of bytes to fd, resuming an interrupted write; false if a
// write fails.
bool write_whole(int fd, std::string_view bytes);

// One write to an input, then a pause.
struct Chunk {
	std::string bytes;
	std::chrono::milliseconds pause{0};
};

// Writes every chunk to fd, pausing after each; false if a write fails.
bool feed(int fd, const std::vector<Chunk> &chunks);

// All that fd holds now, read without waiting for more.
std::string what_is_left(int fd);

// Takes the child's terminal into canonical mode, or out of it with no
// minimum and no time, so that a read finds nothing when nothing has been
// typed, as another process may while the child runs.
void set_canonical_mode(const Child &child, bool canonical);

// Writes bytes to the child's input, or to its terminal; false if it cannot.
bool send(const Child &child, std::string_view bytes);

// Closes the child's input, which it sees as the end of input.
void close_input(Child &child);

// Reads output and errors until predicate(child) holds, nothing more can
// come or the time runs out; returns whether predicate holds.
template <typename Predicate>
bool read_until(Child &child, Predicate predicate, std::chrono::milliseconds limit = patience);

// Reads output and errors until the child ends or the time runs out;
// returns whether it ended.
bool wait_for_exit(Child &child, std::chrono::milliseconds limit = patience);

// Reads what the child writes until the time runs out, and returns whether
// it is still running then.
bool still_running_after(Child &child, std::chrono::milliseconds span);

// Starts the child with its input ended at once, then waits for it to finish.
void run(Child &child, const std::string &path, const Launch &launch);

// Reads whatever is ready within limit; returns false once nothing more can
// come.  The building block of read_until.
bool read_some(Child &child, std::chrono::milliseconds limit);

template <typename Predicate>
bool read_until(Child &child, Predicate predicate, std::chrono::milliseconds limit)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	while (!predicate(child)) {
		const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
		    deadline - std::chrono::steady_clock::now());
		if (left.count() <= 0 || !read_some(child, left))
			return predicate(child);
	}
	return true;
}
