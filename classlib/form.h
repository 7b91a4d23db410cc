#pragma once

#include "button.h"
#include "control.h"
#include "definition.h"

#include <memory>
#include <string>
#include <vector>

class TApplication;
class TFont;

// A top-level window with a thin fixed frame, a system menu and a minimise
// button, built from a TFormDefinition. It is created hidden; the
// application's loop shows it. When it is the application's main form, its
// closing ends the loop.
class TForm : public TControl {
public:
    explicit TForm(TApplication& application);
    ~TForm() override;

    void Show();

    // The keys the form handles itself, whichever of its controls has the
    // focus: each backend's message loop gives the form a first look at them
    // on their way to one of its windows (BACKENDS.md). True when the form
    // has dealt with the key.
    enum class TNavigationKey { Tab, Right, Down, Left, Up, Enter, Escape };
    bool NavigationKey(TNavigationKey key, bool shift);

    TAccessibleRole AccessibleRole() const noexcept override { return TAccessibleRole::Window; }

protected:
    // Builds the window and its controls from `definition`, scaled to the
    // screen's density. Called once, from the derived form's constructor.
    void Load(const TFormDefinition& definition);

    // The handler a definition names for an event; the derived form publishes
    // its handlers here. An unknown name fails the loading.
    virtual TNotifyEvent FindMethod(std::string_view name);

    TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) override;
    // The form remembers which control had the focus when it was left (an
    // error box, another program, minimising) and gives it back; the first
    // time, to the first control in tab order.
    void Activated() override;
    void Deactivated() override;
    // The main form's closing ends the application's loop.
    void Closing() override;

private:
    TControl* FindControl(std::string_view name) const;
    TControl* FocusedControl() const;
    [[noreturn]] static void ThrowMissingComponent(std::string_view name);
    std::unique_ptr<TControl> MakeControl(const TControlDefinition& definition);
    const TFont& FontFor(const TFontDefinition& definition);
    void CollectTabStops(const TControl& container);
    void MoveFocus(bool forward);
    void RememberFocus();
    void RestoreFocus();
    bool MoveFocusAmongButtons(TControl& focused, bool forward);

    TApplication& application_;
    std::string className_;
    std::string caption_;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    int designPixelsPerInch_ = 96;
    int designTextHeight_ = 13;
    std::vector<std::unique_ptr<TFont>> fonts_;
    std::vector<std::unique_ptr<TControl>> components_;
    std::vector<TControl*> tabStops_;  // every tab stop of the form, in tab order
    TControl* lastFocus_ = nullptr;
};
