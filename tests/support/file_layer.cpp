/*
 * Intercepts the test program's own calls to Windows file, security and shell functions by
 * swapping their import-table entries. It logs each call that touches the watched folder or a file
 * directly in it, and makes chosen ones fail. The constructor registers itself in one global,
 * records the folder, resets the shared log, handle map and counters, then hooks; the destructor
 * puts every saved function back. CreateFileW remembers the handles opened on the folder and its
 * files, and CloseHandle forgets them, so calls made through a handle can be named in the log.
 * ShellExecuteW is caught when the program looks it up through GetProcAddress.
 */
#include "file_layer.h"

#include "import_table.h"
#include "test_files.h"
#include "text.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>

#include <cstring>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

namespace test {

namespace {

// The one live FileLayer; the hooks read its failure switches through this, and the constructor
// refuses a second one while it is set.
FileLayer* layer = nullptr;
// The folder path as given to the constructor; NameInFolder compares against it without regard to
// case.
std::wstring watched;
// What Calls returns; only a new layer's constructor clears it, so it outlives the layer that
// filled it.
std::vector<std::string> calls;
std::map<HANDLE, std::wstring> names;  // open handles of the folder (".") and its files
std::set<HANDLE> links;                // the folder's, opened as itself
// SID built from folderIsLinkOf on first use, then reused; the destructor frees it.
PSID linkOwner = nullptr;
// How many kept-copy renames have been made to fail so far, compared against failRenamesBack.
int renamesBackFailed = 0;
bool renamed = false;       // the first rename in the folder came
bool otherProgram = false;  // the layer is running beforeFirstRename

// The system's own functions, as the import table held them.
decltype(&CreateFileW) realCreateFile = nullptr;
decltype(&CreateDirectoryW) realCreateDirectory = nullptr;
decltype(&FlushFileBuffers) realFlush = nullptr;
decltype(&CloseHandle) realClose = nullptr;
decltype(&MoveFileExW) realMove = nullptr;
decltype(&DeleteFileW) realDelete = nullptr;
decltype(&SetFileInformationByHandle) realSetInformation = nullptr;
decltype(&GetFileInformationByHandle) realGetInformation = nullptr;
decltype(&SetSecurityInfo) realSetSecurity = nullptr;
decltype(&SetNamedSecurityInfoW) realSetNamedSecurity = nullptr;
decltype(&SetKernelObjectSecurity) realSetObjectSecurity = nullptr;
decltype(&GetSecurityInfo) realGetSecurity = nullptr;
decltype(&GetProcAddress) realGetProcedure = nullptr;
decltype(&ShellExecuteW) realShellExecute = nullptr;

// "." for the watched folder itself, the name of a file directly in it, or
// empty for anything else.
std::wstring NameInFolder(const std::wstring& path) {
    // A path shorter than the folder, or with another prefix ignoring case, lies outside it.
    if (path.size() < watched.size() || _wcsnicmp(path.c_str(), watched.c_str(), watched.size()) != 0) return L"";
    if (path.size() == watched.size() || (path.size() == watched.size() + 1 && path.back() == L'\\')) return L".";
    // Example: c:\Tervalenx fails because the character after the prefix is no backslash, and
    // c:\Tervalen\sub\a.doc fails for its second backslash, so only direct children get a name.
    if (path[watched.size()] != L'\\' || path.find(L'\\', watched.size() + 1) != std::wstring::npos) return L"";
    return path.substr(watched.size() + 1);
}

// rfind starting at position 0 only tests whether the name begins with ~tv.
bool IsTemporary(const std::wstring& name) { return name.rfind(L"~tv", 0) == 0; }

// "WHAT NAME" or "WHAT NAME DETAIL", unless another program made the call.
void Log(const std::string& what, const std::wstring& name, const std::string& detail = "") {
    // While beforeFirstRename runs, otherProgram drops its calls so the log holds only the
    // export's own.
    if (!otherProgram) calls.push_back(what + " " + TextFromWide(name) + (detail.empty() ? "" : " " + detail));
}

// The owner the folder shows as a reparse point, made once it is asked for.
PSID LinkOwner() {
    // If conversion fails, linkOwner stays null and is tried again on the next call; while it is
    // null, the folder is never shown as a reparse point.
    if (!linkOwner && !layer->folderIsLinkOf.empty()) {
        ConvertStringSidToSidW(layer->folderIsLinkOf.c_str(), &linkOwner);
    }
    return linkOwner;
}

// An ACL that lets everyone change what it is set on, made once it is asked for.
PACL EveryonesAcl() {
    // Both are static so the ACL, which points into the descriptor, lasts for the rest of the
    // process and is built only once.
    static PSECURITY_DESCRIPTOR descriptor = nullptr;
    static PACL acl = nullptr;
    if (!descriptor && ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(A;;FA;;;WD)", SDDL_REVISION_1,
                                                                          &descriptor, nullptr)) {
        BOOL present = FALSE, defaulted = FALSE;
        GetSecurityDescriptorDacl(descriptor, &present, &acl, &defaulted);
    }
    return acl;
}

// Reports failure as a vanished network share would: FALSE with ERROR_NETNAME_DELETED as the last
// error.
BOOL Fail() {
    SetLastError(ERROR_NETNAME_DELETED);
    return FALSE;
}

std::string SecurityText(PSECURITY_DESCRIPTOR descriptor) {
    // No descriptor means the object takes whatever it inherits.
    if (!descriptor) return "inherited";
    LPWSTR text = nullptr;
    // Only the DACL is written out, so owner and group never show in the log.
    if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION,
                                                              &text, nullptr)) {
        return "unreadable";
    }
    const std::string result = TextFromWide(text);
    LocalFree(text);
    return result;
}

// Null attributes and attributes with no descriptor both log as inherited.
std::string SecurityText(const SECURITY_ATTRIBUTES* attributes) {
    return SecurityText(attributes ? attributes->lpSecurityDescriptor : nullptr);
}

// An ACL set on an object that exists, as its security descriptor would show it.
std::string AclText(SECURITY_INFORMATION information, PACL acl) {
    // A call that does not set the DACL logs as no-acl; otherwise a descriptor is built on the
    // stack around the ACL so it logs in the same SDDL form as a create.
    if (!(information & DACL_SECURITY_INFORMATION)) return "no-acl";
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, acl, FALSE);
    // A protected DACL shows as D:P in the text, as the header's log format promises.
    if (information & PROTECTED_DACL_SECURITY_INFORMATION) {
        SetSecurityDescriptorControl(&descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    return SecurityText(&descriptor);
}

HANDLE WINAPI LayerCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE model) {
    // The call is logged before the real one runs, so failed attempts appear too.
    const std::wstring name = NameInFolder(path);
    if (!name.empty()) {
        // Dispositions that only open log as open; any that may make the file log as create with
        // the security asked for.
        if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
            Log("open", name);
        } else {
            Log("create", name, SecurityText(security));
        }
    }
    const HANDLE file = realCreateFile(path, access, share, security, disposition, flags, model);
    // The last error is saved because the map and set inserts below could change it; it is
    // restored before returning.
    const DWORD error = GetLastError();
    if (file != INVALID_HANDLE_VALUE && !name.empty()) {
        names[file] = name;
        // Only folder handles opened with FILE_FLAG_OPEN_REPARSE_POINT are later made to look like
        // a reparse point.
        if (name == L"." && (flags & FILE_FLAG_OPEN_REPARSE_POINT)) links.insert(file);
    }
    SetLastError(error);
    return file;
}

BOOL WINAPI LayerCreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES security) {
    const std::wstring name = NameInFolder(path);
    if (!name.empty()) Log("mkdir", name, SecurityText(security));
    return realCreateDirectory(path, security);
}

BOOL WINAPI LayerFlush(HANDLE file) {
    const auto watchedFile = names.find(file);
    // Handles the layer did not record pass straight through, unlogged.
    if (watchedFile == names.end()) return realFlush(file);
    Log("flush", watchedFile->second);
    // With failFlush set, a temporary file's flush fails without reaching the real function.
    if (layer->failFlush && IsTemporary(watchedFile->second)) return Fail();
    return realFlush(file);
}

BOOL WINAPI LayerClose(HANDLE file) {
    const auto watchedFile = names.find(file);
    if (watchedFile == names.end()) return realClose(file);
    // The name is copied before erase, which destroys the map's string.
    const std::wstring name = watchedFile->second;
    // Forgetting the handle before the real close keeps a reused handle value from being taken for
    // this file.
    names.erase(watchedFile);
    links.erase(file);
    Log("close", name);
    const BOOL closed = realClose(file);
    // The real close has already run, so the handle is gone even though the caller is told it
    // failed.
    if (layer->failClose && IsTemporary(name)) return Fail();
    return closed;
}

BOOL WINAPI LayerMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    const std::wstring fromName = NameInFolder(from), toName = NameInFolder(to);
    // Moves whose source lies outside the folder, and moves made by the other program, pass
    // through unlogged.
    if (fromName.empty() || otherProgram) return realMove(from, to, flags);
    // renamed is set before the callback runs, so it fires only on the first rename out of the
    // folder; otherProgram makes its own calls bypass logging and failure.
    if (!renamed && layer->beforeFirstRename) {
        renamed = otherProgram = true;
        layer->beforeFirstRename(from, to);
        otherProgram = false;
    }
    BOOL moved;
    // failMoveIn fails every rename of a temporary file; a name with the kept-copy marker fails
    // while fewer than failRenamesBack have failed. Example: with failRenamesBack at 2, the first
    // two kept-copy renames fail and the third goes through.
    if ((layer->failMoveIn && IsTemporary(fromName)) ||
        (fromName.find(L"(копия от") != std::wstring::npos && renamesBackFailed < layer->failRenamesBack)) {
        // A temporary name that also holds the marker fails without being counted.
        if (!IsTemporary(fromName)) ++renamesBackFailed;
        moved = Fail();
    } else {
        moved = realMove(from, to, flags);
    }
    const DWORD error = GetLastError();
    // Logged directly rather than through Log, since otherProgram is known to be false here; a
    // failure records the error number, such as 64 for ERROR_NETNAME_DELETED.
    calls.push_back("move " + TextFromWide(fromName) + " " + TextFromWide(toName) + " " +
                    (moved ? std::string("ok") : std::to_string(error)));
    // Building the log text could change the last error, so the saved one goes back.
    SetLastError(error);
    return moved;
}

BOOL WINAPI LayerDelete(LPCWSTR path) {
    const std::wstring name = NameInFolder(path);
    if (!name.empty()) Log("delete", name);
    return realDelete(path);
}

BOOL WINAPI LayerSetInformation(HANDLE file, FILE_INFO_BY_HANDLE_CLASS kind, LPVOID information, DWORD size) {
    const auto watchedFile = names.find(file);
    // Only a disposition request that sets DeleteFile counts as a delete; a request that clears it
    // passes unlogged.
    if (watchedFile != names.end() && kind == FileDispositionInfo &&
        static_cast<const FILE_DISPOSITION_INFO*>(information)->DeleteFile) {
        Log("delete", watchedFile->second);
    }
    return realSetInformation(file, kind, information, size);
}

// The folder opened as itself shows as the reparse point it is made out to be.
BOOL WINAPI LayerGetInformation(HANDLE file, LPBY_HANDLE_FILE_INFORMATION information) {
    const BOOL got = realGetInformation(file, information);
    // The attribute is added only on the reparse-point handle, and only when folderIsLinkOf gave a
    // valid SID; opened the usual way, the folder stays plain.
    if (got && links.count(file) && LinkOwner()) information->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    return got;
}

DWORD WINAPI LayerGetSecurity(HANDLE object, SE_OBJECT_TYPE type, SECURITY_INFORMATION information, PSID* owner,
                              PSID* group, PACL* acl, PACL* auditing, PSECURITY_DESCRIPTOR* descriptor) {
    const DWORD result = realGetSecurity(object, type, information, owner, group, acl, auditing, descriptor);
    // The owner and ACL pointers are overwritten with the layer's own, while the returned
    // descriptor still holds the real ones.
    if (result == ERROR_SUCCESS && links.count(object) && LinkOwner()) {
        if (owner) *owner = LinkOwner();
        if (acl && layer->linkOpenToEveryone) *acl = EveryonesAcl();
    }
    return result;
}

DWORD WINAPI LayerSetSecurity(HANDLE object, SE_OBJECT_TYPE type, SECURITY_INFORMATION information, PSID owner,
                              PSID group, PACL acl, PACL auditing) {
    const auto watchedObject = names.find(object);
    // Logs only handles the layer recorded; the ACL is shown as it would be set.
    if (watchedObject != names.end()) Log("permit-tree", watchedObject->second, AclText(information, acl));
    return realSetSecurity(object, type, information, owner, group, acl, auditing);
}

DWORD WINAPI LayerSetNamedSecurity(LPWSTR path, SE_OBJECT_TYPE type, SECURITY_INFORMATION information, PSID owner,
                                   PSID group, PACL acl, PACL auditing) {
    const std::wstring name = NameInFolder(path);
    if (!name.empty()) Log("permit-tree", name, AclText(information, acl));
    return realSetNamedSecurity(path, type, information, owner, group, acl, auditing);
}

BOOL WINAPI LayerSetObjectSecurity(HANDLE object, SECURITY_INFORMATION information,
                                   PSECURITY_DESCRIPTOR descriptor) {
    const auto watchedObject = names.find(object);
    if (watchedObject != names.end()) {
        // Unlike the ACL-based calls, this one is given a whole descriptor and logs its DACL
        // directly.
        Log("permit", watchedObject->second,
            information & DACL_SECURITY_INFORMATION ? SecurityText(descriptor) : std::string("no-acl"));
    }
    return realSetObjectSecurity(object, information, descriptor);
}

HINSTANCE WINAPI LayerShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR folder,
                                   INT show) {
    // A file elsewhere is named by its whole path.
    const std::wstring name = file ? NameInFolder(file) : L"";
    // A call with a null file logs nothing.
    if (file) Log("shell", name.empty() ? std::wstring(file) : name);
    return realShellExecute(owner, verb, file, parameters, folder, show);
}

// The program finds the shell's function at run time, in a library it loads
// at its first request: its request is seen where it asks for the function.
FARPROC WINAPI LayerGetProcedure(HMODULE module, LPCSTR name) {
    const FARPROC found = realGetProcedure(module, name);
    // An ordinal lookup passes a small number as name, with a zero high word, so it returns here
    // before strcmp could read it as text.
    if (!found || !HIWORD(reinterpret_cast<ULONG_PTR>(name)) || std::strcmp(name, "ShellExecuteW") != 0) return found;
    // The real ShellExecuteW is kept for LayerShellExecute to forward to, and the program is
    // handed the layer's function instead.
    realShellExecute = reinterpret_cast<decltype(&ShellExecuteW)>(reinterpret_cast<void*>(found));
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&LayerShellExecute));
}

// Puts `replacement` in the import entry of `function` and keeps the entry's
// function in `real`.
template <class Function>
void Hook(const char* library, const char* function, Function replacement, Function& real) {
    // SwapImport gives back what the entry held before, which is the system function the hook
    // forwards to.
    real = reinterpret_cast<Function>(SwapImport(library, function, reinterpret_cast<void*>(replacement)));
}

template <class Function>
void Unhook(const char* library, const char* function, Function real) {
    // A function that came back null is not put back.
    if (real) SwapImport(library, function, reinterpret_cast<void*>(real));
}

}  // namespace

FileLayer::FileLayer(const std::wstring& folder) {
    // A second layer would save the first layer's hooks as its real functions.
    if (layer) throw std::logic_error("one file layer at a time");
    layer = this;
    watched = folder;
    // All shared state starts fresh, since an earlier layer leaves it behind.
    calls.clear();
    names.clear();
    links.clear();
    renamesBackFailed = 0;
    renamed = otherProgram = false;
    Hook("kernel32.dll", "CreateFileW", &LayerCreateFile, realCreateFile);
    Hook("kernel32.dll", "CreateDirectoryW", &LayerCreateDirectory, realCreateDirectory);
    Hook("kernel32.dll", "FlushFileBuffers", &LayerFlush, realFlush);
    Hook("kernel32.dll", "CloseHandle", &LayerClose, realClose);
    Hook("kernel32.dll", "MoveFileExW", &LayerMove, realMove);
    Hook("kernel32.dll", "DeleteFileW", &LayerDelete, realDelete);
    Hook("kernel32.dll", "SetFileInformationByHandle", &LayerSetInformation, realSetInformation);
    Hook("kernel32.dll", "GetFileInformationByHandle", &LayerGetInformation, realGetInformation);
    Hook("advapi32.dll", "GetSecurityInfo", &LayerGetSecurity, realGetSecurity);
    Hook("advapi32.dll", "SetSecurityInfo", &LayerSetSecurity, realSetSecurity);
    Hook("advapi32.dll", "SetNamedSecurityInfoW", &LayerSetNamedSecurity, realSetNamedSecurity);
    Hook("advapi32.dll", "SetKernelObjectSecurity", &LayerSetObjectSecurity, realSetObjectSecurity);
    Hook("kernel32.dll", "GetProcAddress", &LayerGetProcedure, realGetProcedure);
}

FileLayer::~FileLayer() {
    Unhook("kernel32.dll", "CreateFileW", realCreateFile);
    Unhook("kernel32.dll", "CreateDirectoryW", realCreateDirectory);
    Unhook("kernel32.dll", "FlushFileBuffers", realFlush);
    Unhook("kernel32.dll", "CloseHandle", realClose);
    Unhook("kernel32.dll", "MoveFileExW", realMove);
    Unhook("kernel32.dll", "DeleteFileW", realDelete);
    Unhook("kernel32.dll", "SetFileInformationByHandle", realSetInformation);
    Unhook("kernel32.dll", "GetFileInformationByHandle", realGetInformation);
    Unhook("advapi32.dll", "GetSecurityInfo", realGetSecurity);
    Unhook("advapi32.dll", "SetSecurityInfo", realSetSecurity);
    Unhook("advapi32.dll", "SetNamedSecurityInfoW", realSetNamedSecurity);
    Unhook("advapi32.dll", "SetKernelObjectSecurity", realSetObjectSecurity);
    Unhook("kernel32.dll", "GetProcAddress", realGetProcedure);
    // The SID came from ConvertStringSidToSidW, so LocalFree releases it; exchange also clears the
    // global for the next layer.
    if (linkOwner) LocalFree(std::exchange(linkOwner, nullptr));
    layer = nullptr;
}

// Returns a copy, so later calls do not change what the caller holds.
std::vector<std::string> FileLayer::Calls() const { return calls; }

}  // namespace test
