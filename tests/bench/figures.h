#pragma once

// What every benchmark shares: timing, medians, and the one line form its
// figures are printed in,
//   NAME: MEDIAN UNIT (baseline: BASELINE MEDIAN UNIT, ratio: R)
#include <functional>
#include <utility>
#include <vector>

namespace bench {

// Wall-clock milliseconds that `work` took.
double Milliseconds(const std::function<void()>& work);
double Median(std::vector<double> values);
// Element by element, `from` less `minus`: one round's gap between two programs.
std::vector<double> Differences(const std::vector<double>& from, const std::vector<double>& minus);
// The medians of what `first` and `second` return over `rounds` rounds, the
// two taking turns at going first; one more round before them only warms
// caches, the heap and the loader.
std::pair<double, double> MediansInTurns(int rounds, const std::function<double()>& first,
                                         const std::function<double()>& second);
// A baseline of zero has no ratio: "n/a".
void PrintFigure(const char* name, double value, const char* unit, const char* baselineName, double baseline);
// Runs a benchmark's body as its main: plain line ends on stdout, and an
// error reported on stderr with exit code 1.
int Main(const char* benchmark, const std::function<int()>& run);

}  // namespace bench
