/*
 * Holds a file open through a helper program beside the test executable, passing it the path and,
 * when given, a delay. It talks to the helper through two named manual-reset events: the helper
 * sets the first once it has the file open, and waits on the second before letting go.
 */
#include "held_file.h"

namespace test {

namespace {

// Made before the holder starts, so that neither side misses the other's signal.
HANDLE Event(const wchar_t* name) { return CreateEventW(nullptr, TRUE, FALSE, name); }

std::vector<std::wstring> HolderArguments(const std::wstring& path, int milliseconds) {
    // A negative delay means the file is held until Release, and the holder gets the path alone.
    if (milliseconds < 0) return {path};
    return {path, std::to_wstring(milliseconds)};
}

}  // namespace

// The members are declared in this order, so both events exist before holder_ starts the helper.
HeldFile::HeldFile(const std::wstring& path, int milliseconds)
    : holding_(Event(L"TervalenTestHolding")),
      release_(Event(L"TervalenTestRelease")),
      holder_(BesideThisExecutable(L"file_holder.exe"), {}, HolderArguments(path, milliseconds)) {}

HeldFile::~HeldFile() {
    // Release comes first: a holder with no delay would otherwise run out the 20 s wait and then
    // be terminated.
    Release();
    holder_.WaitForExit();
    CloseHandle(release_);
    CloseHandle(holding_);
}

// The event is manual-reset, so once the holder has set it, later calls also return true at once.
bool HeldFile::Held() const { return WaitForSingleObject(holding_, 20000) == WAIT_OBJECT_0; }

void HeldFile::Release() { SetEvent(release_); }

DWORD HeldFile::WaitForExit() { return holder_.WaitForExit(); }

}  // namespace test
