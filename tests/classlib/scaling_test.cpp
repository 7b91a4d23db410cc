// A form made at 96 dpi on the screen it meets, on each backend: the form's
// font follows the screen's density, the layout the text height that font
// really has, and grows further where a caption would not fit its button.
#include "font.h"
#include "scaling.h"
#include "test_form.h"
#include "window_driver.h"

#include <cstdlib>

namespace {

using test::Child;
using test::FormOf;
using test::kFont;
using test::TestForm;

class Scaling : public test::Windows {};

// The text height of the form's font on this screen, as the form makes it.
int FormTextHeight() {
    TFontDefinition scaled = kFont;
    scaled.height = ScaleFontHeight(kFont.height, TFont::ScreenPixelsPerInch(), 96);
    return TFont(scaled, scaled.height).TextHeight();
}

TEST_F(Scaling, TheLayoutFollowsTheTextHeightOfTheFormsFont) {
    static constexpr TControlDefinition kControls[] = {
        {.kind = TControlKind::Button, .name = "Short", .left = 16, .top = 24, .width = 130, .height = 25,
         .caption = "Go", .tabOrder = 0, .font = &kFont}};
    TestForm form(FormOf("TestScaledLayout", kControls));
    const int textHeight = FormTextHeight();
    auto scaled = [&](int length) { return ScaleLength(length, textHeight, 13); };

    const TBounds client = form.ClientArea();
    EXPECT_EQ(client.width, scaled(300));
    EXPECT_EQ(client.height, scaled(250));
    const TBounds button = test::PlaceOf(Child(form, "Short"));
    EXPECT_EQ(button.left, scaled(16));
    EXPECT_EQ(button.top, scaled(24));
    EXPECT_EQ(button.width, scaled(130));
    EXPECT_EQ(button.height, scaled(25));
}

TEST_F(Scaling, ACaptionTooWideForItsButtonGrowsTheWholeLayoutUntilItFits) {
    static constexpr std::string_view kCaption = "A caption wider than its button";
    static constexpr TControlDefinition kControls[] = {
        {.kind = TControlKind::Button, .name = "Narrow", .left = 8, .top = 8, .width = 100, .height = 25,
         .caption = kCaption, .tabOrder = 0, .font = &kFont}};
    TestForm form(FormOf("TestGrownLayout", kControls));
    TFontDefinition scaled = kFont;
    scaled.height = ScaleFontHeight(kFont.height, TFont::ScreenPixelsPerInch(), 96);
    const TFont font(scaled, scaled.height);

    const TBounds button = test::PlaceOf(Child(form, "Narrow"));
    EXPECT_GE(button.width, font.TextWidth(kCaption) + 8) << "the caption and its margins do not fit";
    const TBounds client = form.ClientArea();
    EXPECT_GT(client.width, ScaleLength(300, FormTextHeight(), 13)) << "the layout did not grow";
    // The form grew as much as the button did: three times its width, to the
    // rounding of each.
    EXPECT_LE(std::abs(client.width - 3 * button.width), 2) << client.width << " against " << button.width;
}

}  // namespace
