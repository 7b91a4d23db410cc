#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class TFolder;

// A file that this process alone has open for reading and writing, closed on
// every way out.
class TFileStream {
public:
    // Creates the file `name` in `folder`, which must not exist yet, with no
    // sharing, the user's alone from its creation (nobody else may change it).
    // Throws EFCreateError naming `reportedName`: the name the user knows.
    TFileStream(const TFolder& folder, std::string_view name, const std::string& reportedName);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // One write request for all of `data`; throws EWriteError when it fails
    // or writes fewer bytes.
    void WriteBuffer(std::span<const std::byte> data);
    // Has the system write all of the file to the disk, then closes it.
    // Throws EWriteError when either fails: a network file system or a full
    // quota may refuse what was written only then.
    void FlushAndClose();
    // Closes the file, reporting nothing (the ways out of a failure).
    void Close() noexcept;

private:
    // The open file, defined by each platform; none once the file is closed.
    struct TNative;
    std::unique_ptr<TNative> native_;
};
