// The benchmark program's table: every operation is measured beside the
// limit it is held to, in the same run, and the summary prints the figure,
// the limit, their ratio and the target. Figures are real (wall-clock) time,
// medians over the repetitions.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>
#include <string>

namespace guikit::bench {

using Body = std::function<void(benchmark::State&)>;

// An operation and its limit, as two benchmarks run one after the other; the
// target is figure / limit <= at_most. With no figure body, the figure is
// that of a benchmark registered already under the name.
void Compare(const std::string& operation, const std::string& figure_name, Body figure,
             const std::string& limit_name, Body limit, double at_most);

// An operation held to a rate: `per_iteration` things done in each
// iteration, in real time, must reach at_least a second.
void Rate(const std::string& operation, const std::string& name, Body body, double per_iteration,
          double at_least);

// The same for the part of an iteration beyond a baseline run beside it: the
// rate is per_iteration / (figure - baseline). With no body, the figure is
// that of a benchmark registered already under the name.
void RateBeyond(const std::string& operation, const std::string& name, Body body,
                const std::string& baseline_name, Body baseline, double per_iteration,
                double at_least);

// An amount that is not a time, measured once in the run (a size), held to
// at_most units.
void Amount(const std::string& operation, const std::string& unit, std::function<double()> measure,
            double at_most);

// Runs the benchmarks the command line selects and prints the table.
int RunAll(int argc, char** argv);

// The limits' memset and memcpy: calls of the C library's routines, which
// suit the processor, out of line so that the compiler cannot turn them into
// something else for a size it knows.
void Fill(void* to, int value, std::size_t bytes);
void Copy(void* to, const void* from, std::size_t bytes);

// Keeps the compiler from dropping stores to memory nobody reads.
inline void Touch(const void* p) {
  benchmark::DoNotOptimize(p);
  benchmark::ClobberMemory();
}

}  // namespace guikit::bench
