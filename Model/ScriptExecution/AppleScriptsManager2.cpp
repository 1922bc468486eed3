/*
 * Runs a packaged script by writing it to a fresh file, handing that file to a script task and
 * deleting it when the task answers. executeScript goes through prepareScriptFile, which calls
 * placeHandler and turns to the delegate when access might help, and then through run. A missing
 * path ends the request as a failure. No state is kept between runs: each run carries its own
 * path, completion and answered flag in its callbacks, which is what lets runs overlap.
 */
#include "Model/ScriptExecution/AppleScriptsManager2.h"

#include "Core/NSFileManagerUtils.h"
#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/ScriptExecution/AppleScriptsManager2Delegate.h"
#include "Platform/AppleScript/UserAppleScriptTask.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FolderAccessGrant.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Views/Texts/AppleScriptsManager2Localizable.h"

#include <QFile>

#include <QFileInfo>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Queues the completion even when the caller is already on the main thread, so it does not run
// inside the call that started the script. An empty completion is accepted.
void answerOnMain(const AppleScriptsManager2::Completion& completion, bool success,
    const std::optional<Platform::AppleEventDescriptor>& reply = std::nullopt,
    const std::optional<Platform::Error>& failure = std::nullopt)
{
    Platform::dispatchAsyncMain([completion, success, reply, failure] {
        if (completion)
            completion(success, reply, failure);
    });
}

// Creates the file and writes all the bytes, or leaves no file of its own behind. O_EXCL makes the
// open fail with EEXIST when the name is taken, and placeHandler relies on that errno to decide
// whether to try another name.
bool writeExclusively(const QString& path, const QByteArray& bytes)
{
    const int fd
        = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    // write may take only part of the bytes. If it takes 4 of 10, done becomes 4 and the next call
    // offers the remaining 6. An interrupted call adds 0 and is repeated.
    while (done < bytes.size()) {
        const ssize_t put = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put <= 0 && errno != EINTR)
            break;
        done += put > 0 ? put : 0;
    }
    // close can report a write error that came late, so its result counts towards success too.
    const bool closed = close(fd) == 0;
    if (done == bytes.size() && closed)
        return true;
    unlink(QFile::encodeName(path).constData());
    return false;
}

} // namespace

AppleScriptsManager2& AppleScriptsManager2::shared()
{
    static AppleScriptsManager2 instance;
    return instance;
}

QString AppleScriptsManager2::applicationScriptsFolder()
{
    const auto bundle = Platform::Bundle::mainBundle();
    const QString identifier = bundle ? bundle->bundleIdentifier() : QString();
    // The identifier becomes one folder name. A slash would add a level, and a name such as ".."
    // would lead out of the scripts folder. The empty answer makes placeHandler stop before it
    // creates anything.
    if (identifier.isEmpty() || identifier.contains(QLatin1Char('/')) || identifier.startsWith(QLatin1Char('.')))
        return QString();
    return PathsGenerator::GetInstance().buildUserLibraryDirectory() + QStringLiteral("/Application Scripts/")
        + identifier;
}

// Unpacks the bundle resource and writes it under a random name, answering the path.
// mayAskForAccess tells prepareScriptFile whether a failure is worth taking to the user; it stays
// false when the folder cannot be named or created, or when the resource is not found.
std::optional<QString> AppleScriptsManager2::placeHandler(const AppleScript& script, bool& mayAskForAccess)
{
    mayAskForAccess = false;
    const QString folder = applicationScriptsFolder();
    if (folder.isEmpty() || !Platform::FileManager::defaultManager().createDirectoryAtPath(folder, true, nullptr, 0700))
        return std::nullopt;
    const auto bundle = Platform::Bundle::mainBundle();
    const QString resource
        = bundle ? bundle->pathForResource(script.bundleResourceName, script.bundleResourceExtension) : QString();
    if (resource.isEmpty())
        return std::nullopt;
    mayAskForAccess = true;
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const std::optional<QByteArray> handler = DataDecompressor::decompressData(file.readAll());
    if (!handler)
        return std::nullopt;
    // A name of this run's own, made exclusively: an entry already there,
    // a link included, is never used.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString path = folder + QLatin1Char('/') + script.nameInLibrary + QLatin1Char('-')
            + NSFileManagerUtils::randomStringWithLength(10) + QStringLiteral(".scpt");
        if (writeExclusively(path, *handler))
            return path;
        // Only a name already taken is worth another random one; a different error would meet the
        // next name as well, so the loop ends at once.
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

// Hands on the path at once, on the caller's thread, when placing succeeds or asking is no use.
// Otherwise nothing is handed on until the delegate calls back: a refusal gives none, and a grant
// starts the whole attempt again.
void AppleScriptsManager2::prepareScriptFile(const AppleScript& script,
    const std::shared_ptr<AppleScriptsManager2Delegate>& delegate,
    std::function<void(std::optional<QString> path)> then)
{
    bool mayAskForAccess = false;
    const std::optional<QString> path = placeHandler(script, mayAskForAccess);
    if (path || !mayAskForAccess || !delegate) {
        if (then)
            then(path);
        return;
    }
    // Asked again for as long as placing fails and the user grants access.
    delegate->appleScriptsManagerNeedAccessToScriptsFolderWithFolder(
        applicationScriptsFolder(), [this, script, delegate, then](bool granted) {
            if (!granted) {
                if (then)
                    then(std::nullopt);
                return;
            }
            // The new attempt is queued instead of called directly, so repeated grants do not nest
            // calls inside the delegate's callback. Capturing this is sound because the only
            // instance is the static one in shared.
            Platform::dispatchAsyncMain([this, script, delegate, then] { prepareScriptFile(script, delegate, then); });
        });
}

// Takes over the placed file: it is removed here if no task can be made from it, and otherwise in
// the task's callback.
void AppleScriptsManager2::run(const QString& path, const QStringList& arguments, Completion completion)
{
    Platform::Error error;
    const auto task = Platform::UserAppleScriptTask::create(path, &error);
    if (!task) {
        QFile::remove(path);
        return answerOnMain(completion, false);
    }
    // Shared by copies of the callback. The exchange lets just the first answer through, even if
    // two arrive at once on different threads, so the completion is not called twice.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    task->executeWithHandler(Platform::UserAppleScriptTask::ActionHandler, arguments,
        [path, completion, answered](
            std::optional<Platform::AppleEventDescriptor> reply, std::optional<Platform::Error> failure) {
            if (answered->exchange(true))
                return;
            QFile::remove(path);
            // An answer without a reply counts as a failure even when no error came with it.
            if (failure || !reply)
                return answerOnMain(completion, false, std::nullopt, failure);
            answerOnMain(completion, true, reply);
        });
}

void AppleScriptsManager2::executeScript(const AppleScript& script, const QStringList& arguments,
    const std::shared_ptr<AppleScriptsManager2Delegate>& delegate, Completion completion)
{
    prepareScriptFile(script, delegate, [arguments, completion](std::optional<QString> path) {
        if (!path)
            return answerOnMain(completion, false);
        run(*path, arguments, completion);
    });
}

// Builds the panel, shows it as a sheet and returns it at once; the choice arrives later through
// the completion.
std::shared_ptr<Platform::OpenPanel> AppleScriptsManager2::showScriptsFolderAccessPanel(
    const QString& folder, QObject* window, std::function<void(long response)> completion)
{
    auto panel = std::make_shared<Platform::OpenPanel>();
    panel->directoryPath = folder;
    panel->canChooseDirectories = true;
    panel->canChooseFiles = false;
    panel->canCreateDirectories = false;
    panel->message = AppleScriptsManager2Localizable::message();
    panel->prompt = AppleScriptsManager2Localizable::prompt();
    // The callback holds the panel weakly, so the caller's pointer decides its lifetime. If the
    // panel is gone by the time of the response, no access is granted, but the completion still
    // gets the response.
    std::weak_ptr<Platform::OpenPanel> weak = panel;
    Platform::ModalRunner::shared()->beginPanelSheet(
        *panel, window, [weak, folder, completion = std::move(completion)](long response) {
            const auto shown = weak.lock();
            if (response == Platform::ModalRunner::ModalResponseOK && shown
                && QFileInfo(shown->chosenPath()).canonicalFilePath() == QFileInfo(folder).canonicalFilePath())
                // The access the user granted by choosing the folder: one they may
                // write to again.
                Platform::FolderAccessGrant::grant(folder, S_IRWXU);
            if (completion)
                completion(response);
        });
    return panel;
}
