/*
 * Shows PasswordPrompt windows on screen and works them with keys and clicks. Prompts come from
 * showPrompt, whose checker accepts kPassword alone and can count its calls; type then fills the
 * field and ends the entry with a key. The tests follow the outcome from Open to Accepted, Refused
 * or Cancelled, and compare the call count to tell whether a password was checked at all. The last
 * test looks at the prompt from outside, through the list of windows on screen.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Widgets/PasswordPrompt.h"
#include "Platform/Workspace/WindowList.h"
#include "Views/Support/Screenshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

namespace PasswordPromptTestFile {

using Platform::PasswordPrompt;

namespace {

const QString kMessage = QStringLiteral("Brisko wants to make changes.");
const QString kPassword = QStringLiteral("correct horse");

// The checker keeps the pointer for as long as the prompt lives, so the counter has to outlive the
// prompt; the tests declare it first for that reason. With null, nothing is counted.
std::unique_ptr<PasswordPrompt> showPrompt(int* checks = nullptr)
{
    auto prompt = PasswordPrompt::create(kMessage, [checks](const QString& password) {
        if (checks)
            ++*checks;
        return password == kPassword;
    });
    prompt->move(300, 200);
    prompt->show();
    // Typing and focus need a window that is really on screen. A timeout fails the test here, but
    // the prompt is still returned.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(prompt.get(), 30000));
    return prompt;
}

// Return hands in what was typed and Escape cancels. With an empty text only the key is sent,
// which hands in an empty password.
void type(PasswordPrompt& prompt, const QString& text, Qt::Key key = Qt::Key_Return)
{
    QTest::keyClicks(prompt.passwordField(), text);
    QTest::keyClick(prompt.passwordField(), key);
}

// The title has to match exactly; without such a button the answer is null.
QPushButton* buttonTitled(PasswordPrompt& prompt, const QString& title)
{
    for (QPushButton* button : prompt.buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

} // namespace

TEST(PasswordPrompt, LooksLikeTheProgramsAlerts)
{
    const auto prompt = showPrompt();
    QPushButton* ok = buttonTitled(*prompt, QStringLiteral("OK"));
    QPushButton* cancel = buttonTitled(*prompt, QStringLiteral("Cancel"));
    ASSERT_TRUE(ok && cancel);
    // The default button at the right, drawn as the default; the icon at
    // the top left; the texts; the field takes what is typed.
    EXPECT_GT(ok->mapTo(prompt.get(), QPoint()).x(), cancel->mapTo(prompt.get(), QPoint()).x());
    EXPECT_EQ(ok->property("alertDefault"), true);
    EXPECT_EQ(cancel->property("alertDefault"), false);
    EXPECT_EQ(prompt->width(), Platform::AlertDialog::Width);
    QStringList texts;
    const QLabel* icon = nullptr;
    for (const QLabel* label : prompt->findChildren<QLabel*>()) {
        texts << label->text();
        // A label that shows only text has a null pixmap, which leaves the icon's label as the one
        // found here.
        if (!label->pixmap().isNull())
            icon = label;
    }
    EXPECT_TRUE(texts.contains(kMessage));
    EXPECT_TRUE(texts.contains(QStringLiteral("Enter your password to allow this.")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Password:")));
    ASSERT_TRUE(icon);
    EXPECT_LT(icon->mapTo(prompt.get(), QPoint()).x(), prompt->passwordField()->mapTo(prompt.get(), QPoint()).x());
    EXPECT_EQ(prompt->passwordField()->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(prompt->passwordField()->hasFocus());
    // The lock: gold where its body is.
    const QImage image = icon->pixmap().toImage();
    // Looks at one pixel in the middle, 13/16 of the way down: in an image 64 pixels high that is
    // 48 + 4 = 52. Much red with little blue is what tells gold from gray or white.
    const QColor body = image.pixelColor(image.width() / 2, image.height() * 3 / 4 + image.height() / 16);
    EXPECT_GT(body.red(), 180);
    EXPECT_LT(body.blue(), 120);
    EXPECT_FALSE(ViewsTestSupport::saveScreenshot(*prompt, QStringLiteral("password-prompt")).isEmpty());
}

TEST(PasswordPrompt, AWrongPasswordShakesThePromptAndAsksAgain)
{
    int checks = 0;
    const auto prompt = showPrompt(&checks);
    int askedAgain = 0;
    QObject::connect(prompt.get(), &PasswordPrompt::askingAgain, [&] { ++askedAgain; });
    const QPoint home = prompt->pos();

    // One letter is missing, so a near miss has to count as wrong like anything else.
    type(*prompt, QStringLiteral("correct hose"));
    EXPECT_EQ(prompt->outcome(), PasswordPrompt::Outcome::Open);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->wrongTries(), 1);
    EXPECT_EQ(askedAgain, 1);
    EXPECT_TRUE(prompt->passwordField()->text().isEmpty());
    EXPECT_TRUE(prompt->isShaking());
    // Side to side while it shakes, then back where it stood.
    int farthest = 0;
    // The condition doubles as a probe: every time the run loop evaluates it, it notes how far the
    // prompt is from its place, to either side, and that its height on the screen has not changed.
    // It ends with the shaking, or after 30 seconds.
    Platform::RunLoop::runUntil(
        [&] {
            farthest = std::max(farthest, std::abs(prompt->pos().x() - home.x()));
            EXPECT_EQ(prompt->pos().y(), home.y());
            return !prompt->isShaking();
        },
        30);
    // The prompt must have been seen at least 5 points from its place, so a shake too small to
    // notice fails.
    EXPECT_GE(farthest, 5);
    EXPECT_EQ(prompt->pos(), home);
    EXPECT_FALSE(ViewsTestSupport::saveScreenshot(*prompt, QStringLiteral("password-prompt-second-try")).isEmpty());

    // The second try is right: the prompt answers it.
    type(*prompt, kPassword);
    EXPECT_EQ(prompt->outcome(), PasswordPrompt::Outcome::Accepted);
    // The password can be read from the prompt after it was accepted; after a refusal, in the next
    // test, it is empty.
    EXPECT_EQ(prompt->password(), kPassword);
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(checks, 2);
}

TEST(PasswordPrompt, TheThirdWrongPasswordRefusesAndEscapeCancels)
{
    int checks = 0;
    const auto prompt = showPrompt(&checks);
    type(*prompt, QStringLiteral("one"));
    type(*prompt, QString()); // an empty password is a wrong one too
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->outcome(), PasswordPrompt::Outcome::Open);
    // The third wrong try closes the prompt for good. All three, the empty one included, went
    // through the checker, so the count is 3.
    type(*prompt, QStringLiteral("three"));
    EXPECT_EQ(prompt->outcome(), PasswordPrompt::Outcome::Refused);
    EXPECT_TRUE(prompt->password().isEmpty());
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(checks, 3);

    const auto other = showPrompt(&checks);
    type(*other, QStringLiteral("typed"), Qt::Key_Escape);
    EXPECT_EQ(other->outcome(), PasswordPrompt::Outcome::Cancelled);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(checks, 3); // nothing was checked

    const auto clicked = showPrompt(&checks);
    // The right password is in the field, yet Cancel decides the outcome.
    QTest::keyClicks(clicked->passwordField(), kPassword);
    QTest::mouseClick(buttonTitled(*clicked, QStringLiteral("Cancel")), Qt::LeftButton);
    EXPECT_EQ(clicked->outcome(), PasswordPrompt::Outcome::Cancelled);
}

TEST(PasswordPrompt, IsInTheWindowListAndComesToTheFrontWhenAsked)
{
    auto prompt = showPrompt();
    // The list tells only which processes have a window on screen, not which windows, so these
    // checks need the prompt to be the one window this process is showing.
    EXPECT_TRUE(Platform::WindowList::onScreenWindowOwnerPids().count(getpid()));
    int broughtToFront = 0;
    QObject::connect(prompt.get(), &PasswordPrompt::broughtToFront, [&] { ++broughtToFront; });
    ASSERT_TRUE(Platform::WindowList::activateApplication(getpid()));
    // The signal may come only once the run loop turns, so the test waits for it and does not
    // check the count right away.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return broughtToFront == 1; }, 30));
    EXPECT_TRUE(prompt->passwordField()->hasFocus());
    prompt->hide();
    EXPECT_FALSE(Platform::WindowList::onScreenWindowOwnerPids().count(getpid()));
    prompt->show();
    EXPECT_TRUE(Platform::WindowList::onScreenWindowOwnerPids().count(getpid()));
    // The prompt was shown again first, so its process is in the list and destroying the prompt is
    // what has to take it out.
    prompt.reset();
    EXPECT_FALSE(Platform::WindowList::onScreenWindowOwnerPids().count(getpid()));
}

} // namespace PasswordPromptTestFile
