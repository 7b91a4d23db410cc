#include "application.h"

#include "form.h"
#include "qt_window.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

// Qt wants the program's arguments; the program reads none, so Qt gets only
// a name.
int argumentCount = 1;
char programName[] = "tervalen";
char* arguments[] = {programName, nullptr};

// Gives the main form a first look at every key pressed in the program, as
// the Windows loop does with each queued key.
class TKeyRouter : public QObject {
public:
    explicit TKeyRouter(TForm& form) : form_(form) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        try {
            const TKeyMessage key{receiver, static_cast<const QKeyEvent*>(event)};
            return form_.PreTranslateMessage(&key);
        } catch (...) {
            ReportLater(std::current_exception());
            return true;
        }
    }

private:
    TForm& form_;
};

}  // namespace

struct TApplication::TPlatform {
    std::unique_ptr<QApplication> application;
};

// On Linux the title is the program's display name: the Windows rule that
// forms it from the executable's name does not fit a lower-case binary.
TApplication::TApplication() : title_(APPLICATION_DISPLAY_NAME), platform_(std::make_unique<TPlatform>()) {}

TApplication::~TApplication() {
    // Every widget goes before the Qt application object.
    forms_.clear();
    platform_.reset();
}

void TApplication::Initialize() {
    platform_->application = std::make_unique<QApplication>(argumentCount, arguments);
    QGuiApplication::setApplicationDisplayName(QStringFromText(title_));
    QGuiApplication::setDesktopFileName(QStringLiteral("tervalen"));
}

void TApplication::Run() {
    if (!mainForm_) return;
    TKeyRouter keys(*mainForm_);
    qApp->installEventFilter(&keys);
    mainForm_->Show();
    QApplication::exec();
    qApp->removeEventFilter(&keys);
}

void TApplication::Terminate() noexcept { QCoreApplication::quit(); }
