// The files and temporary folders of the tests and the benchmarks, with POSIX calls alone.
#include "files.hpp"

#include "descriptor.hpp"

#include <dirent.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace
{

// Temporary folders are made under a parent by mkdtemp and emptied depth first by remove_tree when
// their owner goes; failures to remove are ignored, while failures to create or write throw
// through fail.
void remove_tree(const std::string &path)
{
	if (DIR *directory = opendir(path.c_str())) {
		while (const dirent *entry = readdir(directory)) {
			const std::string name = entry->d_name;
			// Following these two entries would lead back into the same directory and up into its
			// parent.
			if (name != "." && name != "..") {
				std::string inner = path;
				inner += '/';
				inner += name;
				remove_tree(inner);
			}
		}
		closedir(directory);
		rmdir(path.c_str());
	} else {
		unlink(path.c_str());
	}
}

} // namespace

std::string temporary_parent()
{
	const char *const base = std::getenv("TMPDIR");
	return base != nullptr && *base != '\0' ? base : "/tmp";
}

TemporaryDirectory::TemporaryDirectory(const std::string &parent)
{
	// mkdtemp writes the chosen name over the X's in place.
	std::string pattern = parent + "/wordpage-XXXXXX";
	if (mkdtemp(pattern.data()) == nullptr)
		fail("mkdtemp in " + parent);
	path = pattern;
}

TemporaryDirectory::~TemporaryDirectory()
{
	remove_tree(path);
}

std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	// A file that cannot be opened reads as an empty string.
	return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const std::string &path, std::string_view content)
{
	std::ofstream out(path, std::ios::binary);
	out.write(content.data(), static_cast<std::streamsize>(content.size()));
	// Flushing here brings out a late write error, which the stream's destructor would swallow.
	if (!out.flush()) {
		// Streams need not set errno, which fail reads.
		errno = EIO;
		fail("write " + path);
	}
}
