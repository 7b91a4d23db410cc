#include "message_box.h"

#include "qt_window.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void ShowErrorBox(WindowRef owner, const std::string& caption, const std::string& text) noexcept {
    try {
        const QPointer<QWidget> focus = QApplication::focusWidget();
        // Owned by `owner`, the box is a transient dialog of its window and
        // keeps the whole application modal while it is up.
        QMessageBox box(QMessageBox::Critical, QStringFromText(caption), QStringFromText(text), QMessageBox::Ok,
                        WidgetOf(owner.handle));
        // The reader may select and copy the text (a path to open by hand).
        box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box.exec();
        if (focus) focus->setFocus(Qt::OtherFocusReason);
    } catch (...) {
        // Qt could not make the box: there is no other way to tell the user.
    }
}
