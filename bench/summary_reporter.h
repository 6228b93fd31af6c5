#pragma once

// What a benchmark program prints after its runs: the console table, then a summary line made
// from the fastest repetition of each benchmark (the machine is shared: the least disturbed figure
// counts) and the counters of single runs.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The statistic "min" of the repetitions.
inline double fastest(const std::vector<double> &v)
{
    return *std::min_element(v.begin(), v.end());
}

class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    struct Times
    {
        double real = 0;
        double cpu = 0;
    };

    SummaryReporter()
        : ConsoleReporter(OO_Tabular)
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string &name = r.run_name.function_name;
            if (r.aggregate_name == "min")
                fastestTimes[name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
            // Aggregates carry statistics of the counters (a standard deviation, say), not values.
            if (r.run_type == Run::RT_Iteration)
                for (const auto &[key, counter] : r.counters)
                    counters[name][key] = counter.value;
        }
    }

    // The fastest repetition of a benchmark that computes "min", in its time unit; null when it
    // did not run.
    const Times *times(const std::string &benchmark) const
    {
        const auto found = fastestTimes.find(benchmark);
        return found == fastestTimes.end() ? nullptr : &found->second;
    }

    // A counter of a benchmark's last single run; null when there is none.
    const double *counter(const std::string &benchmark, const std::string &key) const
    {
        const auto run = counters.find(benchmark);
        if (run == counters.end())
            return nullptr;
        const auto found = run->second.find(key);
        return found == run->second.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Times> fastestTimes;
    std::map<std::string, std::map<std::string, double>> counters;
};

// Runs the benchmarks that the command line selects, then prints `summary` of what they reported.
inline int runWithSummary(int argc, char **argv,
                          const std::function<void(const SummaryReporter &)> &summary)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summary(reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
