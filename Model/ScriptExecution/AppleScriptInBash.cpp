#include "Model/ScriptExecution/AppleScriptInBash.h"

#include "Model/ScriptExecution/ASText.h"

namespace {

// The fixed lines, as base64 of their UTF-8 text.
const char* const kOpening = "b3Nhc2NyaXB0IDw8ICdFT0Yn"; // osascript << 'EOF'
const char* const kClosing = "RU9G"; // EOF
const char* const kTry = "dHJ5";
const char* const kTellFinder = "dGVsbCBhcHBsaWNhdGlvbiAiRmluZGVyIg==";
const char* const kTellSystemPreferences = "dGVsbCBhcHBsaWNhdGlvbiAiU3lzdGVtIFByZWZlcmVuY2VzIg==";
const char* const kTellSystemEvents = "dGVsbCBhcHBsaWNhdGlvbiAiU3lzdGVtIEV2ZW50cyI=";
const char* const kEndTell = "ZW5kIHRlbGw=";
const char* const kActivate = "YWN0aXZhdGU=";
const char* const kErrorHead = "b24gZXJyb3IgZXJyb3JNZXNzYWdlIG51bWJlciBlcnJvck51bWJlcg==";
// Three lines: the two literals that join the number, the message and the
// end mark each hold a raw line feed. The record and its end mark begin
// with the run's marker, which the script task gives in the environment,
// so that a message (a file name in it) can neither end the record nor
// start another.
const char* const kErrorLog
    = "ICAgbG9nICgoc3lzdGVtIGF0dHJpYnV0ZSAiQlJJU0tPX1JFQ09SRF9NQVJLIikgJiAiVFFFUlJPUjsxOyIgJiBlcnJvck51bWJlciAmICIKIiAm"
      "IGVycm9yTWVzc2FnZSAmICIKIiAmIChzeXN0ZW0gYXR0cmlidXRlICJCUklTS09fUkVDT1JEX01BUksiKSAmICJUUUVSUk9SRU5EIik=";
const char* const kEndTry = "ZW5kIHRyeQ==";

QString fragment(const char* base64)
{
    return ASText::decode(QString::fromLatin1(base64));
}

} // namespace

AppleScriptInBash::AppleScriptInBash(QString& str)
    : m_str(str)
{
}

void AppleScriptInBash::appendLine(const QString& text)
{
    m_str += text;
    m_str += QLatin1Char('\n');
}

void AppleScriptInBash::openHereDocument()
{
    appendLine(fragment(kOpening));
}

void AppleScriptInBash::closeHereDocument()
{
    appendLine(fragment(kClosing));
}

void AppleScriptInBash::appendTry()
{
    appendLine(fragment(kTry));
}

void AppleScriptInBash::appendErrorTrailer()
{
    appendLine(fragment(kErrorHead));
    appendLine(fragment(kErrorLog));
    appendLine(fragment(kEndTry));
}

void AppleScriptInBash::appendTellFinder()
{
    appendLine(fragment(kTellFinder));
}

void AppleScriptInBash::appendEndTell()
{
    appendLine(fragment(kEndTell));
}

void AppleScriptInBash::tryCatch(const Body& body)
{
    appendTry();
    if (body)
        body();
    appendErrorTrailer();
}

void AppleScriptInBash::tell(const QString& applicationLine, const Body& body)
{
    appendLine(applicationLine);
    if (body)
        body();
    appendEndTell();
}

void AppleScriptInBash::tellFinder(const Body& body)
{
    tell(fragment(kTellFinder), body);
}

void AppleScriptInBash::tellSystemPreferences(const Body& body)
{
    tell(fragment(kTellSystemPreferences), body);
}

void AppleScriptInBash::tellSystemEvents(const Body& body)
{
    tell(fragment(kTellSystemEvents), body);
}

void AppleScriptInBash::activate()
{
    appendLine(fragment(kActivate));
}

QString AppleScriptInBash::makeScript(const std::function<void(AppleScriptInBash&)>& builder)
{
    QString text;
    AppleScriptInBash script(text);
    script.openHereDocument();
    if (builder)
        builder(script);
    script.closeHereDocument();
    return text;
}
