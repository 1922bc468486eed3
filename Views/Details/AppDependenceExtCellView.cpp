/*
 * Lays out and paints one table cell: an icon label, text drawn by hand and a question button that
 * appears under the pointer. The button's distance from the right edge comes from a tracker shared
 * through AppDependenciesVC. Each new value is stored and leads to a fresh layout and a repaint,
 * because the text ends just before the button. A click on the button is passed on as a signal, so
 * the search is left to whoever is connected.
 */
#include "Views/Details/AppDependenceExtCellView.h"

#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/DependenciesCellParts.h"
#include "Views/Details/TrackedValueListener.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int IconX = 74;
constexpr int IconSide = 24;
constexpr int TextX = 110;
constexpr int QuestionSide = 16;

} // namespace

AppDependenceExtCellView::AppDependenceExtCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
{
    m_imageView = new QLabel(this);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_questionButton = DependenciesCellParts::makeImageButton(
        this, QStringLiteral("question_button"), QStringLiteral("question_button_click"));
    m_questionButton->setCheckable(false);
    m_questionButton->setToolTip(AppDependenciesLocalizable::searchDocumentsByTypeButtonToolTip());
    m_questionButton->hide();
    connect(
        m_questionButton, &QAbstractButton::clicked, this, [this] { emit questionButtonPressed(m_questionButton); });
    m_listener = TrackedValueListener::forWidget(
        this, [](AppDependenceExtCellView& cell, double value) { cell.onValueTrackerDidChangeValue(value); });
    AppDependenciesVC::openButtonTrailingToCellTracker()->registerListener(m_listener);
}

void AppDependenceExtCellView::setText(const Platform::AttributedString& text)
{
    m_text = text;
    update();
}

void AppDependenceExtCellView::setImage(const QImage& image)
{
    // Scaled to fit 48 by 48 pixels, twice the label's side, so that detail remains on
    // high-density screens. A null image clears the icon.
    m_imageView->setPixmap(image.isNull() ? QPixmap()
                                          : QPixmap::fromImage(image.scaled(IconSide * 2, IconSide * 2,
                                              Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_imageView->setScaledContents(true);
}

void AppDependenceExtCellView::onValueTrackerDidChangeValue(double value)
{
    m_questionButtonTrailingToSuperView = value;
    layoutSubviews();
}

void AppDependenceExtCellView::mouseEntered(QEvent*)
{
    // "*" stands for any document: there is no type to search for.
    const bool searchable = !m_extensions.isEmpty() && !m_extensions.contains(QStringLiteral("*"));
    m_questionButton->setVisible(searchable && NSViewIsMouseOver::isMouseOverView(*this));
}

void AppDependenceExtCellView::mouseExited(QEvent*)
{
    m_questionButton->hide();
}

void AppDependenceExtCellView::mouseMoveEvent(QMouseEvent* event)
{
    // A move repeats the enter test, which does not read its event and so can be given null.
    mouseEntered(nullptr);
    TableCellViewWithTracking::mouseMoveEvent(event);
}

void AppDependenceExtCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    // The style asked for is dropped: the base class gets Normal even for a selected row.
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}

void AppDependenceExtCellView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_text.draw(painter, textRect());
}

QRectF AppDependenceExtCellView::textRect() const
{
    // In a cell 400 wide with the button 80 from the edge, the text ends at 400 - 80 - 16 - 8 =
    // 296 and is 186 wide from x 110. In a very narrow cell the width stops at 0.
    const double right = width() - m_questionButtonTrailingToSuperView - QuestionSide - 8;
    const double textWidth = std::max(0.0, right - TextX);
    // The height is capped at the cell's own, which keeps the centred top from going negative.
    const double textHeight = std::min(m_text.size(textWidth).height(), double(height()));
    return QRectF(TextX, (height() - textHeight) / 2, textWidth, textHeight);
}

void AppDependenceExtCellView::resizeEvent(QResizeEvent* event)
{
    TableCellViewWithTracking::resizeEvent(event);
    layoutSubviews();
}

void AppDependenceExtCellView::layoutSubviews()
{
    const int midY = height() / 2;
    m_imageView->setGeometry(IconX, midY - IconSide / 2, IconSide, IconSide);
    const int questionRight = width() - int(m_questionButtonTrailingToSuperView);
    m_questionButton->setGeometry(questionRight - QuestionSide, midY - QuestionSide / 2, QuestionSide, QuestionSide);
    // The text is painted and is no child widget, so a moved button needs a repaint to fit it
    // again.
    update();
}
