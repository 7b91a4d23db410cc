#include "shell.h"

#include "child_process.h"
#include "descriptor.h"
#include "opener.h"
#include "parked_exception.h"
#include "qt_window.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/wait.h>

#include <exception>
#include <utility>

namespace {

// Tells the caller; what its handler raises is parked for the loop to
// report, as no exception may leave a Qt slot.
void Report(const TNothingOpened& nothingOpened) noexcept {
    try {
        if (nothingOpened) nothingOpened();
    } catch (...) {
        ParkException(std::current_exception());
    }
}

// Waits beside the window's loop for one opener to end, and reports when it
// started nothing. It belongs to the window and stops watching when the
// program quits: from then on nothing is reported, and the opener and the
// application it started run on, untouched (the system takes them over when
// this process ends).
class OpenerWatch : public QObject {
public:
    OpenerWatch(pid_t opener, TDescriptor descriptor, QWidget* window, TNothingOpened nothingOpened)
        : QObject(window ? static_cast<QObject*>(window) : qApp),
          opener_(opener),
          descriptor_(std::move(descriptor)),
          nothingOpened_(std::move(nothingOpened)),
          ended_(descriptor_.Get(), QSocketNotifier::Read, this) {
        connect(&ended_, &QSocketNotifier::activated, this, [this] { Ended(); });
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { ended_.setEnabled(false); });
    }
    OpenerWatch(const OpenerWatch&) = delete;
    OpenerWatch& operator=(const OpenerWatch&) = delete;

private:
    void Ended() noexcept {
        ended_.setEnabled(false);
        int status = 0;
        const bool ended = waitpid(opener_, &status, WNOHANG) == opener_;
        deleteLater();
        if (ended && OpenerStartedNothing(status)) Report(nothingOpened_);
    }

    pid_t opener_;
    TDescriptor descriptor_;
    TNothingOpened nothingOpened_;
    QSocketNotifier ended_;
};

}  // namespace

// The opener answers only through its exit status, and may run as long as
// the application it starts (xdg-open does on desktops it does not know), so
// it runs beside the window's loop and its end is looked at when it comes. It
// is not a QProcess: Qt ends a running QProcess when the program quits, and
// with it the reader's way to the document.
void ShellOpen(WindowRef owner, const std::string& path, TNothingOpened nothingOpened) noexcept {
    pid_t opener = -1;
    try {
        opener = StartQuietly(OpenerProgram, {path});
    } catch (...) {
        // Out of memory for the arguments: reported as below.
    }
    if (opener < 0) {
        Report(nothingOpened);
        return;
    }
    TDescriptor ended = ChildEndDescriptor(opener);
    // Nothing to watch it with: it stays unwatched, and nothing is reported.
    if (!ended) return;
    try {
        new OpenerWatch(opener, std::move(ended), WidgetOf(owner.handle), std::move(nothingOpened));
    } catch (...) {
        // Out of memory for the watch: its descriptor is closed, and nothing
        // is reported.
    }
}
