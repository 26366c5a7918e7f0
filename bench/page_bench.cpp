// Times one page against only drawing as many generator values as it takes,
// the floor that no page can beat, and prints their ratio with its spread
// over 15 turns: in each turn the two run once each, in an order drawn for
// that turn.
// Wall time moves with the load of the machine; the instructions and
// mispredicted branches of a page, which report.sh counts, do not.
#include "generator.hpp"
#include "los.hpp"
#include "page.hpp"
#include "page_of_seed.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr unsigned seed_count = 1024;

// How many generator values the page of each seed takes.
const std::array<int, seed_count> &values_per_page()
{
	static const std::array<int, seed_count> counts = [] {
		std::array<int, seed_count> result{};
		for (std::uint32_t seed = 0; seed < seed_count; ++seed) {
			Generator generator = seeded_generator(seed);
			int count = 0;
			make_page([&count, &generator](int span, int offset) {
				++count;
				return los(generator, span, offset);
			});
			result.at(seed) = count;
		}
		return result;
	}();
	return counts;
}

// The loop over a state changes it, which cppcheck does not see.
// cppcheck-suppress constParameterCallback
void page(benchmark::State &state)
{
	std::uint32_t seed = 0;
	for (auto _ : state) {
		const Page built = page_of_seed(seed);
		benchmark::DoNotOptimize(built);
		seed = (seed + 1) % seed_count;
	}
}

// cppcheck-suppress constParameterCallback
void draws_only(benchmark::State &state)
{
	const auto &counts = values_per_page();
	std::uint32_t seed = 0;
	for (auto _ : state) {
		Generator generator = seeded_generator(seed);
		int sum = 0;
		const int values = counts.at(seed);
		for (int draw = 0; draw < values; ++draw)
			sum += next_value(generator);
		benchmark::DoNotOptimize(sum);
		seed = (seed + 1) % seed_count;
	}
}

BENCHMARK(page);
BENCHMARK(draws_only);

constexpr int turns = 15;

// Keeps the time of each run of each benchmark, in the order they ran, for
// the table at the end.
class RunReporter : public benchmark::ConsoleReporter
{
      public:
	std::map<std::string, std::vector<double>> nanoseconds;

	// Colour only where a person reads it, not in a log.
	RunReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular)
	{
	}

	void ReportRuns(const std::vector<Run> &runs) override
	{
		for (const Run &run : runs)
			if (run.run_type == Run::RT_Iteration)
				nanoseconds[run.run_name.function_name].push_back(
				    run.GetAdjustedRealTime() /
				    benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9);
		ConsoleReporter::ReportRuns(runs);
	}
};

// The share-th smallest of values: 0.5 for the median.
double percentile(std::vector<double> values, double share)
{
	std::sort(values.begin(), values.end());
	return values.at(static_cast<std::size_t>(share * static_cast<double>(values.size() - 1)));
}

} // namespace

int main(int argc, char *argv[])
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 2;
	values_per_page();
	RunReporter reporter;
	// The order of each turn is drawn from a fixed seed, so that a run can
	// be made again; in a fixed order, whichever ran first in every turn
	// would be the one that met the machine's caches and clock as the
	// other had left them.
	std::array<const char *, 2> order{"^page$", "^draws_only$"};
	std::mt19937 shuffling(1);
	for (int turn = 0; turn < turns; ++turn) {
		std::shuffle(order.begin(), order.end(), shuffling);
		for (const char *const name : order)
			benchmark::RunSpecifiedBenchmarks(&reporter, name);
	}
	benchmark::Shutdown();

	const auto &times = reporter.nanoseconds;
	if (!times.contains("page") || !times.contains("draws_only"))
		return 0;
	const std::vector<double> &pages = times.at("page");
	const std::vector<double> &draws = times.at("draws_only");
	// The two runs of a turn ran next to each other, so their ratio is the
	// least bent by a change of the machine's load.
	std::vector<double> ratios;
	for (std::size_t at = 0; at < std::min(pages.size(), draws.size()); ++at)
		ratios.push_back(pages[at] / draws[at]);
	const auto &counts = values_per_page();
	const long values = std::accumulate(counts.begin(), counts.end(), 0L);
	const auto row = [](const char *name, const std::vector<double> &of, double unit) {
		std::printf("%-32s %10.2f   %.2f-%.2f\n", name, percentile(of, 0.5) / unit,
			    percentile(of, 0.1) / unit, percentile(of, 0.9) / unit);
	};
	std::printf("\n%-32s %10s   %s, %zu turns\n", "page time", "median", "10th-90th",
		    ratios.size());
	row("one page, us", pages, 1000);
	row("its draws only, summed, us", draws, 1000);
	row("page / draws ratio", ratios, 1);
	std::printf("%-32s %10.1f\n", "generator values per page",
		    static_cast<double>(values) / seed_count);
	return 0;
}
