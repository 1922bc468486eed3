/*
 * Runs the program's single preview window and fills it from a data source. Opening takes a
 * controller first, which may set the data source and delegate; then reloadData clamps the index
 * and showCurrentItem fetches the item, reads its content and has showContent pick the page. Key
 * and mouse events pass the delegate before the panel acts on them. Hiding with orderOut and
 * closing the window both hand control back.
 */
#include "Platform/UI/Widgets/PreviewPanel.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;

// A QPointer goes null when the panel is deleted, so sharedPreviewPanel() then builds a new one
// instead of returning a dangling pointer.
QPointer<PreviewPanel>& sharedPanel()
{
    static QPointer<PreviewPanel> panel;
    return panel;
}

// The list holds plain pointers and owns nothing: a controller has to call removeController before
// it is destroyed, or takeController would call into freed memory.
std::vector<PreviewPanelController*>& controllers()
{
    static std::vector<PreviewPanelController*> list;
    return list;
}

bool isPanelEvent(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

PreviewPanel* PreviewPanel::sharedPreviewPanel()
{
    if (!sharedPanel())
        sharedPanel() = new PreviewPanel;
    return sharedPanel();
}

bool PreviewPanel::sharedPreviewPanelExists()
{
    return !sharedPanel().isNull();
}

void PreviewPanel::addController(PreviewPanelController* controller)
{
    // Removing first prevents duplicates and moves a controller that is added again to the end,
    // where takeController asks it first.
    removeController(controller);
    controllers().push_back(controller);
}

void PreviewPanel::removeController(PreviewPanelController* controller)
{
    auto& list = controllers();
    list.erase(std::remove(list.begin(), list.end(), controller), list.end());
    // Control is dropped here without a call to endPreviewPanelControl, so a controller cannot
    // count on one after removing itself.
    if (sharedPanel() && sharedPanel()->m_controller == controller)
        sharedPanel()->m_controller = nullptr;
}

PreviewPanel::PreviewPanel()
    : QWidget(nullptr, Qt::Tool)
{
    setObjectName(QStringLiteral("PreviewPanel"));
    setFocusPolicy(Qt::StrongFocus);
    resize(DefaultWidth, DefaultHeight);
    auto* layout = new QVBoxLayout(this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_pages = new QStackedWidget(this);
    m_imageLabel = new QLabel(m_pages);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    m_imageLabel->setMinimumSize(1, 1);
    m_textView = new QPlainTextEdit(m_pages);
    m_textView->setReadOnly(true);
    // Keeps keyboard focus on the panel, so Space, Escape and the arrows reach keyPressEvent
    // instead of the text view.
    m_textView->setFocusPolicy(Qt::NoFocus);
    m_textView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* iconPage = new QWidget(m_pages);
    auto* iconLayout = new QVBoxLayout(iconPage);
    m_iconLabel = new QLabel(iconPage);
    m_iconLabel->setAlignment(Qt::AlignCenter);
    m_factsLabel = new QLabel(iconPage);
    m_factsLabel->setAlignment(Qt::AlignCenter);
    m_factsLabel->setTextFormat(Qt::PlainText);
    iconLayout->addStretch();
    iconLayout->addWidget(m_iconLabel);
    iconLayout->addWidget(m_factsLabel);
    iconLayout->addStretch();
    m_pages->addWidget(m_imageLabel);
    m_pages->addWidget(m_textView);
    m_pages->addWidget(iconPage);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_pages, 1);
}

void PreviewPanel::takeController()
{
    if (m_controller)
        return;
    // Walks a copy, so a controller that adds or removes one while being asked does not invalidate
    // the iterators.
    const auto list = controllers();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if ((*it)->acceptsPreviewPanelControl(*this)) {
            m_controller = *it;
            m_controller->beginPreviewPanelControl(*this);
            return;
        }
    }
}

void PreviewPanel::releaseController()
{
    // m_controller is cleared before the call, so a nested or second release does nothing and
    // endPreviewPanelControl is not repeated.
    if (PreviewPanelController* controller = std::exchange(m_controller, nullptr))
        controller->endPreviewPanelControl(*this);
}

void PreviewPanel::makeKeyAndOrderFront()
{
    takeController();
    reloadData();
    show();
    raise();
    activateWindow();
    setFocus();
}

void PreviewPanel::orderOut()
{
    hide();
    releaseController();
}

void PreviewPanel::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    releaseController();
}

void PreviewPanel::reloadData()
{
    const qsizetype count = m_dataSource ? m_dataSource->numberOfPreviewItemsInPreviewPanel(*this) : 0;
    // Keeps the place where possible: index 5 with 3 items left becomes 2. The empty case is split
    // off because clamp needs an upper bound not below the lower one, and count - 1 would be -1.
    m_currentIndex = count > 0 ? std::clamp<qsizetype>(m_currentIndex, 0, count - 1) : 0;
    showCurrentItem();
}

void PreviewPanel::setCurrentPreviewItemIndex(qsizetype index)
{
    const qsizetype count = m_dataSource ? m_dataSource->numberOfPreviewItemsInPreviewPanel(*this) : 0;
    // Indexes out of range are ignored, so the arrow keys stop at the first and last item rather
    // than wrapping.
    if (index < 0 || index >= count)
        return;
    m_currentIndex = index;
    showCurrentItem();
}

void PreviewPanel::showCurrentItem()
{
    const qsizetype count = m_dataSource ? m_dataSource->numberOfPreviewItemsInPreviewPanel(*this) : 0;
    m_currentItem = count > 0 ? m_dataSource->previewItemAtIndex(*this, m_currentIndex) : nullptr;
    const QUrl url = m_currentItem ? m_currentItem->previewItemURL() : QUrl();
    m_content = url.isLocalFile() ? PreviewContent::forPath(url.toLocalFile()) : PreviewContent();
    // An item whose content came back as None is shown on the icon page with the delegate's
    // picture, or with a null image when there is no delegate.
    if (m_content.kind == PreviewContent::Kind::None && m_currentItem) {
        m_content.kind = PreviewContent::Kind::Icon;
        m_content.image = m_delegate ? m_delegate->transitionImageForPreviewItem(*this, m_currentItem.get()) : QImage();
        m_content.facts = tr("No preview");
    }
    const QString title = shownTitle();
    m_titleLabel->setText(title);
    setWindowTitle(title);
    showContent();
}

QString PreviewPanel::shownTitle() const
{
    return m_currentItem ? m_currentItem->previewItemTitle() : QString();
}

void PreviewPanel::showContent()
{
    switch (m_content.kind) {
    case PreviewContent::Kind::Image: {
        const QPixmap picture = QPixmap::fromImage(m_content.image);
        const QSize room = m_pages->size();
        // Pictures are only scaled down: 1200 by 400 in a room of 600 by 400 becomes 600 by 200.
        // The source is m_content.image, not the label's pixmap, so enlarging the panel again
        // brings the detail back.
        const bool larger = picture.width() > room.width() || picture.height() > room.height();
        m_imageLabel->setPixmap(larger ? picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation) : picture);
        m_pages->setCurrentWidget(m_imageLabel);
        break;
    }
    case PreviewContent::Kind::Text:
        m_textView->setPlainText(m_content.truncated ? m_content.text + QStringLiteral("\n…") : m_content.text);
        m_pages->setCurrentWidget(m_textView);
        break;
    case PreviewContent::Kind::Icon:
    case PreviewContent::Kind::None:
        m_iconLabel->setPixmap(QPixmap::fromImage(m_content.image));
        m_factsLabel->setText(m_content.facts);
        m_pages->setCurrentWidget(m_iconLabel->parentWidget());
        break;
    }
}

bool PreviewPanel::event(QEvent* event)
{
    if (event->type() == QEvent::Resize && m_content.kind == PreviewContent::Kind::Image)
        showContent();
    // The delegate sees the panel's keys and clicks first; what it handles
    // the panel leaves alone.
    if (isPanelEvent(*event) && m_delegate && m_delegate->handleEvent(*this, *event)) {
        // Returning here skips QWidget::event, which would call keyPressEvent, so a delegate can
        // take over even Space and Escape.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void PreviewPanel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Escape:
        orderOut();
        return;
    case Qt::Key_Left:
        setCurrentPreviewItemIndex(m_currentIndex - 1);
        return;
    case Qt::Key_Right:
        setCurrentPreviewItemIndex(m_currentIndex + 1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace Platform
