/*
 * Keeps a list of table rows and turns the benchmark library's times into a table of targets met
 * or missed. The registering functions append rows and hand any timed bodies to the library, which
 * must happen before RunAll. RunAll runs the selected benchmarks through a Collector, which files
 * times by benchmark name, then looks those names up again for each row. The name is the only link
 * between a row and its times, so it must match exactly.
 */
#include "summary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace guikit::bench {
namespace {

// One of three kinds, tested by RunAll in this order: an amount if the function is set, a rate if
// per_iteration is above 0, otherwise a ratio.
struct Row {
  std::string operation;
  std::string figure, limit;  // benchmark names; for a rate, the limit is a baseline or none
  double per_iteration;       // for a rate; 0 for a ratio
  double target;
  std::function<double()> amount = nullptr;  // for an amount, in figure's unit
};

// A local static, because other files add rows while their own constants are initialised, and the
// order of that between files is not fixed.
std::vector<Row>& Rows() {
  static std::vector<Row> rows;
  return rows;
}

// Sorts its own copy. Needs at least one value, which Seconds checks first; 4, 1, 3, 2 gives 2.5.
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Shows the runs as the console reporter does and keeps, per benchmark, the
// seconds an iteration took in every repetition, or the median the library
// worked out when it shows only aggregates.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // A failed run files no time, so its row is left out of the table.
      if (run.error_occurred) continue;
      // The name as registered, without the suffix that UseRealTime adds to the printed one.
      const std::string& name = run.run_name.function_name;
      // The multiplier is the number of units in a second: 250 ns / 1e9 is 2.5e-7 s.
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Iteration) {
        seconds_[name].push_back(seconds);
      } else if (run.aggregate_name == "median") {
        median_[name] = seconds;
      }
    }
  }

  // The median over the repetitions; negative when the benchmark did not run.
  double Seconds(const std::string& name) const {
    // The library's own median wins when there is one; otherwise it is worked out from the
    // repetitions.
    if (const auto it = median_.find(name); it != median_.end()) return it->second;
    const auto it = seconds_.find(name);
    return it == seconds_.end() || it->second.empty() ? -1 : Median(it->second);
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
  std::map<std::string, double> median_;
};

// 2.5e-7 gives "250.0 ns". Milliseconds are the largest unit, so 1.2 s gives "1200.00 ms".
std::string Time(double seconds) {
  char text[32];
  if (seconds < 0) return "-";
  if (seconds < 1e-6) {
    std::snprintf(text, sizeof text, "%.1f ns", seconds * 1e9);
  } else if (seconds < 1e-3) {
    std::snprintf(text, sizeof text, "%.2f us", seconds * 1e6);
  } else {
    std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
  }
  return text;
}

}  // namespace

void Fill(void* to, int value, std::size_t bytes) {
  std::memset(to, value, bytes);
}

void Copy(void* to, const void* from, std::size_t bytes) {
  std::memcpy(to, from, bytes);
}

void Compare(const std::string& operation, const std::string& figure_name, Body figure,
             const std::string& limit_name, Body limit, double at_most) {
  // With no body the name is registered already, and registering it again would run it twice.
  if (figure) benchmark::RegisterBenchmark(figure_name.c_str(), figure)->UseRealTime();
  benchmark::RegisterBenchmark(limit_name.c_str(), limit)->UseRealTime();
  Rows().push_back({operation, figure_name, limit_name, 0, at_most});
}

void Rate(const std::string& operation, const std::string& name, Body body, double per_iteration,
          double at_least) {
  benchmark::RegisterBenchmark(name.c_str(), body)->UseRealTime();
  Rows().push_back({operation, name, "", per_iteration, at_least});
}

void RateBeyond(const std::string& operation, const std::string& name, Body body,
                const std::string& baseline_name, Body baseline, double per_iteration,
                double at_least) {
  if (body) benchmark::RegisterBenchmark(name.c_str(), body)->UseRealTime();
  benchmark::RegisterBenchmark(baseline_name.c_str(), baseline)->UseRealTime();
  Rows().push_back({operation, name, baseline_name, per_iteration, at_least});
}

void Amount(const std::string& operation, const std::string& unit, std::function<double()> measure,
            double at_most) {
  // Only stores the function; RunAll calls it after the benchmarks have run.
  Rows().push_back({operation, unit, "", 0, at_most, std::move(measure)});
}

int RunAll(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize has taken out the flags it knows, so whatever is left is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();

  // A Markdown table: it reads in a terminal and goes into the README as it is.
  std::printf("\n| operation | figure | limit beside it | ratio | target | met |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& row : Rows()) {
    // Measured whichever benchmarks were selected; a negative result drops the row.
    if (row.amount) {
      const double amount = row.amount();
      if (amount < 0) continue;
      std::printf("| %s | %.2f %s | - | - | <= %g %s | %s |\n", row.operation.c_str(), amount,
                  row.figure.c_str(), row.target, row.figure.c_str(),
                  amount <= row.target ? "yes" : "NO");
      continue;
    }
    const double figure = collector.Seconds(row.figure);
    if (figure < 0) continue;  // not selected, or failed
    if (row.per_iteration > 0) {
      const double baseline = row.limit.empty() ? 0 : collector.Seconds(row.limit);
      // Drops the row when the baseline did not run (-1) or took as long as the figure, which
      // would make the divisor below zero or negative.
      if (baseline < 0 || baseline >= figure) continue;
      // 100,000 things in 20 ms beside a baseline of 4 ms make 100,000 / 0.016 = 6.25 M/s.
      const double rate = row.per_iteration / (figure - baseline);
      std::printf("| %s | %.2f M/s | %s | - | >= %.2g M/s | %s |\n", row.operation.c_str(),
                  rate / 1e6, row.limit.empty() ? "-" : Time(baseline).c_str(), row.target / 1e6,
                  rate >= row.target ? "yes" : "NO");
      continue;
    }
    const double limit = collector.Seconds(row.limit);
    if (limit < 0) continue;
    // 30 us beside a limit of 20 us prints as 1.50x.
    const double ratio = figure / limit;
    std::printf("| %s | %s | %s | %.2fx | <= %.1fx | %s |\n", row.operation.c_str(),
                Time(figure).c_str(), Time(limit).c_str(), ratio, row.target,
                ratio <= row.target ? "yes" : "NO");
  }
  // A missed target shows only as NO in the table; the exit code stays 0.
  return 0;
}

}  // namespace guikit::bench

int main(int argc, char** argv) {
  return guikit::bench::RunAll(argc, argv);
}
