#include "shell.h"

#include "headless_window.h"

// There is no desktop but the driver's: each request is kept for it to see.
// Where it says that no application opens documents, the caller is told from
// the loop, as a desktop's opener that ends later tells it.
void ShellOpen(WindowRef owner, const std::string& path, TNothingOpened nothingOpened) noexcept {
    try {
        OpenRequests().push_back(path);
        if (!DesktopOpensDocuments()) QueueNothingOpened(LiveWindow(owner.handle), std::move(nothingOpened));
    } catch (...) {
        // No memory to keep the request: nothing is reported, as where the
        // opener cannot be watched.
    }
}
