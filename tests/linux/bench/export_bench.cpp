// The export's file part in the Linux program's own code, beside what the
// same bytes cost without it, into a throwaway folder:
// - a first click (the largest document, written beside its file name,
//   synced, and renamed to it) beside copying the same bytes as cp does
//   (copy_file, in the same process), and beside the same copy synced;
// - a click on the document already there, unchanged (compared, not
//   written) beside reading the file once, and beside reading it once as
//   carefully as a shared computer asks (the folder and the file opened
//   without following links, whose each is checked), which is what the click
//   pays beyond a plain read.
// Medians over the rounds, after one warming round; each pair takes turns at
// going first, so that the file system's work one leaves behind (ext4 starts
// writing a new file's data) falls on both alike.
#include "figures.h"
#include "file_replacement.h"
#include "file_rules.h"
#include "file_system.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

constexpr int kRounds = 31;

// The whole file in one read request.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// fsync of a file or a folder, as the export makes them.
void Sync(const std::filesystem::path& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = descriptor >= 0 && fsync(descriptor) == 0;
    if (descriptor >= 0) close(descriptor);
    if (!synced) throw std::runtime_error("cannot sync " + path.string());
}

// The file read once as the export must reach it: the folder opened and its
// owner read, then the file in it, not followed, and its owner and size.
std::string ReadCarefully(const std::filesystem::path& folder, const std::string& name) {
    const int opened = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat status {};
    if (opened < 0 || fstat(opened, &status) != 0 || status.st_uid != geteuid()) {
        if (opened >= 0) close(opened);
        throw std::runtime_error("cannot open " + folder.string());
    }
    const int file = openat(opened, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    std::string bytes;
    if (file >= 0 && fstat(file, &status) == 0 && status.st_uid == geteuid()) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        if (pread(file, bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) bytes.clear();
    }
    if (file >= 0) close(file);
    close(opened);
    if (bytes.empty()) throw std::runtime_error("cannot read " + name);
    return bytes;
}

int Run() {
    const std::string document = ReadFile(DOCUMENT);
    if (document.empty()) throw std::runtime_error("cannot read " DOCUMENT);
    const auto* bytes = reinterpret_cast<const std::byte*>(document.data());

    char pattern[] = "/tmp/tervalen-export-bench-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
    const std::filesystem::path folder(pattern);
    const std::filesystem::path exported = folder / "Отраслевое соглашение.docx";
    const std::filesystem::path copied = folder / "copy.docx";

    // As a click does it: the folder opened, then the file part in it.
    const auto filePart = [&] {
        TFolder opened(folder.string(), false);
        UseFolder(opened);
        WriteFileReplacing(opened, exported.filename().string(), bytes, document.size());
    };
    const auto click = [&] {
        std::filesystem::remove(exported);
        return bench::Milliseconds(filePart);
    };
    const auto [firstClick, copy] = bench::MediansInTurns(
        kRounds, click,
        [&] {
            std::filesystem::remove(copied);
            return bench::Milliseconds([&] { std::filesystem::copy_file(DOCUMENT, copied); });
        });
    // The export syncs the fresh document and then the folder, so that a
    // power cut cannot leave the name holding nothing: the same copy made as
    // durable shows what the export adds beyond that.
    const std::filesystem::path durable = folder / "synced copy.docx";
    const auto [syncedClick, syncedCopy] = bench::MediansInTurns(
        kRounds, click,
        [&] {
            std::filesystem::remove(durable);
            return bench::Milliseconds([&] {
                std::filesystem::copy_file(DOCUMENT, durable);
                Sync(durable);
                Sync(folder);
            });
        });
    const auto [unchanged, read] = bench::MediansInTurns(
        kRounds,
        [&] { return bench::Milliseconds(filePart); },
        [&] { return bench::Milliseconds([&] { ReadFile(exported); }); });
    const auto [unchangedAgain, readCarefully] = bench::MediansInTurns(
        kRounds,
        [&] { return bench::Milliseconds(filePart); },
        [&] { return bench::Milliseconds([&] { ReadCarefully(folder, exported.filename().string()); }); });
    std::filesystem::remove_all(folder);

    bench::PrintFigure("export, file part", firstClick, "ms", "cp (copy_file)", copy);
    bench::PrintFigure("export, file part, against a copy synced to disk", syncedClick, "ms",
                       "cp (copy_file), then fsync of the copy and its folder", syncedCopy);
    bench::PrintFigure("export, unchanged document", unchanged, "ms", "reading the file once", read);
    bench::PrintFigure("export, unchanged document, against a careful read", unchangedAgain, "ms",
                       "reading it once through its folder, both owners checked, no link followed", readCarefully);
    return 0;
}

}  // namespace

int main() { return bench::Main("export_bench", Run); }
