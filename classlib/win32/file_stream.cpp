/*
 * Writes a new file that only the user can reach. The constructor creates it in an open folder,
 * WriteBuffer writes whole buffers in turn, and FlushAndClose flushes and closes it, throwing on
 * any failure. Close drops the handle without checks.
 */
#include "file_stream.h"

#include "exceptions.h"
#include "file_system.h"
#include "private_security.h"
#include "scoped_handle.h"
#include "text.h"

struct TFileStream::TNative {
    FileHandle file;
};

TFileStream::TFileStream(const TFolder& folder, std::string_view name, const std::string& reportedName) {
    // The user's alone from the moment it exists, whatever the folder gives
    // its new files.
    TPrivateSecurity security(false);
    if (!folder.IsOpen() || !security.Attributes()) throw EFCreateError(reportedName);
    const std::wstring path = WideFromText(folder.PathOf(name));
    // CREATE_NEW fails when the name is already taken, so no existing file is overwritten; share
    // mode 0 keeps others out while it is open.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, security.Attributes(), CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw EFCreateError(reportedName);
    native_ = std::make_unique<TNative>(std::move(file));
}

TFileStream::~TFileStream() = default;

void TFileStream::WriteBuffer(std::span<const std::byte> data) {
    // WriteFile takes 32-bit counts; the documents are far below that.
    if (!native_ || data.size() > MAXDWORD) throw EWriteError();
    DWORD written = 0;
    // A short write counts as a failure too.
    if (!WriteFile(native_->file.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr) ||
        written != data.size()) {
        throw EWriteError();
    }
}

void TFileStream::FlushAndClose() {
    if (!native_) throw EWriteError();
    // Moved out first, so after any outcome the stream is closed, and a later write or flush
    // throws.
    const std::unique_ptr<TNative> native = std::move(native_);
    const bool flushed = FlushFileBuffers(native->file.get());
    const bool closed = native->file.Close();
    if (!flushed || !closed) throw EWriteError();
}

void TFileStream::Close() noexcept { native_.reset(); }
