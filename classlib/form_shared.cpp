#include "form.h"

#include "application.h"
#include "exceptions.h"
#include "font.h"
#include "image.h"
#include "page_control.h"
#include "scaling.h"
#include "tab_order.h"
#include "tab_sheet.h"

#include <algorithm>

namespace {

// Room a button keeps on each side of its caption for its frame and focus mark.
constexpr int kCaptionMargin = 4;

// The text height the layout is scaled by: the font's own, or more where a
// face wider than the designed one (a Linux desktop's) would not leave a
// caption room in its button.
int LayoutTextHeight(const TFormDefinition& definition, const TFont& font) {
    int textHeight = font.TextHeight();
    for (const TControlDefinition& control : definition.controls) {
        if (control.kind != TControlKind::Button || control.width <= 0) continue;
        const int need = font.TextWidth(control.caption) + 2 * kCaptionMargin;
        // The smallest text height at which ScaleLength gives the button `need`.
        while (ScaleLength(control.width, textHeight, definition.textHeight) < need) ++textHeight;
    }
    return textHeight;
}

// What screen readers call a control of a definition: its own name, else its caption.
std::string_view AccessibleNameOf(const TControlDefinition& control) {
    return control.accessibleName.empty() ? control.caption : control.accessibleName;
}

// The control of the definition with that name; null if there is none.
const TControlDefinition* DefinitionOf(const TFormDefinition& definition, std::string_view name) {
    for (const TControlDefinition& control : definition.controls) {
        if (control.name == name) return &control;
    }
    return nullptr;
}

}  // namespace

TForm::TForm(TApplication& application) : TControl(""), application_(application) {}

// The controls' windows go with the form's; the controls themselves after.
TForm::~TForm() { ReleaseWindow(); }

void TForm::Load(const TFormDefinition& definition) {
    className_ = definition.className;
    caption_ = definition.caption;
    designPixelsPerInch_ = definition.pixelsPerInch;
    designTextHeight_ = definition.textHeight;
    pixelsPerInch_ = TFont::ScreenPixelsPerInch();

    // The form's font follows the screen's density; the layout then follows
    // the text height that font really has.
    TFontDefinition formFontDefinition = definition.font;
    formFontDefinition.height = ScaleFontHeight(definition.font.height, pixelsPerInch_, designPixelsPerInch_);
    fonts_.push_back(std::make_unique<TFont>(formFontDefinition, formFontDefinition.height));
    const TFont& formFont = *fonts_.back();
    textHeight_ = LayoutTextHeight(definition, formFont);
    auto scale = [this](int length) { return ScaleLength(length, textHeight_, designTextHeight_); };

    // Every handler and description the definition names is found before
    // any window exists, so that a wrong name, or a handler for a control
    // that cannot be clicked, leaves nothing half-built behind.
    std::vector<TNotifyEvent> handlers;
    std::vector<std::string_view> descriptions;
    for (const TControlDefinition& control : definition.controls) {
        if (!control.onClick.empty() && control.kind != TControlKind::Button) {
            throw Exception(std::string(control.name) + " has no OnClick event");
        }
        handlers.push_back(control.onClick.empty() ? TNotifyEvent() : FindMethod(control.onClick));
        if (control.describedBy.empty()) {
            descriptions.emplace_back();
        } else if (const TControlDefinition* describing = DefinitionOf(definition, control.describedBy)) {
            descriptions.push_back(AccessibleNameOf(*describing));
        } else {
            ThrowMissingComponent(control.describedBy);
        }
    }

    // The position on the screen is not scaled; only the size is.
    TNativeWindow* window = CreateWindowHandle(
        nullptr, {definition.left, definition.top, scale(definition.clientWidth), scale(definition.clientHeight)});
    if (!window) throw Exception("Error creating window");
    AttachWindow(window);
    TakeFont(formFont);

    for (std::size_t index = 0; index < definition.controls.size(); ++index) {
        const TControlDefinition& control = definition.controls[index];
        std::unique_ptr<TControl> made = MakeControl(control);
        TControl* parent = control.parent.empty() ? this : FindControl(control.parent);
        if (!parent) ThrowMissingComponent(control.parent);
        const TBounds bounds = control.kind == TControlKind::TabSheet
                                   ? parent->ClientArea()
                                   : TBounds{scale(control.left), scale(control.top), scale(control.width),
                                             scale(control.height)};
        const TFont& font = control.font ? FontFor(*control.font) : *parent->Font();
        made->SetTabOrder(control.tabOrder);
        made->SetAccessibleName(AccessibleNameOf(control));
        made->SetAccessibleDescription(descriptions[index]);
        made->CreateIn(*parent, bounds, font);
        if (auto* button = dynamic_cast<TButton*>(made.get())) button->OnClick = std::move(handlers[index]);
        components_.push_back(std::move(made));
    }
    CollectTabStops(*this);
}

const TFont& TForm::FontFor(const TFontDefinition& definition) {
    // A control's own font scales with the layout, as its positions do.
    const int height = ScaleLength(definition.height, textHeight_, designTextHeight_);
    fonts_.push_back(std::make_unique<TFont>(definition, height));
    return *fonts_.back();
}

std::unique_ptr<TControl> TForm::MakeControl(const TControlDefinition& definition) {
    switch (definition.kind) {
        case TControlKind::PageControl:
            return std::make_unique<TPageControl>(definition.name);
        case TControlKind::TabSheet:
            return std::make_unique<TTabSheet>(definition.name, definition.caption);
        case TControlKind::Image:
            return std::make_unique<TImage>(definition.name, definition.picture);
        case TControlKind::Button:
            return std::make_unique<TButton>(definition.name, definition.caption);
    }
    throw Exception("Unknown control kind for " + std::string(definition.name));
}

TNotifyEvent TForm::FindMethod(std::string_view name) {
    throw Exception("Method " + std::string(name) + " not found");
}

TControl* TForm::FindControl(std::string_view name) const {
    for (const auto& control : components_) {
        if (control->Name() == name) return control.get();
    }
    return nullptr;
}

void TForm::ThrowMissingComponent(std::string_view name) {
    throw Exception("Component " + std::string(name) + " not found");
}

void TForm::CollectTabStops(const TControl& container) {
    std::vector<TControl*> children = container.Children();
    std::stable_sort(children.begin(), children.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl* child : children) {
        if (child->TabStop()) tabStops_.push_back(child);
        CollectTabStops(*child);
    }
}

TControl* TForm::FocusedControl() const {
    for (TControl* control : tabStops_) {
        if (control->Focused()) return control;
    }
    return nullptr;
}

void TForm::MoveFocus(bool forward) {
    std::optional<std::size_t> current;
    for (std::size_t i = 0; i < tabStops_.size(); ++i) {
        if (tabStops_[i]->Focused()) current = i;
    }
    if (auto next = NextInTabOrder(tabStops_.size(), current, forward)) tabStops_[*next]->SetFocus();
}

bool TForm::MoveFocusAmongButtons(TControl& focused, bool forward) {
    std::vector<TControl*> group;
    for (TControl* control : tabStops_) {
        if (control->Parent() == focused.Parent() && dynamic_cast<TButton*>(control)) group.push_back(control);
    }
    const auto current = std::find(group.begin(), group.end(), &focused);
    if (current == group.end()) return false;
    const auto next = NextInTabOrder(group.size(), static_cast<std::size_t>(current - group.begin()), forward);
    group[*next]->SetFocus();
    return true;
}

void TForm::RememberFocus() {
    if (TControl* focused = FocusedControl()) lastFocus_ = focused;
}

void TForm::RestoreFocus() {
    if (lastFocus_) {
        lastFocus_->SetFocus();
    } else if (!tabStops_.empty()) {
        tabStops_.front()->SetFocus();
    }
}

bool TForm::NavigationKey(TNavigationKey key, bool shift) {
    auto* button = dynamic_cast<TButton*>(FocusedControl());
    switch (key) {
        case TNavigationKey::Tab:
            MoveFocus(!shift);
            return true;
        case TNavigationKey::Right:
        case TNavigationKey::Down:
        case TNavigationKey::Left:
        case TNavigationKey::Up:
            // On the page control the arrows are its own: they switch pages.
            return button &&
                   MoveFocusAmongButtons(*button, key == TNavigationKey::Right || key == TNavigationKey::Down);
        case TNavigationKey::Enter:
            // No button is a default button: Enter clicks only a focused one.
            if (button) button->Click();
            return true;
        case TNavigationKey::Escape:
            return true;  // no button is a cancel button
    }
    return false;
}

void TForm::Activated() { RestoreFocus(); }

void TForm::Deactivated() { RememberFocus(); }

void TForm::Closing() {
    if (application_.MainForm() == this) application_.Terminate();
}
