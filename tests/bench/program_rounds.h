#pragma once

// Programs started from outside side by side, all of them in every round,
// each taking its turn at going first, with what each round notes of each one
// once its window is shown and painted. The first round only warms the loader
// and the page cache (and, under Wine, its server).
#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

namespace bench {

// What the benchmarks of both programs share: their rounds, how long the
// main window may take to show, the wait for its first paint after that,
// and the idle time whose processor use is measured.
inline constexpr int kProgramRounds = 9;
inline constexpr std::chrono::milliseconds kWindowWait{20000};
inline constexpr std::chrono::milliseconds kPaintWait{1000};
inline constexpr std::chrono::milliseconds kIdleWait{5000};
// The cover, 1,760 x 2,490 pixels, decoded at 24 bits a pixel.
inline constexpr double kDecodedCoverBytes = 13'147'200;

struct ProgramFigures {
    // Milliseconds from the start to the window shown.
    std::vector<double> start;
    // Peak memory in bytes after the paint wait.
    std::vector<double> peak;
    // Processor milliseconds over the idle wait.
    std::vector<double> idle;
};

// `starts[i]` starts program i into the slot it is given. A Program answers
// StartMilliseconds(), PeakBytes(), ProcessorMilliseconds() and Close().
// The figures come back in the order of `starts`.
template <class Program>
std::vector<ProgramFigures> ProgramRounds(const std::vector<std::function<void(std::optional<Program>&)>>& starts) {
    const int count = static_cast<int>(starts.size());
    std::vector<ProgramFigures> figures(count);
    for (int round = -1; round < kProgramRounds; ++round) {
        std::vector<std::optional<Program>> programs(count);
        for (int turn = 0; turn < count; ++turn) {
            const int i = (turn + round + count) % count;
            starts[i](programs[i]);
        }
        if (round >= 0) {
            std::this_thread::sleep_for(kPaintWait);
            std::vector<double> before(count);
            for (int i = 0; i < count; ++i) {
                figures[i].peak.push_back(programs[i]->PeakBytes());
                before[i] = programs[i]->ProcessorMilliseconds();
            }
            std::this_thread::sleep_for(kIdleWait);
            for (int i = 0; i < count; ++i) {
                figures[i].idle.push_back(programs[i]->ProcessorMilliseconds() - before[i]);
                figures[i].start.push_back(programs[i]->StartMilliseconds());
            }
        }
        for (auto& program : programs) program->Close();
    }
    return figures;
}

}  // namespace bench
