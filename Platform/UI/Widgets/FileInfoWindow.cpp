/*
 * Shows a small window with the name, kind, size, place and dates of one path. A shared table maps
 * each path string to its window; showInfoForPath looks there first and makes a window only when
 * none is open. The constructor reads the values once, collects them as label pairs through addRow
 * and then puts them into the layout, so an open window keeps the values it was made with.
 */
#include "Platform/UI/Widgets/FileInfoWindow.h"

#include "Platform/Foundation/ByteCountFormatter.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/FileManager.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHash>
#include <QLabel>

namespace Platform {

namespace {

QHash<QString, QPointer<FileInfoWindow>>& openWindows()
{
    // The table holds guarded pointers, which turn null when a window is deleted. An entry of a
    // closed window therefore reads as no window, and the next insert for that path replaces it.
    static QHash<QString, QPointer<FileInfoWindow>> windows;
    return windows;
}

QString kindOf(const QString& path, const ResourceValues& values)
{
    // The link test comes first, so a link that also counts as a directory is still called an
    // alias.
    if (values.isSymbolicLink)
        return QObject::tr("Alias");
    if (values.isDirectory)
        return path.endsWith(QLatin1String(".app")) ? QObject::tr("Application") : QObject::tr("Folder");
    return QObject::tr("Document");
}

QString dateText(const QDateTime& date)
{
    return date.isValid()
        ? DateFormatter::localizedString(date, DateFormatter::Style::Medium, DateFormatter::Style::Short)
        : QString();
}

} // namespace

FileInfoWindow* FileInfoWindow::showInfoForPath(const QString& path)
{
    if (path.isEmpty() || !FileManager::defaultManager().resourceValues(path).exists)
        return nullptr;
    FileInfoWindow* window = windowForPath(path);
    if (!window) {
        window = new FileInfoWindow(path);
        openWindows().insert(path, window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

FileInfoWindow* FileInfoWindow::windowForPath(const QString& path)
{
    return openWindows().value(path);
}

FileInfoWindow::FileInfoWindow(const QString& path)
    : m_path(path)
{
    // Closing deletes the window, which is what empties its entry in the table.
    setAttribute(Qt::WA_DeleteOnClose);
    const QFileInfo info(path);
    setWindowTitle(tr("%1 Info").arg(info.fileName()));
    const ResourceValues values = FileManager::defaultManager().resourceValues(path);
    auto* layout = new QFormLayout(this);
    layout->setLabelAlignment(Qt::AlignRight);
    addRow(tr("Name"), info.fileName());
    addRow(tr("Kind"), kindOf(path, values));
    if (!values.isDirectory)
        addRow(tr("Size"), ByteCountFormatter::stringFromByteCount(values.fileSize));
    addRow(tr("Where"), info.absolutePath());
    addRow(tr("Created"), dateText(values.creationDate));
    addRow(tr("Modified"), dateText(values.contentModificationDate));
    for (const auto& [label, value] : m_rows)
        layout->addRow(label, value);
    setMinimumWidth(320);
}

void FileInfoWindow::addRow(const QString& label, const QString& value)
{
    // Both labels are children of the window, which owns them; m_rows just refers to them.
    auto* valueLabel = new QLabel(value, this);
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_rows.append(qMakePair(new QLabel(label + QLatin1Char(':'), this), valueLabel));
}

QStringList FileInfoWindow::shownRows() const
{
    QStringList rows;
    for (const auto& [label, value] : m_rows)
        rows << label->text() + QLatin1Char(' ') + value->text();
    return rows;
}

} // namespace Platform
