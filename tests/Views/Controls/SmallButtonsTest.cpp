/*
 * Checks two helpers that restyle buttons in place. One maps an integer state to a button state
 * and a pair of images, the other recolours a finished title. Each test prepares a button, passes
 * it to the helper and reads the result back from the button.
 */
#include <gtest/gtest.h>

#include "Views/Controls/CustomButtonColorChanger.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"

namespace SmallButtonsTestFile {

TEST(NSButtonCustomCheckboxImage, TheStatePicksStateAndImages)
{
    const auto image = [](const char* name) { return Platform::Image::named(name); };
    const struct {
        int state;
        int buttonState;
        const char* image;
        const char* alternate;
    } cases[] = {
        { -1, 0, "checkbox2", "checkbox1" },
        { 0, 0, "checkbox0", "checkbox1" },
        { 1, 1, "checkbox0", "checkbox1" },
    };
    // A fresh button per row keeps one state's images from hiding a missing change in the next.
    // State -1 shows up only in the image: the button itself reads 0.
    for (const auto& c : cases) {
        Platform::Button button;
        button.setCheckable(true);
        NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(button, c.state);
        EXPECT_EQ(button.state(), c.buttonState) << c.state;
        EXPECT_EQ(button.image(), image(c.image)) << c.state;
        EXPECT_EQ(button.alternateImage(), image(c.alternate)) << c.state;
    }
    // State 2 is not in the table, so the call must leave both the earlier state 1 and the null
    // image as they were.
    Platform::Button untouched;
    untouched.setState(1);
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(untouched, 2);
    EXPECT_EQ(untouched.state(), 1);
    EXPECT_TRUE(untouched.image().isNull());
}

TEST(CustomButtonColorChanger, RecoloursTheNormalTitle)
{
    CustomButtonColorChanger changer;
    EXPECT_EQ(changer.color(), Platform::Color::white());
    // A null button must be accepted.
    changer.changeButton(nullptr);

    OneClickUninstallButton button;
    button.setFont(NSFontOpenSans::openSansWithSize(12));
    button.setTitle("Uninstall");
    button.awakeFromNib();
    changer.setColor(Platform::Color::fromRgb255(70, 141, 214));
    changer.changeButton(&button);
    EXPECT_EQ(button.attributedTitle().attributesAt(0).foregroundColor, Platform::Color::fromRgb255(70, 141, 214));
    // The style's own alternate colour stays.
    EXPECT_EQ(button.attributedAlternateTitle().attributesAt(0).foregroundColor, Platform::Color::white());
}

} // namespace SmallButtonsTestFile
