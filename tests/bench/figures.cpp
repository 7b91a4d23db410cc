#include "figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace bench {

namespace {

// Each build's figures stand beside the others' in one listing, told apart by
// the name's ending. Where the machine runs no 32-bit code, the harness runs
// the 32-bit build under an emulator and says so in the environment, which
// Wine hands on: those figures, and their baselines alike, are the
// emulator's, and the line must say so.
const char* BuildName() {
#ifdef _WIN32
    if (sizeof(void*) == 8) return "";
    const char* emulator = std::getenv("TERVALEN_I386_EMULATOR");
    return emulator != nullptr && *emulator != '\0' ? " (x86, measured under emulation)" : " (x86)";
#else
    return " (linux)";
#endif
}

}  // namespace

std::vector<double> Differences(const std::vector<double>& from, const std::vector<double>& minus) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < from.size(); ++i) differences.push_back(from[i] - minus[i]);
    return differences;
}

std::pair<double, double> MediansInTurns(int rounds, const std::function<double()>& first,
                                         const std::function<double()>& second) {
    std::vector<double> firsts, seconds;
    for (int round = -1; round < rounds; ++round) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
            a = first();
            b = second();
        } else {
            b = second();
            a = first();
        }
        if (round < 0) continue;
        firsts.push_back(a);
        seconds.push_back(b);
    }
    return {Median(firsts), Median(seconds)};
}

double Milliseconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintFigure(const char* name, double value, const char* unit, const char* baselineName, double baseline) {
    char ratio[32] = "n/a";
    if (baseline != 0) std::snprintf(ratio, sizeof ratio, "%.2f", value / baseline);
    std::printf("%s%s: %.2f %s (baseline: %s %.2f %s, ratio: %s)\n", name, BuildName(), value, unit, baselineName, baseline,
                unit, ratio);
}

int Main(const char* benchmark, const std::function<int()>& run) {
#ifdef _WIN32
    // Plain line ends, whatever reads the figures.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", benchmark, error.what());
        return 1;
    }
}

}  // namespace bench
