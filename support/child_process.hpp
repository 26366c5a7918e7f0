// The whole process library, a header a concept, which the tests and the benchmarks include.
// Nothing here needs GoogleTest, so that the benchmarks can start the
// program the same way.  Every call that fails throws std::system_error;
// what a system cannot do at all is told by a why_... function beforehand,
// as a reason, empty where it can.
#pragma once

#include "descriptor.hpp"   // IWYU pragma: export
#include "exchange.hpp"     // IWYU pragma: export
#include "files.hpp"        // IWYU pragma: export
#include "launch.hpp"       // IWYU pragma: export
#include "linux_only.hpp"   // IWYU pragma: export
#include "stream_kinds.hpp" // IWYU pragma: export
#include "terminal.hpp"     // IWYU pragma: export
