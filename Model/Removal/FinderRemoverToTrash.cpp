#include "Model/Removal/FinderRemoverToTrash.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/RemoveMode.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/Removal/CheckedMoveToTrashScript.h"
#include "Model/Removal/FinderRemoveDataInfo.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Model/ScriptExecution/MoveToTrashUsingFinderBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/Trash.h"
#include "Platform/Workspace/WindowList.h"
#include "Platform/Workspace/Workspace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

namespace {

// The error Apple events give when the user has not allowed the program to
// control the application.
constexpr qint64 kNotAllowedToControlApplication = -1743;

QStringList entriesOf(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        paths.append(folder + QLatin1Char('/') + name);
    return paths;
}

// The names the Trash gives an entry of that name: the name itself, or it
// with a number, before the extension or after the whole name.
bool isTrashNameOf(const QString& trashName, const QString& name)
{
    if (trashName == name)
        return true;
    const QFileInfo info(name);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    const QString number = QStringLiteral(" \\d+");
    const QString pattern = suffix.isEmpty()
        ? QRegularExpression::escape(name) + number
        : QStringLiteral("(?:%1%2\\.%3|%4%2)")
              .arg(QRegularExpression::escape(stem), number, QRegularExpression::escape(suffix),
                  QRegularExpression::escape(name));
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(trashName).hasMatch();
}

// Whether a move of the folder to its Trash may be a copy to another
// device: the Trash (or, not made yet, its folder) lies on another one.
bool mayBeCopiedToTrash(const QString& folder, const Platform::FileReference::Identity& identity)
{
    const QString trash = Platform::Trash::trashDirectoryForItemAtPath(folder, false, nullptr);
    Platform::FileReference::Identity trashIdentity;
    if (trash.isEmpty()
        || !(Platform::FileReference::identityAtPath(trash, &trashIdentity)
            || Platform::FileReference::identityAtPath(QFileInfo(trash).path(), &trashIdentity)))
        return true;
    return trashIdentity.device != identity.device;
}

// The identity of every entry inside the folder (links not followed), by
// its path inside it.
std::vector<std::pair<QString, Platform::FileReference::Identity>> identitiesInside(const QString& folder)
{
    std::vector<std::pair<QString, Platform::FileReference::Identity>> inside;
    QDirIterator entries(
        folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        Platform::FileReference::Identity identity;
        if (Platform::FileReference::identityAtPath(path, &identity))
            inside.emplace_back(path.mid(folder.size() + 1), identity);
    }
    return inside;
}

} // namespace

void FinderRemoverToTrash::recordMove(const FinderRemoveDataInfo& info, const QString& destination) const
{
    Platform::FileReference::Identity now;
    if (!Platform::FileReference::identityAtPath(destination, &now))
        return;
    const Platform::FileReference::Identity before = info.referenceURL().identity();
    // Renamed: the entry and everything inside it keep their identities.
    if (now == before) {
        Platform::FileReference::recordMove(info.path(), destination);
        return;
    }
    // Copied: each entry inside has a new identity at its place in the copy.
    std::vector<Platform::FileReference::IdentityChange> changes { { before, now } };
    const auto inside = m_insideBefore.constFind(info.path());
    if (inside != m_insideBefore.constEnd()) {
        for (const auto& [relative, identity] : *inside) {
            Platform::FileReference::Identity copied;
            if (Platform::FileReference::identityAtPath(destination + QLatin1Char('/') + relative, &copied))
                changes.emplace_back(identity, copied);
        }
    }
    Platform::FileReference::recordMove(info.path(), destination, std::move(changes));
}

bool FinderRemoverToTrash::start()
{
    if (!FinderRemover::start())
        return false;
    QList<CheckedMoveToTrashScript::Entry> entries;
    QSet<QString> seen;
    for (const auto& info : describeItems()) {
        if (seen.contains(info->path()))
            continue;
        seen.insert(info->path());
        entries.append({ info->path(), info->referenceURL().identity() });
        if (QFileInfo(info->path()).isDir() && !QFileInfo(info->path()).isSymLink()
            && mayBeCopiedToTrash(info->path(), info->referenceURL().identity()))
            m_insideBefore.insert(info->path(), identitiesInside(info->path()));
    }
    m_throughFinder = UserDefaultsSettings::fileRemoveMode() == RemoveMode::finder;
    m_shouldActivateSecurityAgent = true;
    scheduleSecurityAgentActivation();
    if (m_throughFinder) {
        QStringList paths;
        for (const auto& entry : entries) {
            paths.append(entry.path);
            // Finder takes the locks off the entry and its folder, and
            // gives nothing back.
            m_unlocked.note(QFileInfo(entry.path).path());
            m_unlocked.note(entry.path, entry.identity);
            const QString trash = Platform::Trash::trashDirectoryForItemAtPath(entry.path, false, nullptr);
            if (!trash.isEmpty()) {
                for (const QString& present : entriesOf(trash))
                    m_trashBefore.insert(present);
            }
        }
        launch(makeMoveToTrashUsingFinderBashScript(paths));
    } else {
        m_movesFile = NSFileManagerUtils::getTempFilePathWithFileName(QStringLiteral("moves"));
        launch(CheckedMoveToTrashScript::make(entries, m_movesFile));
    }
    return true;
}

void FinderRemoverToTrash::handleTaskResult(const BashTaskExecutionResult& result)
{
    m_shouldActivateSecurityAgent = false;
    // Whatever the script did or failed to do: each lock it took off goes
    // back to what stays, before anything is reported.
    m_unlocked.giveBack();
    const auto target = listener();
    auto self = shared_from_this();
    if (!result.taskPerformed && target)
        target->onUserWasnotAllowedExecuteRemover(self, firstErrorOf(result));
    if (result.errors && !result.errors->isEmpty() && result.errors->first().code() == kNotAllowedToControlApplication
        && target)
        target->onUserNotGrantedControlToFinder(self, result.errors->first());
    checkRemovedItems();
}

void FinderRemoverToTrash::scheduleSecurityAgentActivation()
{
    auto self = std::static_pointer_cast<FinderRemoverToTrash>(shared_from_this());
    Platform::DispatchQueue::main()->after(
        kSecurityAgentCheckInterval, [self] { self->activateSecurityAgentIfShown(); });
}

void FinderRemoverToTrash::activateSecurityAgentIfShown()
{
    if (!m_shouldActivateSecurityAgent)
        return;
    const std::set<pid_t> showing = Platform::WindowList::onScreenWindowOwnerPids();
    for (const Platform::RunningApplication& application : Platform::Workspace::runningApplications()) {
        if (application.bundleIdentifier != kSecurityAgentBundleIdentifier || !showing.count(application.pid))
            continue;
        Platform::WindowList::activateApplication(application.pid);
        m_shouldActivateSecurityAgent = false;
        return;
    }
    scheduleSecurityAgentActivation();
}

void FinderRemoverToTrash::recordMoves()
{
    if (m_throughFinder)
        recordMovesOfFinder();
    else
        recordMovesOfShellScript();
}

void FinderRemoverToTrash::recordMovesOfShellScript()
{
    if (m_movesFile.isEmpty())
        return;
    const QList<std::pair<QString, QString>> moves = movesWritten(m_movesFile);
    Platform::FileManager::defaultManager().removeItemAtPath(QFileInfo(m_movesFile).path());
    for (const auto& [from, to] : moves) {
        for (const auto& info : removeDataInfos()) {
            if (info->path() == from) {
                recordMove(*info, to);
                noteReportedGone(from);
                break;
            }
        }
    }
}

QList<std::pair<QString, QString>> FinderRemoverToTrash::movesWritten(const QString& path)
{
    // The script runs with the administrator's rights and writes the file
    // as it goes; whatever stands at that path is read only if it is a
    // regular file, never waiting on a pipe or reading a device without end.
    Platform::Error error;
    const std::optional<QByteArray> bytes
        = Platform::RegularFile::read(path, MaxMovesFileSize, Platform::RegularFile::Links::Refuse, &error);
    if (!bytes) {
        if (error.code() != ENOENT)
            qWarning("FinderRemoverToTrash: the moves are not read: %s", qUtf8Printable(error.localizedDescription()));
        return {};
    }
    const QList<QByteArray> fields = bytes->split('\0');
    QList<std::pair<QString, QString>> moves;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
        moves.append({ QString::fromUtf8(fields[i]), QString::fromUtf8(fields[i + 1]) });
    return moves;
}

void FinderRemoverToTrash::recordMovesOfFinder()
{
    // What arrived in each Trash with a name the entry could have got. A
    // move within the volume keeps the entry's identity: the arrival that is
    // the entry itself is taken first, so that the numbered names of entries
    // of one name (given in the order they arrived, not the order they list
    // in) each go to their own entry.
    struct Moved {
        std::shared_ptr<FinderRemoveDataInfo> info;
        QStringList candidates;
    };
    std::vector<Moved> moved;
    for (const auto& info : removeDataInfos()) {
        if (NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(info->path()))
            continue;
        const QString trash = Platform::Trash::trashDirectoryForItemAtPath(info->path(), false, nullptr);
        if (trash.isEmpty())
            continue;
        const QString name = QFileInfo(info->path()).fileName();
        Moved entry { info, {} };
        for (const QString& arrived : entriesOf(trash)) {
            if (!m_trashBefore.contains(arrived) && isTrashNameOf(QFileInfo(arrived).fileName(), name))
                entry.candidates.append(arrived);
        }
        moved.push_back(std::move(entry));
    }
    QSet<QString> taken;
    std::vector<bool> recorded(moved.size(), false);
    for (size_t i = 0; i < moved.size(); ++i) {
        for (const QString& arrived : moved[i].candidates) {
            Platform::FileReference::Identity now;
            if (taken.contains(arrived) || !Platform::FileReference::identityAtPath(arrived, &now)
                || now != moved[i].info->referenceURL().identity())
                continue;
            taken.insert(arrived);
            recordMove(*moved[i].info, arrived);
            recorded[i] = true;
            break;
        }
    }
    // Copied to another device: the name alone tells.
    for (size_t i = 0; i < moved.size(); ++i) {
        if (recorded[i])
            continue;
        for (const QString& arrived : moved[i].candidates) {
            if (taken.contains(arrived))
                continue;
            taken.insert(arrived);
            recordMove(*moved[i].info, arrived);
            break;
        }
    }
}
