#include "file_stream.h"

#include "descriptor.h"
#include "exceptions.h"

#include <fcntl.h>
#include <unistd.h>

struct TFileStream::TNative {
    TDescriptor file;
};

TFileStream::TFileStream(const std::string& fileName, const std::string& reportedName) {
    TDescriptor file(open(fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
    const std::unique_ptr<TNative> native = std::move(native_);
    const bool flushed = fsync(native->file.Get()) == 0;
    const bool closed = native->file.Close();
    if (!flushed || !closed) throw EWriteError();
}

void TFileStream::Close() noexcept { native_.reset(); }
