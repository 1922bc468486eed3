#include "Core/ConstStrings.h"
#include "Model/AppDependenciesSearch/BundleFilePathPrefixTree.h"
#include "Model/AppDependenciesSearch/DependenciesScanningState.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NSMutableStringTreeSeparatorReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ReportSavePresenter.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparatorByName.h"

#include <QSaveFile>

#include <algorithm>

// The report is built on the main thread from copies: every accessor of the
// separator (and every node of the tree) answers a snapshot under its lock,
// so the sections stay whole even when a run changes the collections.
QString DependenciesTreeSeparator::createReport() const
{
    using Report = NSMutableStringTreeSeparatorReport;

    const std::shared_ptr<BundleFilePathPrefixTree> tree = skipTree();
    const QStringList skipPaths = tree ? tree->getAllPaths() : QStringList();
    // Kept in a table without order; sorted, two reports of one state read
    // the same.
    QStringList uniqueIdentifiers = skipUniqueIdentifiers();
    std::sort(uniqueIdentifiers.begin(), uniqueIdentifiers.end());

    QString report;
    Report::appendGlobalInfo(report);
    Report::appendModelContent(report);
    Report::appendSeparatorInfo(
        report, m_pSeparatorByName ? m_pSeparatorByName->getInnerData() : QList<Report::NameTable>());
    Report::appendSkipPaths(report, skipPaths, uniqueIdentifiers);
    Report::appendTreeSeparation(report, m_rootTreeElement);
    Report::appendGroups(report, createdGroups());
    Report::appendSystemPaths(report, systemItems());
    Report::appendPartlyNotSeparatedPaths(report, partlyNotProcessedItems());
    Report::appendFullyNotSeparatedPaths(report, fullyNotProcessedItems());
    Report::appendStatusHistory(report, AppReport::shared().buildStatusHistory());
    return report;
}

void DependenciesTreeSeparator::saveReport() const
{
    const std::shared_ptr<ReportSavePresenter> presenter = ReportSavePresenter::shared();
    // While a scan runs the separator's collections are being changed and
    // the report would show half a scan.
    if (!presenter || DependenciesScanningState::isScanning())
        return;
    const QString path = presenter->askForReportPath(QStringLiteral("txt"), ConstStrings::reportFileName());
    if (path.isEmpty())
        return;
    if (!saveReport(createReport(), path)) {
        presenter->showReportWriteFailure(path);
        return;
    }
    presenter->openReport(path);
}

bool DependenciesTreeSeparator::saveReportAtPath(const QString& path) const
{
    if (path.isEmpty())
        return false;
    return saveReport(createReport(), path);
}

bool DependenciesTreeSeparator::saveReport(const QString& text, const QString& toFile)
{
    if (text.isNull() || toFile.isEmpty())
        return false;
    // Written beside the target and renamed over it: a failed write leaves
    // the old file as it was.
    QSaveFile file(toFile);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray data = text.toUtf8();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
