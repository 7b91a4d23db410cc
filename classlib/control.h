#pragma once

#include "accessible_role.h"
#include "object.h"
#include "window_ref.h"

#include <string>
#include <string_view>
#include <vector>

struct TCanvas;
class TFont;

// Where a control sits inside its parent's client area, in screen pixels.
struct TBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Something with a window: the form or one of its controls. Each has a name
// (by which the form's code finds it), a parent, a font and a place in the
// tab order. Child windows go with their parent's window; the form's own
// window goes with the form. A control that dies before its parent takes its
// window with it and leaves its parent's children.
class TControl : public TObject {
public:
    explicit TControl(std::string_view name);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    const std::string& Name() const noexcept { return name_; }
    WindowRef Handle() const noexcept { return WindowRef{window_}; }
    TControl* Parent() const noexcept { return parent_; }
    const std::vector<TControl*>& Children() const noexcept { return children_; }
    const TFont* Font() const noexcept { return font_; }

    int TabOrder() const noexcept { return tabOrder_; }
    bool TabStop() const noexcept { return tabOrder_ >= 0; }
    void SetTabOrder(int tabOrder) noexcept { tabOrder_ = tabOrder; }

    // What screen readers call the control and what they say it is. The
    // name is read when the control's window is made, as the tab order is;
    // without one, the platform names the window by its text, as it does
    // the form by its title.
    const std::string& AccessibleName() const noexcept { return accessibleName_; }
    void SetAccessibleName(std::string_view name) { accessibleName_ = name; }
    // What they say of it after its name and role as the focus comes to it;
    // read when its window is made, as the name is. Empty: nothing.
    const std::string& AccessibleDescription() const noexcept { return accessibleDescription_; }
    void SetAccessibleDescription(std::string_view description) { accessibleDescription_ = description; }
    virtual TAccessibleRole AccessibleRole() const noexcept;

    // Creates the control's window inside `parent`'s and tells the parent.
    // When either fails, the control has no window and no parent.
    void CreateIn(TControl& parent, const TBounds& bounds, const TFont& font);

    bool Focused() const noexcept;
    void SetFocus() noexcept;

    // What a click on the control does; most controls do nothing.
    virtual void Click();

    // The area a child placed in this control fills when it fills it whole.
    virtual TBounds ClientArea() const;
    // Told when a child control has been created in this one.
    virtual void ChildCreated(TControl& child);

protected:
    // The one native step of creating a control: makes its window inside
    // `parent` (null for a top-level window); null when the window system
    // refused. The bookkeeping around it is the class layer's.
    virtual TNativeWindow* CreateWindowHandle(TNativeWindow* parent, const TBounds& bounds) = 0;
    // Links a window made by CreateWindowHandle to this control.
    void AttachWindow(TNativeWindow* window);
    // Draws the control's text in `font` from now on.
    void UseFont(const TFont& font);
    // The same for a control made without CreateIn (the form), whose
    // children without a font of their own then take this one.
    void TakeFont(const TFont& font);
    // The backend's step of a control's death: its window goes, if it is
    // still there, and tells the control nothing more.
    void ReleaseWindow() noexcept;

    // What the window system tells a window of the class layer's own (the
    // form, a page, a control that paints itself); system controls such as
    // buttons paint and look after themselves. Each does nothing unless a
    // control overrides it. An error raised here is reported by the loop.
    // BACKENDS.md says when each backend calls them.
    //
    // The window's area needs painting: all of it, or the part `canvas` is
    // clipped to.
    virtual void Paint(TCanvas& canvas);
    // The window has become the active one, or got the keyboard focus itself.
    virtual void Activated();
    // The window is no longer the active one, or is being minimised.
    virtual void Deactivated();
    // The window is going: the user closed it, or it is being destroyed.
    virtual void Closing();

private:
    // Each backend's dispatch of the window system's messages or events to
    // the hooks above.
    friend struct TWindowEvents;

    TNativeWindow* window_ = nullptr;
    std::string name_;
    std::string accessibleName_;
    std::string accessibleDescription_;
    TControl* parent_ = nullptr;
    std::vector<TControl*> children_;
    const TFont* font_ = nullptr;
    int tabOrder_ = -1;
};
