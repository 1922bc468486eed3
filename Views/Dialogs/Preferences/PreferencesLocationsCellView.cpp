/*
 * Shows one folder in a table row, with an icon, a shortened path and a reveal button that appears
 * under the pointer. setFolderPath() keeps the full path beside the shortened text, because the
 * button needs the real one. The children have no layout and are placed again at each resize.
 */
#include "Views/Dialogs/Preferences/PreferencesLocationsCellView.h"

#include "Core/PathsGenerator.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/URLOpener.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Dialogs/Preferences/PreferencesParts.h"
#include "Views/Texts/GeneralStringsLocalizable.h"

#include <QLabel>
#include <QUrl>

namespace {

// Used for both sides of the icon, in device-independent pixels.
constexpr int kIconSide = 20;

} // namespace

PreferencesLocationsCellView::PreferencesLocationsCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
    , m_nameLabel(
          DependenciesCellParts::makeLabel(this, FontName::openSans, 13, NSColorExtra::commonTextColor().toQColor()))
    , m_openButton(DependenciesCellParts::makeImageButton(
          this, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click")))
    , m_folderImage(new QLabel(this))
{
    // A label without text interaction ignores mouse presses, so they travel on to its parent
    // instead of starting a text selection.
    m_nameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    m_openButton->setCheckable(false);
    m_openButton->setToolTip(GeneralStringsLocalizable::revealInFinderButtonToolTip());
    // Hidden until mouseEntered() shows it.
    m_openButton->hide();
    m_folderImage->setAlignment(Qt::AlignCenter);
    connect(m_openButton, &QAbstractButton::clicked, this, [this] { openButtonPressed(); });
}

QString PreferencesLocationsCellView::displayedPath(const QString& path, const QString& homeDirectory)
{
    // Only the home folder at the start stands for "~": a path that holds
    // the same letters further in (another volume's copy of it) is shown
    // as it is.
    if (homeDirectory.isEmpty())
        return path;
    if (path == homeDirectory)
        return QStringLiteral("~");
    // The closing slash makes the match end at a folder name. With the home "/Users/me",
    // "/Users/me/Apps" becomes "~/Apps", while "/Users/me2/Apps" stays whole.
    const QString prefix = homeDirectory.endsWith(QLatin1Char('/')) ? homeDirectory : homeDirectory + QLatin1Char('/');
    if (path.startsWith(prefix))
        return QStringLiteral("~/") + path.mid(prefix.size());
    return path;
}

void PreferencesLocationsCellView::setFolderPath(const QString& path)
{
    m_folderPath = path;
    m_nameLabel->setText(displayedPath(path, PathsGenerator::GetInstance().getHomeDirectory()));
    m_folderImage->setPixmap(Platform::WorkspaceIcons::iconForFile(path).pixmap(kIconSide, kIconSide));
}

void PreferencesLocationsCellView::mouseEntered(QEvent*)
{
    m_openButton->show();
}

void PreferencesLocationsCellView::mouseExited(QEvent*)
{
    m_openButton->hide();
}

// The style passed in is ignored and the base class is told Normal each time, so selecting the row
// does not reach it as a change of style.
void PreferencesLocationsCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}

// Before the first setFolderPath() there is no path and a press does nothing. fromLocalFile()
// takes care of characters such as "#" or "%", which would have a meaning of their own in a URL
// string.
void PreferencesLocationsCellView::openButtonPressed()
{
    if (m_folderPath)
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(*m_folderPath) });
}

void PreferencesLocationsCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    PreferencesParts::layOutEntryCell(*this, *m_folderImage, *m_nameLabel, *m_openButton);
}
