// Exporting an embedded document as a button does (OpenEmbeddedDocument: the
// resource written in one request to a temporary file beside its name, that
// file renamed over the name, the shell asked to open it) against CopyFileW
// of the same bytes from one file to another in the same folder, measured in
// this run. No application is registered for the document's type, so the
// shell answers at once and opens nothing. The file part alone
// (WriteFileReplacing) is timed beside them, to tell the file system's share
// from the shell's.
//
// The export flushes the fresh document to the disk before it moves it into
// place, so that a power cut cannot leave the name holding nothing; a copy
// made as durable (CopyFileW, then FlushFileBuffers on the copy) is the
// baseline that shows what the export adds beyond that flush.
//
// No target exists before a timed round: each writes the whole document, as
// the first click on a button does (a later click finds the same bytes there
// and writes nothing; that case has its own figure below).
#include "exported_documents.h"
#include "figures.h"
#include "file_replacement.h"
#include "file_rules.h"
#include "file_system.h"
#include "open_embedded_document.h"
#include "resource_stream.h"
#include "test_files.h"
#include "text.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 15;

using test::kExportFolder;

const TDocumentEntry kDocument{"", "Замер выгрузки", "BENCHDOC", "Замер выгрузки.tvbench"};

bool Holds(const std::wstring& path, const std::string& bytes) { return test::ReadFile(path) == bytes; }

// What the export does to its fresh document before moving it in.
bool Flush(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool flushed = FlushFileBuffers(file);
    return CloseHandle(file) && flushed;
}

int Run() {
    const TResourceStream document(std::string(kDocument.ResourceName), "FILE");
    const std::string bytes(reinterpret_cast<const char*>(document.Memory()), document.Size());

    test::Remove(kExportFolder);
    CreateDirectoryW(kExportFolder.c_str(), nullptr);
    const std::wstring exported = WideFromText(ExportPath(kDocument));
    // As a click does it: the folder opened, then the file part in it.
    const auto filePart = [&] {
        TFolder folder(TextFromWide(kExportFolder), false);
        UseFolder(folder);
        WriteFileReplacing(folder, std::string(kDocument.FileName), document.Memory(), document.Size());
    };
    const std::wstring source = kExportFolder + L"\\copy source.bin";
    const std::wstring copy = kExportFolder + L"\\copy target.bin";
    const std::wstring durableCopy = kExportFolder + L"\\flushed copy target.bin";
    test::WriteFile(source, bytes);

    bool copied = true;
    struct Timed {
        std::function<void()> work;
        std::wstring target;
        std::vector<double> times;
    };
    Timed timed[] = {
        {[] { OpenEmbeddedDocument(kDocument, WindowRef{}); }, exported, {}},
        {filePart, exported, {}},
        {[&] { copied = CopyFileW(source.c_str(), copy.c_str(), FALSE) && copied; }, copy, {}},
        {[&] { copied = CopyFileW(source.c_str(), durableCopy.c_str(), FALSE) && Flush(durableCopy) && copied; },
         durableCopy, {}},
    };
    constexpr int kTimed = sizeof timed / sizeof timed[0];
    for (int run = -1; run < kRuns; ++run) {
        // Each takes its turn at going first, so that none always runs right
        // after another has filled the page cache.
        for (int i = 0; i < kTimed; ++i) {
            Timed& next = timed[(run + 1 + i) % kTimed];
            test::Remove(next.target);
            const double time = bench::Milliseconds(next.work);
            // The first round only warms the caches.
            if (run >= 0) next.times.push_back(time);
        }
    }

    // A click on a document that is there already, unchanged: its size and
    // bytes are compared and nothing is written (file part only, as above),
    // beside reading the same file once.
    std::vector<double> unchanged, reading;
    for (int run = -1; run < kRuns; ++run) {
        const double unchangedTime = bench::Milliseconds(filePart);
        const double readingTime = bench::Milliseconds([&] { copied = test::ReadFile(exported).has_value() && copied; });
        if (run >= 0) {
            unchanged.push_back(unchangedTime);
            reading.push_back(readingTime);
        }
    }

    // A figure for bytes that did not arrive would mean nothing.
    const bool intact = copied && Holds(exported, bytes) && Holds(copy, bytes) && Holds(durableCopy, bytes) &&
                        test::List(kExportFolder).size() == 4;
    test::Remove(kExportFolder);
    if (!intact) {
        std::fprintf(stderr, "export_bench: the export or the copy did not write the document's bytes\n");
        return 1;
    }

    char copyName[64];
    std::snprintf(copyName, sizeof copyName, "CopyFileW of the same %.1f MB", static_cast<double>(bytes.size()) / 1e6);
    const double copyMedian = bench::Median(timed[2].times);
    bench::PrintFigure("export, file part", bench::Median(timed[1].times), "ms", copyName, copyMedian);
    char durableName[96];
    std::snprintf(durableName, sizeof durableName, "%s, flushed to disk", copyName);
    bench::PrintFigure("export, file part, against a copy flushed to disk", bench::Median(timed[1].times), "ms",
                       durableName, bench::Median(timed[3].times));
    // Informative: under Wine the shell's answer alone costs a few milliseconds.
    bench::PrintFigure("export, file and shell request", bench::Median(timed[0].times), "ms", copyName, copyMedian);
    bench::PrintFigure("export, unchanged document", bench::Median(unchanged), "ms", "reading the file once",
                       bench::Median(reading));
    return 0;
}

}  // namespace

int main() { return bench::Main("export_bench", Run); }
