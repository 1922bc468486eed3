#pragma once

#include "Model/Extensions/BrowserPluginExtItemType.h"
#include "Platform/Foundation/Error.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// The browsers' own files as the extension scanners and clean-ups read and
// rewrite them. Every such file is outside input: it is read only when it is
// a regular file of bounded size, parsed without recursion limits being left
// to chance, and rewritten in one step with its mode kept. Names taken from
// these files become paths only when they are plain names.
namespace BrowserFiles {

// JSON objects that keep their keys in the order the browser wrote them.
using Json = nlohmann::ordered_json;

// A profile file larger than this is "not readable": the largest a browser
// writes are a few megabytes, and a parsed document takes about twenty
// times its file (32 MB took 0.6 GB).
constexpr qint64 kMaximumFileSize = 8 * 1024 * 1024;
// Deeper nesting than any browser writes is "not readable" too.
constexpr int kMaximumNesting = 256;

// The bytes of a regular file (never through a link) of at most the bound.
std::optional<QByteArray> read(const QString& path, Platform::Error* error = nullptr);
// The JSON value of the bytes; none when they are no JSON or nest too deep.
std::optional<Json> parseJson(const QByteArray& bytes);
// Both: none when the file cannot be read or parsed.
std::optional<Json> readJson(const QString& path, Platform::Error* error = nullptr);
// Compact, as the browsers write it; text that is no UTF-8 is replaced.
QByteArray dumpJson(const Json& value);
// The text of a JSON string value; null for any other value or none.
QString text(const Json* value);
QString textAt(const Json& object, const char* key);

// The largest side of an extension's picture as it is kept: a list row's
// icon at every scale a screen has.
constexpr int kIconSide = 128;
// An extension's picture from a file in its own folder, within the bounds
// of the icon reader (never a vector drawing, never a picture too large to
// decode); null when there is none. Never on the main thread.
QImage readIcon(const QString& path);

// A file or folder name: not empty, not "." or "..", without "/" or NUL.
bool isPlainName(const QString& name);
// A relative path of plain names.
bool isRelativePathInside(const QString& path);

// What an edit makes of a browser file's bytes as they are when it is
// applied: the new bytes, or none when the bytes cannot be parsed. It sets
// `changed` when the new bytes say anything the old did not.
using Edit = std::function<std::optional<QByteArray>(const QByteArray& bytes, bool& changed)>;
// Applies the edit to the file as it is now and writes the result, not
// while the browser runs: the file is read afresh, edited, written to a
// temporary file in its folder with its mode, and renamed over it only
// while it is still the version read. One changed meanwhile (the browser
// wrote it) is read and edited again, a few times. Nothing to do for a
// file that is not there, or an edit that changes nothing. The error says
// what the user can do.
std::optional<Platform::Error> editFile(const QString& path, BrowserPluginExtItemType browser, const Edit& edit);

// The browser's application runs as the user.
bool isBrowserRunning(BrowserPluginExtItemType type);
// The error of a browser file that is not rewritten while its browser runs.
Platform::Error browserRunningError(BrowserPluginExtItemType type, const QString& path);
// The error of a browser file that cannot be read or parsed.
Platform::Error unreadableFileError(const QString& path, const std::optional<Platform::Error>& cause);
// The error of a browser file that could not be rewritten.
Platform::Error rewriteError(BrowserPluginExtItemType type, const QString& path, const Platform::Error& cause);

} // namespace BrowserFiles
