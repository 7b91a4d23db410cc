#include "shell.h"

#include "message_box.h"
#include "qt_window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>

namespace {

// Unlike the Windows shell, xdg-open shows nothing when no application can
// open the file: the reader is told here where the file is, to open it by hand.
void ReportOpenFailure(const QPointer<QWidget>& owner, const std::string& path) noexcept {
    try {
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = path.substr(0, slash);
        const std::string name = path.substr(slash + 1);
        ShowErrorBox(WindowRef{NativeOf(owner.data())}, QGuiApplication::applicationDisplayName().toStdString(),
                     "Не удалось открыть документ «" + name + "».\nОн сохранён в папке «" + folder +
                         "»: откройте его оттуда сами.");
    } catch (...) {
        // Out of memory for the text: the file is written all the same.
    }
}

}  // namespace

// xdg-open answers only through its exit status (it may run as long as the
// application it starts), so it runs beside the window's loop, and its end is
// looked at when it comes.
void ShellOpen(WindowRef owner, const std::string& path) noexcept {
    try {
        auto* process = new QProcess(qApp);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        const QPointer<QWidget> window = WidgetOf(owner.handle);
        QObject::connect(process, &QProcess::finished, [process, window, path](int code, QProcess::ExitStatus status) {
            process->deleteLater();
            if (status != QProcess::NormalExit || code != 0) ReportOpenFailure(window, path);
        });
        QObject::connect(process, &QProcess::errorOccurred, [process, window, path](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart) return;
            process->deleteLater();
            ReportOpenFailure(window, path);
        });
        process->start(QStringLiteral("xdg-open"), {QStringFromText(path)});
    } catch (...) {
        ReportOpenFailure(QPointer<QWidget>(WidgetOf(owner.handle)), path);
    }
}
