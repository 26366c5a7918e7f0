// The runs of white space that the tests and the benchmarks send before a key.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

// What a person or a program sends before a key: blanks, line feeds (Enter,
// blank lines), carriage return and line feed pairs (the lines of Windows
// tools), tabs, the six white space bytes in turn, and the six in a random
// order drawn from a fixed seed, the same on every system.
enum class WhiteSpace { blanks, line_feeds, crlf_pairs, tabs, six_in_turn, random_six };

struct NamedWhiteSpace {
	std::string_view name;
	WhiteSpace run;
};

inline constexpr std::array<NamedWhiteSpace, 6> white_space_runs{{
    {"blanks", WhiteSpace::blanks},
    {"line_feeds", WhiteSpace::line_feeds},
    {"crlf_pairs", WhiteSpace::crlf_pairs},
    {"tabs", WhiteSpace::tabs},
    {"six_in_turn", WhiteSpace::six_in_turn},
    {"random_six", WhiteSpace::random_six},
}};

// size bytes of the run, which repeats from its start wherever it is cut.
inline std::string white_space(WhiteSpace run, std::size_t size)
{
	constexpr std::string_view six = " \t\n\v\f\r";
	std::string bytes(size, ' ');
	switch (run) {
	case WhiteSpace::blanks:
		break;
	case WhiteSpace::line_feeds:
		std::fill(bytes.begin(), bytes.end(), '\n');
		break;
	case WhiteSpace::crlf_pairs:
		for (std::size_t at = 0; at < size; ++at)
			bytes[at] = at % 2 == 0 ? '\r' : '\n';
		break;
	case WhiteSpace::tabs:
		std::fill(bytes.begin(), bytes.end(), '\t');
		break;
	case WhiteSpace::six_in_turn:
		for (std::size_t at = 0; at < size; ++at)
			bytes[at] = six[at % six.size()];
		break;
	case WhiteSpace::random_six: {
		// minstd_rand's draws are fixed by the standard, as a
		// distribution's are not.
		std::minstd_rand draws(34);
		std::generate(bytes.begin(), bytes.end(),
			      [&draws, six] { return six[draws() % six.size()]; });
		break;
	}
	}
	return bytes;
}
