#pragma once

#include <QString>

// The sample Mac's administrator password in the script tests, and how the
// askpass prompt answers: every test process starts with the password set
// and the prompt answering it, and with the log of prompts empty.
namespace AdministratorPrompt {

inline const QString kPassword = QStringLiteral("correct horse");
inline const QString kLogPath = QStringLiteral("/private/tmp/askpass-requests.log");

// The prompt types the right password, a wrong one (at every try), or is
// cancelled.
void acceptWithPassword();
void answerWithWrongPassword();
void cancel();
// One answer for each try, in turn ("cancel", or "password:" and the text
// typed); the last stands for the tries after it.
void answerInTurn(const QStringList& answers);

// A prompt that waits, once it is shown, until the test answers it
// (through sudo's SUDO_ASKPASS, for as long as the object lives).
class HeldPrompt {
public:
    HeldPrompt();
    ~HeldPrompt();
    HeldPrompt(const HeldPrompt&) = delete;
    HeldPrompt& operator=(const HeldPrompt&) = delete;

    // Runs the main loop until the prompt is shown; false after the time.
    bool waitUntilShown(double seconds = 60) const;
    void acceptWithPassword();
    void cancel();
};

// The prompts shown so far, one message a line.
QStringList requests();

QString userName();

// Whether sudo asks at all: only a sandbox whose user is root (as an older
// macbox made it when started by root) would run everything unasked. The
// sandbox's user is always the Mac's uid 501, so a test of the prompt fails
// rather than skips when that breaks.
bool isAsked();

#define ASSERT_THE_PROMPT_IS_ASKED()                                                                                   \
    ASSERT_TRUE(AdministratorPrompt::isAsked()) << "the sandbox's user is root: sudo asks nothing"

} // namespace AdministratorPrompt
