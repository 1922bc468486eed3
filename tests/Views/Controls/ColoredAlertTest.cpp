/*
 * Checks the button tags, text and closing behaviour of coloured alerts, mostly by running them
 * against a live dialog and reading the answer that comes back. Where a test needs the real
 * dialog, it registers a callback with its RunnerScope before the alert starts, and the callback
 * inspects the dialog and may click a button. The click ends the alert, and its tag reaches the
 * test as the return value of runModal or through the sheet's completion callback. Two tests get
 * by without a dialog callback: one installs an answerer on ModalRunner, the other takes the
 * shared runner away.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Support/DrawnText.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace ColoredAlertTestFile {

using Platform::Alert;
using Platform::ModalRunner;

namespace {

// Keeps the order of the alert's buttons, so comparing with a literal list checks position as well
// as wording. tagsOf walks the same list, so index i in both results is the same button.
QStringList titlesOf(const Alert& alert)
{
    QStringList titles;
    for (const Platform::AlertButton& button : alert.buttons())
        titles << button.title;
    return titles;
}

QList<long> tagsOf(const Alert& alert)
{
    QList<long> tags;
    for (const Platform::AlertButton& button : alert.buttons())
        tags << button.tag;
    return tags;
}

} // namespace

TEST(ColoredAlert, TheConstructorsAddTheirButtonsWithClassicTags)
{
    // The last string is the informative text, and the strings between the message and it are
    // button titles. Tags follow position: the first button gets 1, the second 0, the third -1.
    const auto one = ColoredAlert::ColoredAlertWithMessageText("Message", "Done", "Info");
    EXPECT_EQ(titlesOf(*one), QStringList { "Done" });
    EXPECT_EQ(tagsOf(*one), QList<long> { 1 });
    EXPECT_TRUE(one->contentViewWantsLayer);

    const auto two = ColoredAlert::ColoredAlertWithMessageText("Message", "Yes", "No", "Info");
    EXPECT_EQ(titlesOf(*two), QStringList({ "Yes", "No" }));
    EXPECT_EQ(tagsOf(*two), QList<long>({ 1, 0 }));

    const auto three = ColoredAlert::ColoredAlertWithMessageText("Message", "Continue", "Cancel", "Terminate", "");
    EXPECT_EQ(titlesOf(*three), QStringList({ "Continue", "Cancel", "Terminate" }));
    EXPECT_EQ(tagsOf(*three), QList<long>({ 1, 0, -1 }));

    // A null first title still produces a button, named "OK", while a null second title adds none,
    // so exactly one title comes back.
    const auto platformDefault = ColoredAlert::ColoredAlertWithMessageText("Message", QString(), QString(), "");
    EXPECT_EQ(titlesOf(*platformDefault), QStringList { "OK" });

    // The informative text is no format.
    const auto percent = ColoredAlert::ColoredAlertWithMessageText("Remove?", "OK", "Remove “%@ 100%.app”?");
    EXPECT_EQ(percent->informativeText, "Remove “%@ 100%.app”?");

    // The flag proves the callback ran; without it the checks inside could be skipped unnoticed.
    // The callback runs before the constructor function returns and after the buttons are added,
    // since it can already index buttons()[0].
    bool ran = false;
    const auto initialised
        = ColoredAlert::ColoredAlertWithMessageText("M", "OK", QString(), QString(), "I", [&](Alert& alert) {
              ran = true;
              EXPECT_TRUE(alert.contentViewWantsLayer);
              alert.buttons()[0].identifier = "uaid:AcceptExtensionSelectionButton";
          });
    EXPECT_TRUE(ran);
    EXPECT_EQ(initialised->buttons()[0].identifier, "uaid:AcceptExtensionSelectionButton");

    // A plain Alert starts with the layer flag off, which shows that the flag seen on the coloured
    // alerts above is set by their customisation and is no default.
    Alert other;
    EXPECT_FALSE(other.contentViewWantsLayer);
    ColoredAlert::applyDarkColorCustomizationIfNeeded(other);
    EXPECT_TRUE(other.contentViewWantsLayer);
}

TEST(ColoredAlert, TheDialogShowsButtonsAndAnswersTheirTags)
{
    ViewsTestSupport::RunnerScope scope;
    const struct {
        const char* clicked;
        long expected;
    } cases[] = { { "Continue", 1 }, { "Cancel", 0 }, { "Terminate", -1 } };
    for (const auto& c : cases) {
        const auto alert = ColoredAlert::ColoredAlertWithMessageText(
            "2 applications need to be closed", "Continue", "Cancel", "Terminate", "Tom & <b>Jerry</b>");
        QStringList shownTitles;
        QStringList labels;
        // Has to be registered before runModal, which returns only once the dialog has been
        // answered. The texts are collected first and the click comes last, because the click ends
        // the dialog.
        scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
            for (QPushButton* button : dialog.buttons())
                shownTitles << button->text();
            for (QLabel* label : dialog.findChildren<QLabel*>())
                labels << label->text();
            for (QPushButton* button : dialog.buttons()) {
                if (button->text() == QString::fromLatin1(c.clicked))
                    button->click();
            }
        });
        EXPECT_EQ(alert->runModal(), c.expected) << c.clicked;
        EXPECT_EQ(shownTitles, QStringList({ "Continue", "Cancel", "Terminate" }));
        // The label must hold the informative text character for character, with the ampersand and
        // the tags neither escaped nor stripped.
        EXPECT_TRUE(labels.contains("Tom & <b>Jerry</b>"));
    }
}

// A "&" in a button's title or in the box's is drawn, never a mnemonic.
TEST(ColoredAlert, TitlesWithAnAmpersandAreDrawnAsTheyAre)
{
    ViewsTestSupport::RunnerScope scope;
    const auto alert = ColoredAlert::ColoredAlertWithMessageText("Quit?", "Save & Quit", "Don’t Save", "");
    alert->showsSuppressionButton = true;
    alert->suppressionButtonTitle = "Remember this & that";
    QStringList drawn;
    QList<QKeySequence> shortcuts;
    scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
        QList<QAbstractButton*> buttons;
        for (QPushButton* button : dialog.buttons())
            buttons << button;
        buttons << dialog.suppressionButton();
        // Qt takes a single "&" in a button's text as a mnemonic mark and "&&" as a literal one,
        // so text() may differ from what the user sees. The comparison therefore uses the drawn
        // form, and the shortcut is collected too because Qt derives one from a mnemonic.
        for (QAbstractButton* button : buttons) {
            drawn << ViewsTestSupport::drawnText(button->text());
            shortcuts << button->shortcut();
        }
        dialog.buttons()[0]->click();
    });
    EXPECT_EQ(alert->runModal(), 1);
    EXPECT_EQ(drawn, QStringList({ "Save & Quit", "Don’t Save", "Remember this & that" }));
    for (const QKeySequence& shortcut : shortcuts)
        EXPECT_TRUE(shortcut.isEmpty()) << shortcut.toString().toStdString();
}

TEST(ColoredAlert, KeysChooseTheDefaultAndTheWayOut)
{
    ViewsTestSupport::RunnerScope scope;
    for (const auto& [key, expected] : { std::pair { Qt::Key_Return, 1L }, std::pair { Qt::Key_Escape, 0L } }) {
        const auto alert = ColoredAlert::ColoredAlertWithMessageText("Remove?", "Yes", "No", "");
        // The init-capture copies the key into the lambda, since a structured binding could not be
        // captured by name before C++20. Return must give the first button's 1 and Escape the
        // second button's 0.
        scope.whenShown<Platform::AlertDialog>(
            [key = key](Platform::AlertDialog& dialog) { QTest::keyClick(&dialog, key); });
        EXPECT_EQ(alert->runModal(), expected);
    }
    // A single-button alert does not go away on Escape.
    const auto single = ColoredAlert::ColoredAlertWithMessageText("Done", "OK", "");
    // Escape is sent first and the dialog must still be visible; the click afterwards is what lets
    // runModal return, with the lone button's tag 1.
    scope.whenShown<Platform::AlertDialog>([](Platform::AlertDialog& dialog) {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        dialog.buttons()[0]->click();
    });
    EXPECT_EQ(single->runModal(), 1);
}

TEST(ColoredAlert, AccessoryAndSuppressionBox)
{
    ViewsTestSupport::RunnerScope scope;
    auto alert
        = ColoredAlert::ColoredAlertWithMessageText("Brisko will try to show the Preference Pane in System Preferences",
            "OK", "Cancel", "The System will ask a permission to grant access.");
    alert->showsSuppressionButton = true;
    alert->suppressionButtonTitle = "Don’t show this message again";
    auto accessory = std::make_unique<QLabel>("Accessory view");
    // The alert gets a raw pointer while the unique_ptr keeps ownership. The dialog has to release
    // the label when it closes: a label still parented to it would be deleted by Qt with its
    // parent and then again by the unique_ptr.
    alert->accessoryView = accessory.get();
    bool accessoryShown = false;
    scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) {
        accessoryShown = accessory->isVisible() && dialog.isAncestorOf(accessory.get());
        ASSERT_NE(dialog.suppressionButton(), nullptr);
        EXPECT_EQ(dialog.suppressionButton()->text(), "Don’t show this message again");
        // Ticked before the closing click so that the state is there to be copied back; the test
        // reads it from the alert after runModal, not from the dialog.
        dialog.suppressionButton()->setChecked(true);
        ViewsTestSupport::saveScreenshot(dialog, "controls-alert");
        dialog.buttons()[0]->click();
    });
    EXPECT_EQ(alert->runModal(), 1);
    EXPECT_TRUE(accessoryShown);
    EXPECT_TRUE(alert->suppressionButtonChecked);
    // The accessory belongs to the caller and outlives the alert.
    EXPECT_EQ(accessory->parent(), nullptr);
}

TEST(ColoredAlert, ATestAnswersASheetAndItsSuppressionBox)
{
    ViewsTestSupport::RunnerScope scope;
    QMainWindow window;
    window.resize(600, 400);
    window.show();
    auto alert = ColoredAlert::ColoredAlertWithMessageText("Rescan now?", "Rescan", "Later", "");
    alert->showsSuppressionButton = true;
    QString asked;
    // The answerer is handed the alert and replies in place of a user. It picks the button by
    // title, so "Later", the second button, becomes response 0, and the true argument comes back
    // as a checked suppression box.
    ModalRunner::setAlertAnswererForTesting([&](const Alert& shown) -> std::optional<ModalRunner::AlertAnswer> {
        asked = shown.messageText;
        return ModalRunner::AlertAnswer::clicking("Later", true);
    });
    // 99 is none of the tags 1, 0 and -1, so a response that is still 99 means the completion
    // callback has not run.
    long response = 99;
    alert->beginSheetModalForWindow(&window, [&](long r) { response = r; });
    // A sheet ends later, never inside the call that began it.
    EXPECT_EQ(response, 99);
    EXPECT_TRUE(ModalRunner::shared()->isShowingSheet(&window));
    Platform::RunLoop::runUntil([&] { return response != 99; }, 30.0);
    EXPECT_EQ(response, 0);
    EXPECT_EQ(asked, "Rescan now?");
    EXPECT_TRUE(alert->suppressionButtonChecked);
    EXPECT_FALSE(ModalRunner::shared()->isShowingSheet(&window));
}

TEST(ColoredAlert, ARealSheetHangsFromTheTopOfItsWindow)
{
    ViewsTestSupport::RunnerScope scope;
    QMainWindow window;
    window.setStyleSheet("QMainWindow { background: #F4F5FA; }");
    window.setGeometry(100, 100, 800, 500);
    window.show();
    auto alert = ColoredAlert::ColoredAlertWithMessageText("Remove the selected items?", "Remove", "Cancel", "");
    long response = 99;
    // A QPointer turns null when its dialog is destroyed, so the wait condition and the assertion
    // below never touch a dead sheet. The callback only stores the dialog and gives no answer,
    // which keeps the sheet open for the geometry checks.
    QPointer<Platform::AlertDialog> sheet;
    scope.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& dialog) { sheet = &dialog; });
    alert->beginSheetModalForWindow(&window, [&](long r) { response = r; });
    Platform::RunLoop::runUntil([&] { return sheet && sheet->isVisible(); }, 30.0);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(ModalRunner::shared()->attachedSheet(&window), sheet.data());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    const QPoint contentTop = window.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(sheet->geometry().top(), contentTop.y());
    // With the content's left edge at x = 100 and a width of 800, the sheet's centre should be
    // near 500. The tolerance of 1 absorbs integer rounding, as QRect::center() of an even width
    // falls half a pixel to the left.
    EXPECT_NEAR(sheet->geometry().center().x(), contentTop.x() + window.width() / 2, 1);
    EXPECT_FALSE(ViewsTestSupport::saveScreenshot(window, { sheet.data() }, "controls-sheet").isEmpty());
    sheet->buttons()[1]->click();
    Platform::RunLoop::runUntil([&] { return response != 99; }, 30.0);
    EXPECT_EQ(response, 0);
    EXPECT_FALSE(ModalRunner::shared()->isShowingSheet(&window));
}

TEST(ModalRunner, WithoutWindowsAnAlertIsAnsweredAsCancelled)
{
    // No widget runner installed: nothing can show the alert.
    ModalRunner::setShared(nullptr);
    auto alert = ColoredAlert::ColoredAlertWithMessageText("Continue?", "Continue", "Cancel", "Terminate", "");
    // The call returns at once with the second button's answer: tag 0 here, SecondButtonReturn for
    // the buttons added by title below. An alert with a single button has no other way out, so it
    // returns that button.
    EXPECT_EQ(alert->runModal(), 0);
    Alert added;
    added.addButtonWithTitle("Save");
    added.addButtonWithTitle("Cancel");
    added.addButtonWithTitle("Don't Save");
    EXPECT_EQ(added.runModal(), Alert::SecondButtonReturn);
    Alert single;
    single.addButtonWithTitle("OK");
    EXPECT_EQ(single.runModal(), Alert::FirstButtonReturn);
}

} // namespace ColoredAlertTestFile
