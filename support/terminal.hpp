// The pseudo-terminals that a child is started on, or that stand as an input's two ends.
#pragma once

#include "descriptor.hpp"

#include <string>

// Opens a new pseudo-terminal; returns its controlling side and the path of
// the side that the child takes as its terminal.
Descriptor open_terminal(std::string &path);

// Runs in the child between fork and exec: a new session whose controlling
// terminal is the one at path, on all three standard streams.  It calls
// nothing but what is safe there, and ends the child with status 126 where
// it cannot.
void take_terminal(const char *path);

// Why this system has no pseudo-terminal to give a child, or empty where it has.
std::string why_no_terminal();
