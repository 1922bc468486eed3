/*
 * Builds AppleScript blocks in two stages: first at most one block that unlocks the locked parent
 * folders, then the blocks that collect items and delete them. The helpers append to the same
 * script, and the lines they write share the AppleScript variable posixFile, so their order
 * matters. Locks and existence are looked up while the text is being built, so the text should be
 * built shortly before it runs.
 */
#include "Model/ScriptExecution/MoveToTrashUsingFinderBashScript.h"

#include "Model/ScriptExecution/AppleScriptInBash.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellURLInfo.h"

#include <QFileInfo>
#include <QSet>

namespace {

QString posixFileLine(const QString& path)
{
    return QStringLiteral("set posixFile to \"") + ShellPath(path).appleScriptValue()
        + QStringLiteral("\" as POSIX file");
}

void openBlock(AppleScriptInBash& script)
{
    script.openHereDocument();
    script.appendTry();
    script.appendTellFinder();
}

void closeBlock(AppleScriptInBash& script)
{
    script.appendEndTell();
    script.appendErrorTrailer();
    script.closeHereDocument();
}

// Works on whatever posixFile names at that point, so posixFileLine() has to be appended just
// before.
void unlockLines(AppleScriptInBash& script)
{
    script.appendLine(QStringLiteral("set fItem to item posixFile"));
    script.appendLine(QStringLiteral("set locked of fItem to false"));
}

// The folders holding the paths, each once, in the order first met.
QStringList parentsOf(const QStringList& paths)
{
    QStringList parents;
    QSet<QString> seen;
    for (const QString& path : paths) {
        const QString parent = QFileInfo(path).path();
        if (!seen.contains(parent)) {
            seen.insert(parent);
            parents << parent;
        }
    }
    return parents;
}

} // namespace

// Exact duplicates go, as a second entry would ask Finder to delete the same item twice in one
// list.
MoveToTrashUsingFinderBashScript::MoveToTrashUsingFinderBashScript(QStringList paths)
    : m_paths(std::move(paths))
{
    m_paths.removeDuplicates();
}

QString MoveToTrashUsingFinderBashScript::buildScript()
{
    QString text;
    AppleScriptInBash script(text);

    // The block is opened at the first locked folder, so no empty block is written when none is
    // locked. "/a/x", "/a/y" and "/b/z" lead to two lookups, "/a" and "/b".
    bool unlockBlockOpen = false;
    for (const QString& parent : parentsOf(m_paths)) {
        const ShellURLInfo info(parent);
        if (!info.isExist() || !info.isLocked())
            continue;
        if (!unlockBlockOpen)
            openBlock(script);
        unlockBlockOpen = true;
        script.appendLine(posixFileLine(parent));
        unlockLines(script);
    }
    if (unlockBlockOpen)
        closeBlock(script);

    int counter = 0;
    auto closeDeleteBlock = [&] {
        // AppleScript stops waiting for a reply after two minutes by default, which a long delete
        // can exceed.
        script.appendLine(QStringLiteral("with timeout of 3600 seconds"));
        script.appendLine(QStringLiteral("set result to delete filesToDelete"));
        script.appendLine(QStringLiteral("end timeout"));
        closeBlock(script);
        counter = 0;
    };
    for (const QString& path : m_paths) {
        const ShellURLInfo info(path);
        if (!info.isExist())
            continue;
        // Only paths that exist are counted, so a block is never opened without an item to put in
        // it.
        if (counter == 0) {
            openBlock(script);
            script.appendLine(QStringLiteral("set filesToDelete to {}"));
        }
        ++counter;
        script.appendLine(posixFileLine(path));
        if (info.isLocked())
            unlockLines(script);
        script.appendLine(QStringLiteral("set end of filesToDelete to posixFile"));
        // With 25000 existing paths, two blocks of 10000 are closed here and the last 5000 are
        // closed after the loop.
        if (counter == kPathsPerBlock)
            closeDeleteBlock();
    }
    if (counter > 0)
        closeDeleteBlock();
    return text;
}

std::optional<Platform::Error> MoveToTrashUsingFinderBashScript::scriptRefusal() const
{
    return ShellPath::refusalForPaths(m_paths);
}

std::shared_ptr<MoveToTrashUsingFinderBashScript> makeMoveToTrashUsingFinderBashScript(const QStringList& paths)
{
    return std::make_shared<MoveToTrashUsingFinderBashScript>(paths);
}
