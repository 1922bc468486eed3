/*
 * Checks the popover that explains an item in a short text. The message passed in is first looked
 * up as a key: group names and a few fixed keys give a longer description, and other text is shown
 * as it is. The tests read the result from the label inside the content view, and the last one
 * shows a popover on a real widget to try its keys.
 */
#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Platform/UI/Widgets/Popover.h"
#include "Views/Controls/PopoverWithMessage.h"
#include "Views/Controls/PopoverWithMessageView.h"
#include "Views/Support/Screenshot.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <QLabel>
#include <QTest>

namespace PopoverWithMessageTestFile {

namespace {

// Takes the first label found at any depth of the content view, so a second label added there
// could make these tests read the wrong one.
QLabel* fieldOf(Platform::Popover& popover)
{
    return popover.contentView()->findChild<QLabel*>();
}

} // namespace

TEST(PopoverWithMessage, GroupNamesShowTheirDescriptions)
{
    for (int32_t type = 0; type < 18; ++type) {
        const QString name = AppDependencyGroup::GetGroupNameByType(type);
        // The popover comes back as a bare pointer and the caller has to delete it, hence the
        // unique_ptr.
        std::unique_ptr<Platform::Popover> popover(PopoverWithMessage::CreateWithMessage(name));
        ASSERT_TRUE(popover) << type;
        EXPECT_EQ(popover->contentSize(), QSize(404, 75)) << type;
        const QString shown = fieldOf(*popover)->text();
        EXPECT_EQ(shown, AppModelLocalizable::localizedDependenciesGroupDescriptionForType(type)) << type;
        EXPECT_FALSE(shown.isEmpty()) << type;
        // Text that is no key is shown unchanged, so a group missing from the table would show its
        // own name. This catches that case.
        EXPECT_NE(shown, name) << type;
    }
    std::unique_ptr<Platform::Popover> types(PopoverWithMessage::CreateWithMessage("Supported Document Types"));
    EXPECT_EQ(fieldOf(*types)->text(), "File types supported by the application.");
}

TEST(PopoverWithMessage, FixedKeysAndPlainTexts)
{
    std::unique_ptr<Platform::Popover> login(
        PopoverWithMessage::CreateWithMessage("login-item-is-part-of-application"));
    EXPECT_EQ(fieldOf(*login)->text(), ExtensionsLocalizable::sandboxedLoginItemCantBeRemovedMessage());
    std::unique_ptr<Platform::Popover> extension(
        PopoverWithMessage::CreateWithMessage(PopoverWithMessage::extensionIsPartOfApplicationMessageKey()));
    EXPECT_EQ(
        fieldOf(*extension)->text(), ExtensionsLocalizable::extensionCantBeRemovedBecauseItInsideApplicationMessage());

    const QString longText = QString("A message that is no key of the table, long enough to wrap onto a second "
                                     "line inside the popover's fixed size. ")
                                 .repeated(2);
    std::unique_ptr<Platform::Popover> plain(PopoverWithMessage::CreateWithMessage(longText));
    EXPECT_EQ(fieldOf(*plain)->text(), longText);
    // Even a text that needs several lines leaves the size alone, so the label has to wrap within
    // the width of 404.
    EXPECT_EQ(plain->contentSize(), QSize(404, 75));
    EXPECT_TRUE(fieldOf(*plain)->wordWrap());
    EXPECT_LE(fieldOf(*plain)->maximumWidth(), 404);
}

TEST(PopoverWithMessage, EscapeClosesOtherKeysDoNothing)
{
    // Declared before the popover so that it is destroyed after it, as the popover is shown
    // relative to this widget.
    QWidget anchor;
    anchor.resize(300, 200);
    anchor.show();
    std::unique_ptr<Platform::Popover> popover(PopoverWithMessage::CreateWithMessage("Caches"));
    popover->showRelativeToRect(QRect(140, 90, 20, 20), &anchor, Platform::Popover::Edge::Below);
    ASSERT_TRUE(popover->isShown());
    ViewsTestSupport::saveScreenshot(*popover, "controls-popover");
    auto* view = qobject_cast<PopoverWithMessageView*>(popover->contentView());
    ASSERT_NE(view, nullptr);
    // The view has to know its own popover, since the key press arrives at the view but must close
    // the popover.
    EXPECT_EQ(view->popover(), popover.get());
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_Return);
    // Checked before Escape is sent, or a popover closed by the first two keys would go unnoticed.
    EXPECT_TRUE(popover->isShown());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(popover->isShown());
}

} // namespace PopoverWithMessageTestFile
