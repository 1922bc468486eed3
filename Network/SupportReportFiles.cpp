/*
 * Holds the paths of written reports in one shared object and deletes each report, with its folder
 * if nothing else is in it, when the application is about to quit.
 */
#include "Network/SupportReportFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

SupportReportFiles& SupportReportFiles::shared()
{
    static SupportReportFiles files;
    return files;
}

SupportReportFiles::SupportReportFiles()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, application, [] { shared().removeAll(); });
}

void SupportReportFiles::keep(const QString& reportPath)
{
    if (!reportPath.isEmpty() && !m_kept.contains(reportPath))
        m_kept << reportPath;
}

void SupportReportFiles::remove(const QString& reportPath)
{
    m_kept.removeAll(reportPath);
    if (reportPath.isEmpty())
        return;
    // The file only, never a link's target; the folder only when the report
    // was all it held.
    const QFileInfo report(reportPath);
    // isFile() follows links, so a link whose target is gone passes only through isSymLink().
    if (report.isSymLink() || report.isFile())
        QFile::remove(reportPath);
    QDir().rmdir(report.absolutePath());
}

void SupportReportFiles::removeAll()
{
    // The loop runs over a copy because remove() takes the path out of m_kept.
    for (const QString& path : QStringList(m_kept))
        remove(path);
}
