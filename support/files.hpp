// The files and temporary folders that the tests and the benchmarks make, read and remove.
#pragma once

#include <string>
#include <string_view>

// The directory that temporary files go in: TMPDIR, or /tmp.
std::string temporary_parent();

// A fresh directory for one test's or benchmark's files, in parent, removed
// with all it holds.
struct TemporaryDirectory {
	std::string path;

	TemporaryDirectory() : TemporaryDirectory(temporary_parent()) {}
	explicit TemporaryDirectory(const std::string &parent);
	TemporaryDirectory(const TemporaryDirectory &) = delete;
	TemporaryDirectory &operator=(const TemporaryDirectory &) = delete;
	TemporaryDirectory(TemporaryDirectory &&) = delete;
	TemporaryDirectory &operator=(TemporaryDirectory &&) = delete;
	~TemporaryDirectory();
};

// The whole content of a file.
std::string read_file(const std::string &path);

// Writes content to a new file at path.
void write_file(const std::string &path, std::string_view content);
