#include "owners.h"

#include "program.h"
#include "test_files.h"
#include "text.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

namespace test {

namespace {

std::wstring SidText(PSID sid) {
    LPWSTR text = nullptr;
    if (!sid || !ConvertSidToStringSidW(sid, &text)) return L"";
    std::wstring result = text;
    LocalFree(text);
    return result;
}

}  // namespace

std::wstring OwnerOf(const std::wstring& path) {
    HANDLE object = CreateFileW(path.c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                nullptr);
    if (object == INVALID_HANDLE_VALUE) return L"";
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD read = GetSecurityInfo(object, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                       nullptr, &descriptor);
    CloseHandle(object);
    const std::wstring sid = read == ERROR_SUCCESS ? SidText(owner) : L"";
    LocalFree(descriptor);
    return sid;
}

std::wstring CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return L"";
    alignas(TOKEN_USER) BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD length = 0;
    const bool read = GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &length);
    CloseHandle(token);
    return read ? SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid) : L"";
}

bool GiveToAnotherUser(const std::wstring& path) {
    // Wine starts a Unix program named by its path as one of its own. Its
    // exit code does not come through: the owner Wine then shows does.
    const Program chown(L"/bin/chown", {}, {L"-h", L"nobody", WideFromText(UnixPathOf(path))});
    const DWORD start = GetTickCount();
    while (OwnerOf(path) != L"S-1-5-7") {
        if (GetTickCount() - start > 10000) return false;
        Sleep(20);
    }
    return true;
}

bool SetUnixMode(const std::wstring& path, const std::wstring& mode) {
    // As with chown, the end of a Unix program does not come through: what
    // shows is Wine's read-only attribute, set where the owner may not write.
    const Program chmod(L"/bin/chmod", {}, {mode, WideFromText(UnixPathOf(path))});
    const bool readOnly = mode.empty() || !((mode[0] - L'0') & 2);
    const DWORD start = GetTickCount();
    for (;;) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && ((attributes & FILE_ATTRIBUTE_READONLY) != 0) == readOnly) {
            return true;
        }
        if (GetTickCount() - start > 10000) return false;
        Sleep(20);
    }
}

}  // namespace test
