#pragma once

#include <QString>

#include <functional>

// Builds AppleScript text run by "osascript" from a shell here-document
// whose delimiter is quoted ('EOF'), so the shell expands nothing in it.
// Every fragment is appended as a line of its own. The error trailer of a
// "try" block logs each caught error as an error record on the standard
// error ("TQERROR;1;<number>", the message, "TQERROREND", the first and the
// last line after the run's marker, read from the environment variable
// BRISKO_RECORD_MARK), which the task's output then carries.
class AppleScriptInBash {
public:
    using Body = std::function<void()>;

    // Appends to the caller's text.
    explicit AppleScriptInBash(QString& str);

    QString& str() { return m_str; }

    // "try", the body, the error head, the three lines of the error log and
    // "end try".
    void tryCatch(const Body& body);
    void tellFinder(const Body& body);
    void tellSystemPreferences(const Body& body);
    void tellSystemEvents(const Body& body);
    void activate();
    void appendLine(const QString& text);

    // The opening of the here-document ("osascript << 'EOF'") and its
    // closing line ("EOF").
    void openHereDocument();
    void closeHereDocument();
    // The error trailer alone: the error head, the error log, "end try".
    void appendErrorTrailer();
    void appendTry();
    void appendTellFinder();
    void appendEndTell();

    // A new text: the opening line, what the builder appends, the closing
    // line.
    static QString makeScript(const std::function<void(AppleScriptInBash&)>& builder);

private:
    void tell(const QString& applicationLine, const Body& body);

    QString& m_str;
};
