/*
 * Keeps the bookkeeping around each backend's native steps: linking a control to its parent, its
 * children and its font at creation, and undoing those links at destruction.
 */
#include "control.h"

#include "canvas.h"
#include "exceptions.h"

#include <algorithm>

TControl::TControl(std::string_view name) : name_(name) {}

TControl::~TControl() {
    ReleaseWindow();
    if (parent_) std::erase(parent_->children_, this);
    // Children that outlive this control then skip erasing themselves from its freed list.
    for (TControl* child : children_) child->parent_ = nullptr;
}

void TControl::CreateIn(TControl& parent, const TBounds& bounds, const TFont& font) {
    TNativeWindow* window = CreateWindowHandle(parent.window_, bounds);
    if (!window) throw Exception("Error creating window " + name_);
    AttachWindow(window);
    try {
        UseFont(font);
        parent.ChildCreated(*this);
        parent.children_.push_back(this);
    } catch (...) {
        // The parent could not take the child: it goes without a window.
        ReleaseWindow();
        throw;
    }
    // Set only after every step succeeded, so a failure leaves neither parent nor font.
    parent_ = &parent;
    font_ = &font;
}

void TControl::TakeFont(const TFont& font) {
    UseFont(font);
    font_ = &font;
}

void TControl::Click() {}

TAccessibleRole TControl::AccessibleRole() const noexcept { return TAccessibleRole::Client; }

void TControl::ChildCreated(TControl&) {}

void TControl::Paint(TCanvas&) {}

void TControl::Activated() {}

void TControl::Deactivated() {}

void TControl::Closing() {}
