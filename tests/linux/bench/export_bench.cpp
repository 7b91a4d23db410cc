// The export's file part in the Linux program's own code (the largest
// document, 1.4 MB, written beside its file and renamed over it) beside
// copying the same bytes as cp does (copy_file, in the same process), into a
// throwaway folder. Medians over the rounds, after one warming round.
#include "figures.h"
#include "file_replacement.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 31;

int Run() {
    std::ifstream file(DOCUMENT, std::ios::binary);
    const std::string document{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (document.empty()) throw std::runtime_error("cannot read " DOCUMENT);

    char pattern[] = "/tmp/tervalen-export-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    const std::filesystem::path folder(pattern);
    const std::string exported = (folder / "Отраслевое соглашение.docx").string();
    const std::filesystem::path copied = folder / "copy.docx";

    auto exportOnce = [&] {
        return bench::Milliseconds([&] {
            WriteFileReplacing(exported, reinterpret_cast<const std::byte*>(document.data()), document.size());
        });
    };
    auto copyOnce = [&] {
        return bench::Milliseconds([&] {
            std::filesystem::copy_file(DOCUMENT, copied, std::filesystem::copy_options::overwrite_existing);
        });
    };
    std::vector<double> exports, copies;
    for (int round = -1; round < kRounds; ++round) {
        // Each takes its turn at going first: the file system's work left
        // behind by one (ext4 starts writing a replaced file's data) falls on
        // both alike.
        double exportTime = 0, copyTime = 0;
        if (round % 2 == 0) {
            exportTime = exportOnce();
            copyTime = copyOnce();
        } else {
            copyTime = copyOnce();
            exportTime = exportOnce();
        }
        if (round < 0) continue;
        exports.push_back(exportTime);
        copies.push_back(copyTime);
    }
    std::filesystem::remove_all(folder);
    bench::PrintFigure("export, file part (linux)", bench::Median(exports), "ms", "cp (copy_file)",
                       bench::Median(copies));
    return 0;
}

}  // namespace

int main() { return bench::Main("export_bench (linux)", Run); }
