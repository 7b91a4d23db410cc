/*
 * Creates a file that must not exist yet in an opened folder and writes it through a descriptor
 * held in TNative. FlushAndClose syncs the file, closes it and reports any failure. Close drops it
 * without a word.
 */
#include "file_stream.h"

#include "descriptor.h"
#include "exceptions.h"
#include "folder_native.h"

#include <fcntl.h>
#include <unistd.h>

struct TFileStream::TNative {
    TDescriptor file;
};

TFileStream::TFileStream(const TFolder& folder, std::string_view name, const std::string& reportedName) {
    if (!folder.IsOpen()) throw EFCreateError(reportedName);
    // Only the user may write it: a umask takes bits away, never adds them.
    TDescriptor file(openat(folder.Native().folder.Get(), std::string(name).c_str(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    // O_EXCL makes a name that is already taken, a link included, fail here instead of being
    // written over.
    if (!file) throw EFCreateError(reportedName);
    native_ = std::make_unique<TNative>(std::move(file));
}

TFileStream::~TFileStream() = default;

void TFileStream::WriteBuffer(std::span<const std::byte> data) {
    if (!native_) throw EWriteError();
    const ssize_t written = write(native_->file.Get(), data.data(), data.size());
    if (written < 0 || static_cast<std::size_t>(written) != data.size()) throw EWriteError();
}

void TFileStream::FlushAndClose() {
    if (!native_) throw EWriteError();
    // Taken out first, so the stream counts as closed even when the sync or close fails, and a
    // second call throws.
    const std::unique_ptr<TNative> native = std::move(native_);
    const bool flushed = fsync(native->file.Get()) == 0;
    const bool closed = native->file.Close();
    if (!flushed || !closed) throw EWriteError();
}

void TFileStream::Close() noexcept { native_.reset(); }
