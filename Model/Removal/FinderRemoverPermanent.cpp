/*
 * Deletes a batch by handing each described entry, path and identity together, to one shell
 * script, and learns from a file that script writes which paths it took away.
 */
#include "Model/Removal/FinderRemoverPermanent.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/Removal/CheckedRemovePermanentlyScript.h"
#include "Model/Removal/FinderRemoveDataInfo.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"

bool FinderRemoverPermanent::start()
{
    if (!FinderRemover::start())
        return false;
    QList<CheckedRemovePermanentlyScript::Entry> entries;
    for (const auto& info : describeItems())
        entries.append({ info->path(), info->referenceURL().identity() });
    // Set before the launch, because the script and recordMoves share this path.
    m_removedFile = NSFileManagerUtils::getTempFilePathWithFileName(QStringLiteral("removed"));
    launch(CheckedRemovePermanentlyScript::make(entries, m_removedFile));
    return true;
}

void FinderRemoverPermanent::recordMoves()
{
    for (const QByteArray& path : takeScriptOutput(m_removedFile)) {
        if (!path.isEmpty())
            noteReportedGone(QString::fromUtf8(path));
    }
}

void FinderRemoverPermanent::handleTaskResult(const BashTaskExecutionResult& result)
{
    if (!result.taskPerformed) {
        if (const auto target = listener())
            target->onUserWasnotAllowedExecuteRemover(shared_from_this(), firstErrorOf(result));
    }
    // Runs even when the task was not performed, so the items are still checked and the listener
    // still gets its closing reports.
    checkRemovedItems();
}
