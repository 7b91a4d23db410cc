#pragma once

// What a screen reader says a control is, beside its name. Each backend
// tells its platform's accessibility interface in that platform's terms.
enum class TAccessibleRole {
    Client,       // an area with no meaning of its own
    Window,       // a top-level window
    PageTabList,  // a set of pages with a tab each
    Page,         // one page of such a set
    PushButton,
    Graphic,      // a picture
};
