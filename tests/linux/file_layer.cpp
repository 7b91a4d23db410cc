// A file layer put under the program (LD_PRELOAD) to show what it asks of
// the file system in its export folder, and to make that folder behave as a
// network home or a failing disk does. Calls on anything else pass unchanged.
//
//   TERVALEN_FILE_LAYER_FOLDER  the export folder; nothing happens without it
//   TERVALEN_FILE_LAYER_LOG     a file that gets one line per call in the folder:
//                               "fsync NAME SIZE", "fsync-folder", "close NAME",
//                               "rename FROM TO RESULT", "link FROM TO RESULT",
//                               "unlink NAME RESULT", "flock WHERE RESULT"
//                               (WHERE: "." for the folder, a name in it, or
//                               "outside"), "fchmod WHERE MODE RESULT"
//                               (RESULT: ok, ignored, or the errno), "open
//                               NAME" (the desktop's opener started for a file
//                               in the folder, as the program starts it)
//   TERVALEN_FILE_LAYER         what the folder does, comma-separated:
//     nfs                  a rename that may not replace is refused with
//                          EINVAL, as NFS refuses RENAME_NOREPLACE
//     save-after-link      once a document (not a temporary ~tv*.tmp file) has
//                          a second name made with link(), the office
//                          application saves it anew under its first name
//     save-after-refusal   the same, right after a refused rename of it
//     fail-fsync           fsync of a temporary file fails with EIO
//     fail-close           close of a temporary file fails with EIO (the
//                          descriptor is closed all the same, as Linux does)
//     fail-move-in         a temporary file never gets another name (EIO)
//     fail-rename-back=N   renames of a kept copy ("(копия от") fail with
//                          EIO the first N times
//     taken-before-move-in another copy of the program moves the document in
//                          right before the first move of a temporary file
//     slow=MS              every rename in the folder takes MS milliseconds
//                          more, as on a busy disk or a network home
//     kept-before-keep     another copy of the program keeps the reader's
//                          file (renames it to "NAME (копия другой
//                          программы)") right before the first rename of it
//     modes-ignored        the folder keeps no modes, as vfat and some FUSE
//                          file systems: fchmod of it or of a file in it
//                          answers success and changes nothing
//     relock-while-read    as the program first reads a LibreOffice lock
//                          (".~lock.NAME#"), another user's LibreOffice on
//                          another machine writes its own lock under that
//                          name (a new file, renamed over it): "office-relock
//                          NAME" in the log
// The office's save writes "the office's newer save" to a file of its own
// beside the document and renames it over the document, as LibreOffice does.
#include <dlfcn.h>
#include <spawn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string>
#include <string_view>

namespace {

const char kSave[] = "the office's newer save";
const char kAnotherLock[] = "Someone,someone-else,another-machine,01.01.2026 10:00,file:///profile;";

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int RealClose(int descriptor) {
    static const auto next = Next<int (*)(int)>("close");
    return next(descriptor);
}

int RealRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    static const auto next = Next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromFolder, from, toFolder, to, flags);
}

std::mutex lock;

std::string Setting(const char* name) {
    const char* value = getenv(name);
    return value ? value : "";
}

// The settings with a comma before each entry, and one behaviour as it would
// stand there (GCC 12 warns wrongly about a chain of + on strings here).
std::string Entries() {
    std::string all(",");
    return all.append(Setting("TERVALEN_FILE_LAYER")).append(",");
}

std::string Entry(const char* behaviour, const char* end) {
    std::string entry(",");
    return entry.append(behaviour).append(end);
}

bool Does(const char* behaviour) { return Entries().find(Entry(behaviour, ",")) != std::string::npos; }

// The number after "behaviour=" in the settings, or -1.
long Count(const char* behaviour) {
    const std::string all = Entries();
    const std::string entry = Entry(behaviour, "=");
    const std::size_t at = all.find(entry);
    return at == std::string::npos ? -1 : atol(all.c_str() + at + entry.size());
}

// The name of `path` when it lies directly in the export folder; empty otherwise.
std::string NameInFolder(const std::string& path) {
    const std::string folder = Setting("TERVALEN_FILE_LAYER_FOLDER");
    if (folder.empty() || path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != '/' || path.find('/', folder.size() + 1) != std::string::npos) {
        return "";
    }
    return path.substr(folder.size() + 1);
}

std::string PathOf(int descriptor) {
    char link[64], target[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    const ssize_t length = readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : "";
}

// The absolute path of `path` as a call relative to the folder `folder`
// (a descriptor, or AT_FDCWD) names it.
std::string Absolute(int folder, const char* path) {
    if (path[0] == '/') return path;
    if (folder != AT_FDCWD) return PathOf(folder) + "/" + path;
    char here[4096];
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

bool IsTemporary(const std::string& name) { return name.rfind("~tv", 0) == 0; }

void Log(const std::string& line) {
    const std::string file = Setting("TERVALEN_FILE_LAYER_LOG");
    if (file.empty()) return;
    const int log = open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (log < 0) return;
    const std::string text = line + "\n";
    if (write(log, text.data(), text.size()) < 0) perror("file layer log");
    RealClose(log);
}

std::string Result(int result, int error) { return result == 0 ? "ok" : strerrorname_np(error); }

// "." for the folder itself, the name of a file in it, or empty.
std::string WhereIn(const std::string& path) {
    return !path.empty() && path == Setting("TERVALEN_FILE_LAYER_FOLDER") ? "." : NameInFolder(path);
}

// Another program writes `text` at `path` as LibreOffice writes its files:
// into a file of its own beside it (`draft`), renamed over it; then logs
// "WHAT NAME".
void WrittenAnew(const std::string& path, const char* draft, std::string_view text, const char* what) {
    const std::string aside = path.substr(0, path.rfind('/') + 1) + draft;
    const int file = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0 || write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return;
    RealClose(file);
    RealRename(AT_FDCWD, aside.c_str(), AT_FDCWD, path.c_str(), 0);
    Log(std::string(what) + " " + NameInFolder(path));
}

// The office application saves the document at `path` anew, once per run.
void OfficeSaves(const std::string& path) {
    static bool saved = false;
    if (saved) return;
    saved = true;
    WrittenAnew(path, ".~office-save", kSave, "office-save");
}

// Another machine's LibreOffice writes its lock at `path`, once per run.
void OfficeRelocks(const std::string& path) {
    static bool relocked = false;
    if (relocked) return;
    relocked = true;
    WrittenAnew(path, ".~office-lock", kAnotherLock, "office-relock");
}

// What another copy of the program does, once per run, right before the
// program's first rename of a file in the folder.
void AnotherCopyActs(const std::string& fromPath, const std::string& toPath) {
    static bool acted = false;
    if (acted) return;
    const std::string name = NameInFolder(fromPath);
    if (IsTemporary(name) && Does("taken-before-move-in")) {
        acted = true;
        // The same bytes under the name: its own document.
        const int from = open(fromPath.c_str(), O_RDONLY | O_CLOEXEC);
        const int to = open(toPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        char buffer[65536];
        for (ssize_t count; from >= 0 && to >= 0 && (count = read(from, buffer, sizeof buffer)) > 0;) {
            if (write(to, buffer, static_cast<std::size_t>(count)) != count) break;
        }
        RealClose(from);
        RealClose(to);
        Log("another-copy-moved-in " + NameInFolder(toPath));
    } else if (!IsTemporary(name) && Does("kept-before-keep")) {
        acted = true;
        const std::size_t dot = fromPath.rfind('.');
        const std::string copy = fromPath.substr(0, dot) + " (копия другой программы)" + fromPath.substr(dot);
        RealRename(AT_FDCWD, fromPath.c_str(), AT_FDCWD, copy.c_str(), RENAME_NOREPLACE);
        Log("another-copy-kept " + name);
    }
}

// Keeps the program's children (xdg-open and what it starts) out of the layer.
__attribute__((constructor)) void LeaveChildrenAlone() { unsetenv("LD_PRELOAD"); }

}  // namespace

extern "C" {

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    const std::string fromPath = Absolute(fromFolder, from), toPath = Absolute(toFolder, to);
    const std::string fromName = NameInFolder(fromPath), toName = NameInFolder(toPath);
    if (fromName.empty()) return RealRename(fromFolder, from, toFolder, to, flags);
    if (Count("slow") > 0) usleep(static_cast<useconds_t>(Count("slow") * 1000));
    const std::lock_guard<std::mutex> guard(lock);
    AnotherCopyActs(fromPath, toPath);
    int result, error;
    static long renamesBackFailed = 0;
    if (Does("nfs") && (flags & RENAME_NOREPLACE)) {
        result = -1, error = EINVAL;
    } else if (Does("fail-move-in") && IsTemporary(fromName)) {
        result = -1, error = EIO;
    } else if (fromName.find("(копия от") != std::string::npos && renamesBackFailed < Count("fail-rename-back")) {
        ++renamesBackFailed;
        result = -1, error = EIO;
    } else {
        result = RealRename(fromFolder, from, toFolder, to, flags);
        error = errno;
    }
    Log("rename " + fromName + " " + toName + " " + Result(result, error));
    if (result != 0 && error == EINVAL && !IsTemporary(fromName) && Does("save-after-refusal")) OfficeSaves(fromPath);
    errno = error;
    return result;
}

int linkat(int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    static const auto next = Next<int (*)(int, const char*, int, const char*, int)>("linkat");
    const std::string fromPath = Absolute(fromFolder, from), fromName = NameInFolder(fromPath);
    if (fromName.empty()) return next(fromFolder, from, toFolder, to, flags);
    const std::lock_guard<std::mutex> guard(lock);
    int result, error;
    if (Does("fail-move-in") && IsTemporary(fromName)) {
        result = -1, error = EIO;
    } else {
        result = next(fromFolder, from, toFolder, to, flags);
        error = errno;
    }
    Log("link " + fromName + " " + NameInFolder(Absolute(toFolder, to)) + " " + Result(result, error));
    if (result == 0 && !IsTemporary(fromName) && Does("save-after-link")) OfficeSaves(fromPath);
    errno = error;
    return result;
}

int unlinkat(int folder, const char* path, int flags) {
    static const auto next = Next<int (*)(int, const char*, int)>("unlinkat");
    const std::string name = NameInFolder(Absolute(folder, path));
    const int result = next(folder, path, flags);
    const int error = errno;
    if (!name.empty()) Log("unlink " + name + " " + Result(result, error));
    errno = error;
    return result;
}

ssize_t pread(int descriptor, void* buffer, size_t size, off_t offset) {
    static const auto next = Next<ssize_t (*)(int, void*, size_t, off_t)>("pread");
    if (Does("relock-while-read")) {
        const std::string path = PathOf(descriptor);
        if (NameInFolder(path).rfind(".~lock.", 0) == 0) OfficeRelocks(path);
    }
    return next(descriptor, buffer, size, offset);
}

int fsync(int descriptor) {
    static const auto next = Next<int (*)(int)>("fsync");
    const std::string path = PathOf(descriptor);
    const std::string name = NameInFolder(path);
    const bool folder = !path.empty() && path == Setting("TERVALEN_FILE_LAYER_FOLDER");
    if (name.empty() && !folder) return next(descriptor);
    struct stat status {};
    fstat(descriptor, &status);
    Log(folder ? std::string("fsync-folder") : "fsync " + name + " " + std::to_string(status.st_size));
    if (!folder && IsTemporary(name) && Does("fail-fsync")) {
        errno = EIO;
        return -1;
    }
    return next(descriptor);
}

int posix_spawnp(pid_t* child, const char* program, const posix_spawn_file_actions_t* files,
                 const posix_spawnattr_t* attributes, char* const argv[], char* const environment[]) {
    static const auto next = Next<int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                                          const posix_spawnattr_t*, char* const[], char* const[])>("posix_spawnp");
    for (int at = 1; argv[at]; ++at) {
        const std::string name = NameInFolder(argv[at]);
        if (!name.empty()) Log("open " + name);
    }
    return next(child, program, files, attributes, argv, environment);
}

int flock(int descriptor, int operation) {
    static const auto next = Next<int (*)(int, int)>("flock");
    const int result = next(descriptor, operation);
    const int error = errno;
    if (!(operation & LOCK_UN) && !Setting("TERVALEN_FILE_LAYER_FOLDER").empty()) {
        const std::string where = WhereIn(PathOf(descriptor));
        Log("flock " + (where.empty() ? std::string("outside") : where) + " " + Result(result, error));
    }
    errno = error;
    return result;
}

int fchmod(int descriptor, mode_t mode) {
    static const auto next = Next<int (*)(int, mode_t)>("fchmod");
    const std::string where = WhereIn(PathOf(descriptor));
    if (where.empty()) return next(descriptor, mode);
    char octal[8];
    snprintf(octal, sizeof octal, "%o", static_cast<unsigned>(mode));
    if (Does("modes-ignored")) {
        Log("fchmod " + where + " " + octal + " ignored");
        return 0;
    }
    const int result = next(descriptor, mode);
    const int error = errno;
    Log("fchmod " + where + " " + octal + " " + Result(result, error));
    errno = error;
    return result;
}

int close(int descriptor) {
    if (Setting("TERVALEN_FILE_LAYER_FOLDER").empty()) return RealClose(descriptor);
    const std::string name = NameInFolder(PathOf(descriptor));
    const int result = RealClose(descriptor);
    if (name.empty()) return result;
    Log("close " + name);
    if (IsTemporary(name) && Does("fail-close")) {
        errno = EIO;
        return -1;
    }
    return result;
}

}  // extern "C"
