/*
 * A table cell with an icon, a name and a button that reveals the entry's file in the file
 * manager. The button appears while the pointer is over the cell and a path is set; a null path
 * means there is nothing to reveal. The path is read and written under a lock.
 */
#include "Views/Dialogs/Preferences/PrefsTableCellView.h"

#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Dialogs/Preferences/PreferencesParts.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

PrefsTableCellView::PrefsTableCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
    , m_textField(
          DependenciesCellParts::makeLabel(this, FontName::openSans, 13, NSColorExtra::commonTextColor().toQColor()))
    , m_imageView(new QLabel(this))
    , m_openButton(DependenciesCellParts::makeImageButton(
          this, QStringLiteral("show_in_finder_arrow"), QStringLiteral("show_in_finder_arrow_click")))
{
    // Move events must arrive with no mouse button held, since mouseMoveEvent also shows the
    // button.
    setMouseTracking(true);
    m_textField->setTextInteractionFlags(Qt::NoTextInteraction);
    // A name that contains markup, such as "<b>", is shown as it is written.
    m_textField->setTextFormat(Qt::PlainText);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_openButton->setCheckable(false);
    m_openButton->setToolTip(PreferencesWCLocalizable::skipListTableRevealInFinderButtonToolTip());
    m_openButton->hide();
    connect(m_openButton, &QAbstractButton::clicked, this, [this] { openButtonPressed(); });
}

QString PrefsTableCellView::revealPath() const
{
    std::lock_guard lock(m_revealPathLock);
    return m_revealPath;
}

// The button's visibility does not change here; a new path counts from the next enter or move
// event.
void PrefsTableCellView::setRevealPath(const QString& path)
{
    std::lock_guard lock(m_revealPathLock);
    m_revealPath = path;
}

void PrefsTableCellView::showOpenButtonWithRevealPath()
{
    if (!revealPath().isNull())
        m_openButton->show();
}

void PrefsTableCellView::mouseEntered(QEvent*)
{
    showOpenButtonWithRevealPath();
}

void PrefsTableCellView::mouseMoveEvent(QMouseEvent* event)
{
    showOpenButtonWithRevealPath();
    TableCellViewWithTracking::mouseMoveEvent(event);
}

void PrefsTableCellView::mouseExited(QEvent*)
{
    m_openButton->hide();
}

// The requested style is dropped and the base class gets Normal each time, so the cell does not
// follow the row's emphasis.
void PrefsTableCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}

void PrefsTableCellView::openButtonPressed()
{
    // One copy serves both the check and the call, so a path changed in between cannot slip
    // through.
    const QString path = revealPath();
    if (!path.isNull())
        Platform::URLOpener::shared()->activateFileViewerSelectingURLs({ QUrl::fromLocalFile(path) });
}

void PrefsTableCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    PreferencesParts::layOutEntryCell(*this, *m_imageView, *m_textField, *m_openButton);
}
