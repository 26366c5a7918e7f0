// Times one page against only drawing as many generator values as it takes,
// the floor that no page can beat, and prints their ratio.
#include "generator.hpp"
#include "los.hpp"
#include "page.hpp"
#include "page_of_seed.hpp"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numeric>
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
			result[seed] = count;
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
		for (int draw = 0; draw < counts[seed]; ++draw)
			sum += next_value(generator);
		benchmark::DoNotOptimize(sum);
		seed = (seed + 1) % seed_count;
	}
}

BENCHMARK(page)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(draws_only)->Repetitions(7)->ReportAggregatesOnly(true);

// Keeps the median time of each benchmark for the table at the end.
class MedianReporter : public benchmark::ConsoleReporter
{
      public:
	std::map<std::string, double> nanoseconds;

	// Colour only where a person reads it, not in a log.
	MedianReporter()
	    : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_ColorTabular : OO_Tabular)
	{
	}

	void ReportRuns(const std::vector<Run> &runs) override
	{
		for (const Run &run : runs)
			if (run.aggregate_name == "median")
				nanoseconds[run.run_name.function_name] =
				    run.GetAdjustedRealTime() /
				    benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
		ConsoleReporter::ReportRuns(runs);
	}
};

} // namespace

int main(int argc, char *argv[])
{
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv))
		return 2;
	values_per_page();
	MedianReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	benchmark::Shutdown();

	const auto &times = reporter.nanoseconds;
	if (!times.contains("page") || !times.contains("draws_only"))
		return 0;
	const auto &counts = values_per_page();
	const long values = std::accumulate(counts.begin(), counts.end(), 0L);
	std::printf("\n%-32s %10.2f us\n", "one page", times.at("page") / 1000);
	std::printf("%-32s %10.2f us\n", "its draws only, summed", times.at("draws_only") / 1000);
	std::printf("%-32s %10.2f    (goal: at most 1.5)\n", "page / draws ratio",
		    times.at("page") / times.at("draws_only"));
	std::printf("%-32s %10.1f\n", "generator values per page",
		    static_cast<double>(values) / seed_count);
	return 0;
}
