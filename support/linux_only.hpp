// What the process library has only on Linux (linux_only.cpp); elsewhere each says why not.
#pragma once

#include "descriptor.hpp"
#include "stream_kinds.hpp"

#include <sys/types.h>

#include <string>

// Makes a pipe in packet mode; returns why it cannot, or nothing.
std::string make_packet_pipe(Ends &ends);

// Lowers the limit of open descriptors of the process pid to none, so that
// it can open no descriptor of its own; returns why it cannot, or nothing.
// Then it stops the process and lets it go on, so that a wait it was
// already in starts again under the new limit.
std::string forbid_descriptors(pid_t pid);

// Sets a peek offset of 0 on the socket fd, from which each look then
// starts, as its owner may; returns why it cannot, or nothing.
std::string set_peek_offset(int fd);

// Opens the file at path for reading past the system's cache, into
// fd; returns why it cannot, or nothing.
std::string open_for_direct_access(const std::string &path, Descriptor &fd);
