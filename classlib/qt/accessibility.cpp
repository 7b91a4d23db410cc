#include "control.h"
#include "qt_window.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

#include <map>

namespace {

QAccessible::Role QtRole(TAccessibleRole role) noexcept {
    switch (role) {
        case TAccessibleRole::Client:
            break;
        case TAccessibleRole::Window:
            return QAccessible::Window;
        case TAccessibleRole::PageTabList:
            return QAccessible::PageTabList;
        case TAccessibleRole::Page:
            return QAccessible::PropertyPage;
        case TAccessibleRole::PushButton:
            return QAccessible::PushButton;
        case TAccessibleRole::Graphic:
            return QAccessible::Graphic;
    }
    return QAccessible::Client;
}

// A tab widget (a page control's) keeps its pages in a stack widget of its
// own, which screen readers would present, unnamed, as a "layered pane" each
// time the focus enters a page. It is left out of what they see: the pages
// are the tab widget's children, as on Windows.
bool IsPageStack(const QObject* object) {
    return object && qobject_cast<const QStackedWidget*>(object) && qobject_cast<const QTabWidget*>(object->parent());
}

class TabWidgetInterface final : public QAccessibleWidget {
public:
    // The role Qt gives a tab widget (an area that says nothing itself).
    explicit TabWidgetInterface(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    // The tab bar and the pages, in the order of the widget's children.
    QList<QWidget*> Children() const {
        QList<QWidget*> found;
        for (QObject* object : widget()->children()) {
            for (QObject* child : IsPageStack(object) ? object->children() : QObjectList{object}) {
                auto* shown = qobject_cast<QWidget*>(child);
                if (shown && !shown->isWindow()) found.append(shown);
            }
        }
        return found;
    }
};

// A tab's text as it is heard: its mnemonic marks left out ("&&" is "&").
QString TabName(const QTabBar& bar, int index) {
    const QString text = bar.tabText(index);
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && ++i == text.size()) break;
        name += text[i];
    }
    return name;
}

// What the page control says after a tab's name, where the focus lands as
// it comes to the page control: Qt 6.4 says the focus is on the tab bar,
// Qt 6.8 on its current tab.
QString PageControlDescription(const QTabBar& bar) {
    return bar.parentWidget() ? bar.parentWidget()->accessibleDescription() : QString();
}

// One tab of a page control's tab bar.
class TabInterface final : public QAccessibleInterface {
public:
    TabInterface(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bar_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) return {};
        if (kind == QAccessible::Name) return TabName(*bar_, index_);
        if (kind == QAccessible::Description) return PageControlDescription(*bar_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect tab = bar_->tabRect(index_);
        return {bar_->mapToGlobal(tab.topLeft()), tab.size()};
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.focusable = true;
        state.selectable = true;
        state.selected = index_ == bar_->currentIndex();
        state.focused = state.selected && bar_->hasFocus();
        state.disabled = !bar_->isTabEnabled(index_);
        state.invisible = !bar_->isVisible();
        return state;
    }

private:
    QPointer<QTabBar> bar_;
    int index_;
};

// A page control's tab bar: a page tab list named by its current tab, as
// Qt's own is, whose children are its tabs only. Qt's own also lists the two
// scroll buttons it keeps hidden beside the tabs, named in English.
class TabBarInterface final : public QAccessibleWidget {
public:
    explicit TabBarInterface(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    ~TabBarInterface() override {
        for (const auto& [index, id] : tabs_) QAccessible::deleteAccessibleInterface(id);
    }
    TabBarInterface(const TabBarInterface&) = delete;
    TabBarInterface& operator=(const TabBarInterface&) = delete;

    int childCount() const override { return Bar()->count(); }
    // Made once per tab and kept, so that a screen reader meets the same
    // object each time.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Bar()->count()) return nullptr;
        auto known = tabs_.find(index);
        if (known == tabs_.end()) {
            known = tabs_.emplace(index, QAccessible::registerAccessibleInterface(new TabInterface(Bar(), index))).first;
        }
        return QAccessible::accessibleInterface(known->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [index, id] : tabs_) {
            if (QAccessible::accessibleInterface(id) == child) return index;
        }
        return -1;
    }
    QString text(QAccessible::Text kind) const override {
        const int current = Bar()->currentIndex();
        if (kind == QAccessible::Name) return current < 0 ? QString() : TabName(*Bar(), current);
        if (kind == QAccessible::Description) return PageControlDescription(*Bar());
        return QAccessibleWidget::text(kind);
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }

    mutable std::map<int, QAccessible::Id> tabs_;
};

// A widget of the class layer's own is a plain QWidget to Qt, which would
// call it a client area: its control says what it is. A page's parent is
// its tab widget.
class OwnWidgetInterface final : public QAccessibleWidget {
public:
    OwnWidgetInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessibleInterface* parent() const override {
        const QObject* up = object()->parent();
        if (IsPageStack(up)) return QAccessible::queryAccessibleInterface(up->parent());
        return QAccessibleWidget::parent();
    }
};

// Qt asks its factories, the last installed first, for the interface of an
// object the first time a screen reader wants it.
QAccessibleInterface* InterfaceOf(const QString&, QObject* object) {
    try {
        if (const TControl* control = OwnWidgetControl(object)) {
            return new OwnWidgetInterface(static_cast<QWidget*>(object), QtRole(control->AccessibleRole()));
        }
        // The class layer makes tab widgets for page controls only.
        if (auto* tabs = qobject_cast<QTabWidget*>(object)) return new TabWidgetInterface(tabs);
        auto* bar = qobject_cast<QTabBar*>(object);
        if (bar && qobject_cast<QTabWidget*>(bar->parent())) return new TabBarInterface(bar);
    } catch (...) {
        // Out of memory: Qt's own interface stands.
    }
    return nullptr;
}

}  // namespace

void UseOwnAccessibleInterfaces() {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&InterfaceOf);
        return true;
    }();
    static_cast<void>(factoryInstalled);
}

// Qt's own widgets (push buttons, the tab widget with its tab bar of page
// tabs) already say what they are; they only get the control's name and
// description.
void ExposeToScreenReaders(QWidget& widget, const TControl& control) {
    if (!control.AccessibleName().empty()) widget.setAccessibleName(QStringFromText(control.AccessibleName()));
    if (!control.AccessibleDescription().empty()) {
        widget.setAccessibleDescription(QStringFromText(control.AccessibleDescription()));
    }
}
