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
std::vector<ProgramFigures> ProgramRounds(int rounds,
                                          const std::vector<std::function<void(std::optional<Program>&)>>& starts,
                                          std::chrono::milliseconds paintWait, std::chrono::milliseconds idleWait) {
    const int count = static_cast<int>(starts.size());
    std::vector<ProgramFigures> figures(count);
    for (int round = -1; round < rounds; ++round) {
        std::vector<std::optional<Program>> programs(count);
        for (int turn = 0; turn < count; ++turn) {
            const int i = (turn + round + count) % count;
            starts[i](programs[i]);
        }
        if (round >= 0) {
            std::this_thread::sleep_for(paintWait);
            std::vector<double> before(count);
            for (int i = 0; i < count; ++i) {
                figures[i].peak.push_back(programs[i]->PeakBytes());
                before[i] = programs[i]->ProcessorMilliseconds();
            }
            std::this_thread::sleep_for(idleWait);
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
