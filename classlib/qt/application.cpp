#include "application.h"

#include "form.h"
#include "parked_exception.h"
#include "qt_window.h"

#include <QApplication>
#include <QKeyEvent>

#include <optional>
#include <utility>

namespace {

// Qt wants the program's arguments; the program reads none, so Qt gets only
// a name.
int argumentCount = 1;
char programName[] = "tervalen";
char* arguments[] = {programName, nullptr};

using TNavigationKey = TForm::TNavigationKey;

// The keys the form navigates by, as Qt names them.
constexpr std::pair<int, TNavigationKey> kNavigationKeys[] = {
    {Qt::Key_Tab, TNavigationKey::Tab},       {Qt::Key_Backtab, TNavigationKey::Tab},  // Shift+Tab
    {Qt::Key_Right, TNavigationKey::Right},   {Qt::Key_Down, TNavigationKey::Down},
    {Qt::Key_Left, TNavigationKey::Left},     {Qt::Key_Up, TNavigationKey::Up},
    {Qt::Key_Return, TNavigationKey::Enter},  {Qt::Key_Enter, TNavigationKey::Enter},
    {Qt::Key_Escape, TNavigationKey::Escape}};

// The navigation key a key press is, if it is one.
std::optional<TNavigationKey> NavigationKeyOf(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    for (const auto& [qtKey, key] : kNavigationKeys) {
        if (event.key() == qtKey) return key;
    }
    return std::nullopt;
}

// Gives the form a key was pressed in a first look at it, as the Windows
// loop does with each queued key.
class TKeyRouter : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        try {
            const auto* widget = qobject_cast<const QWidget*>(receiver);
            auto* form = widget ? dynamic_cast<TForm*>(OwnWidgetControl(widget->window())) : nullptr;
            if (!form) return false;
            const std::optional<TNavigationKey> key = NavigationKeyOf(*static_cast<const QKeyEvent*>(event));
            return key && form->NavigationKey(*key, static_cast<const QKeyEvent*>(event)->key() == Qt::Key_Backtab);
        } catch (...) {
            ParkException(std::current_exception());
            return true;
        }
    }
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
    std::unique_ptr<TKeyRouter> keys;

    // The windows go before the Qt application object, and both while Qt is
    // whole: its own statics are destroyed as the process ends.
    static void End(TApplication& owner) noexcept {
        owner.mainForm_ = nullptr;
        owner.forms_.clear();
        owner.platform_->keys.reset();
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
    static_cast<void>(platform_->keys.release());
    static_cast<void>(platform_->application.release());
}

void TApplication::Initialize() {
    platform_->application = std::make_unique<QApplication>(argumentCount, arguments);
    QGuiApplication::setApplicationDisplayName(QStringFromText(title_));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.tervalen.tervalen"));
    platform_->keys = std::make_unique<TKeyRouter>();
    qApp->installEventFilter(platform_->keys.get());
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    QApplication::exec();
    TPlatform::End(*this);
}

void TApplication::Terminate() noexcept { QCoreApplication::quit(); }
