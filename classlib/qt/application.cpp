#include "application.h"

#include "form.h"
#include "parked_exception.h"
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
            ParkException(std::current_exception());
            return true;
        }
    }

private:
    TForm& form_;
};

}  // namespace

// A call queued for the loop, which reports what was parked meanwhile.
bool WakeMessageLoop() noexcept {
    try {
        return QMetaObject::invokeMethod(
            qApp,
            [] {
                if (std::exception_ptr error = TakeParkedException()) Application.HandleException(error);
            },
            Qt::QueuedConnection);
    } catch (...) {
        return false;
    }
}

struct TApplication::TPlatform {
    std::unique_ptr<QApplication> application;

    // The windows go before the Qt application object, and both while Qt is
    // whole: its own statics are destroyed as the process ends.
    static void End(TApplication& owner) noexcept {
        owner.mainForm_ = nullptr;
        owner.forms_.clear();
        owner.platform_->application.reset();
    }
};

// On Linux the title is the program's display name: the Windows rule that
// forms it from the executable's name does not fit a lower-case binary.
TApplication::TApplication() : title_(APPLICATION_DISPLAY_NAME), platform_(std::make_unique<TPlatform>()) {}

TApplication::~TApplication() {
    if (!platform_->application) return;
    // Only an error before the loop leaves Qt running until the process ends
    // (the loop ends it itself). By then Qt's statics are gone and ending it
    // or its windows would crash: the system takes them back with the process.
    for (auto& form : forms_) static_cast<void>(form.release());
    static_cast<void>(platform_->application.release());
}

void TApplication::Initialize() {
    platform_->application = std::make_unique<QApplication>(argumentCount, arguments);
    QGuiApplication::setApplicationDisplayName(QStringFromText(title_));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.tervalen.tervalen"));
}

void TApplication::Run() {
    if (!mainForm_) return;
    TKeyRouter keys(*mainForm_);
    qApp->installEventFilter(&keys);
    mainForm_->Show();
    QApplication::exec();
    qApp->removeEventFilter(&keys);
    TPlatform::End(*this);
}

void TApplication::Terminate() noexcept { QCoreApplication::quit(); }
