// A descriptor that closes itself, and the calls on descriptors that the library shares.
// Every call that fails throws std::system_error, saying what failed.
#pragma once

#include <string>

// A descriptor that closes itself.
class Descriptor
{
      public:
	Descriptor() = default;
	explicit Descriptor(int fd) noexcept : fd_(fd) {}
	Descriptor(Descriptor &&other) noexcept : fd_(other.release()) {}
	Descriptor &operator=(Descriptor &&other) noexcept;
	Descriptor(const Descriptor &) = delete;
	Descriptor &operator=(const Descriptor &) = delete;
	~Descriptor() { reset(); }

	[[nodiscard]] int get() const noexcept { return fd_; }
	[[nodiscard]] bool is_open() const noexcept { return fd_ != -1; }
	// Closes what it holds and takes fd instead.
	void reset(int fd = -1) noexcept;
	[[nodiscard]] int release() noexcept;

      private:
	int fd_ = -1;
};

// Throws the system's error for errno, saying what failed.
[[noreturn]] void fail(const std::string &what);

// Marks fd to be closed at exec.
void close_at_exec(int fd);

// Makes a read or write of fd return at once where it would wait, or wait again.
void make_nonblocking(int fd);
void make_blocking(int fd);

// Opens the file at path with flags, closed at exec, created for its owner alone.
Descriptor open_or_fail(const std::string &path, int flags);
