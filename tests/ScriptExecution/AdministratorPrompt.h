#pragma once

#include <QString>

// The sample Mac's administrator password in the script tests, and how the
// askpass prompt answers: every test process starts with the password set
// and the prompt answering it, and with the log of prompts empty.
namespace AdministratorPrompt {

inline const QString kPassword = QStringLiteral("correct horse");
inline const QString kLogPath = QStringLiteral("/private/tmp/askpass-requests.log");

// The prompt types the right password, a wrong one, or is cancelled.
void acceptWithPassword();
void answerWithWrongPassword();
void cancel();

// The prompts shown so far, one message a line.
QStringList requests();

QString userName();

// Whether sudo asks at all: a sandbox whose user is root (as an older
// macbox made it when started by root) runs everything as root already.
bool isAsked();

#define SKIP_UNLESS_THE_PROMPT_IS_ASKED()                                                                              \
    if (!AdministratorPrompt::isAsked())                                                                               \
    GTEST_SKIP() << "the sandbox's user is root: sudo asks nothing"

} // namespace AdministratorPrompt
