#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <optional>

// A path (or any word) as it is placed into a script, so that every
// character of it stays literal.
//
// - value: the shell form, for a double-quoted word of a bash line: "\", """,
//   "$" and "`" are escaped with a backslash, every other character (line
//   breaks included) is kept. Scripts run without history expansion, so
//   these four are the only special characters inside double quotes.
// - quoted: value between double quotes, a complete shell word.
// - appleScriptValue: the inside of an AppleScript string literal: "\" and
//   """ escaped, line feed, carriage return and tab written \n, \r, \t, so
//   that it never holds a line break and cannot end a here-document.
class ShellPath {
public:
    explicit ShellPath(const QString& path);

    const QString& path() const { return m_path; }
    const QString& value() const { return m_value; }
    QString quoted() const;
    QString appleScriptValue() const;

    // Why the text must not be placed into a script as a path: it is not
    // absolute, ends with "/", has a ".." component or a NUL, or does not
    // stand for its bytes exactly (a replacement character or a lone
    // surrogate, left by file names that were not UTF-8). EINVAL, with the
    // path; none for a path that may be placed.
    static std::optional<Platform::Error> refusalForPath(const QString& path);
    // The same for a word that is not a path: only NUL and inexact text.
    static std::optional<Platform::Error> refusalForWord(const QString& word);
    // The first refusal of any of the paths.
    static std::optional<Platform::Error> refusalForPaths(const QStringList& paths);

private:
    QString m_path;
    QString m_value;
};
