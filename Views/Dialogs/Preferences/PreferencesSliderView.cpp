/*
 * Keeps a text label centred under each tick of a horizontal slider as the view changes size. The
 * constructor makes the labels without text and stores a number on each as a property. A resize
 * places the slider first, then asks the style where the ticks fall and moves the labels there.
 */
#include "Views/Dialogs/Preferences/PreferencesSliderView.h"

#include "Views/Controls/Styling/NSFontOpenSans.h"

#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

const char* const kTagProperty = "tag";
constexpr int kLabelHeight = 18;
constexpr int kLabelGap = 2;

QLabel* makeLabel(QWidget* parent, int tag)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(NSFontOpenSans::openSansWithSize(11));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setProperty(kTagProperty, tag);
    return label;
}

} // namespace

PreferencesSliderView::PreferencesSliderView(QWidget* parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
    , m_allLabel(makeLabel(this, 0))
    , m_labelsParent(new QWidget(this))
{
    m_slider->setRange(0, kPositions - 1);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(1);
    // With tracking off, valueChanged comes when a drag ends, not for each position passed.
    m_slider->setTracking(false);
    for (int position = 1; position < kPositions; ++position)
        makeLabel(m_labelsParent, kFirstTag + position);
}

QWidget* PreferencesSliderView::viewWithTag(const QWidget& parent, int tag)
{
    // A child without the property reads as 0, so it cannot match a tag of 101 or higher.
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->property(kTagProperty).toInt() == tag)
            return child;
    }
    return nullptr;
}

QSize PreferencesSliderView::sizeHint() const
{
    return { 400, m_slider->sizeHint().height() + kLabelGap + kLabelHeight };
}

// The handle's centre travels the slider's width less one handle width. With a span of 320,
// position 2 of 0 to 8 adds 80 to half a handle. The slider's geometry must be set before this is
// called.
int PreferencesSliderView::tickCentre(int position) const
{
    QStyleOptionSlider option;
    option.initFrom(m_slider);
    option.orientation = Qt::Horizontal;
    option.minimum = m_slider->minimum();
    option.maximum = m_slider->maximum();
    option.tickPosition = m_slider->tickPosition();
    const QRect handle
        = m_slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, m_slider);
    const int span = m_slider->width() - handle.width();
    return m_slider->x() + handle.width() / 2
        + QStyle::sliderPositionFromValue(m_slider->minimum(), m_slider->maximum(), position, span);
}

void PreferencesSliderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The labels at the ends may reach past the slider's ends, not past
    // the view's.
    const int labelWidth = width() / kPositions + 20;
    // A view 400 wide gives labels of 44 + 20 = 64 and a margin of 32 - 10 = 22, leaving the
    // slider 356.
    const int sliderMargin = labelWidth / 2 - 10;
    m_slider->setGeometry(sliderMargin, 0, width() - 2 * sliderMargin, m_slider->sizeHint().height());
    const int labelsTop = m_slider->height() + kLabelGap;
    // The parent of the labels spans the row below the slider.
    m_labelsParent->setGeometry(0, labelsTop, width(), kLabelHeight);
    m_allLabel->setGeometry(tickCentre(0) - labelWidth / 2, labelsTop, labelWidth, kLabelHeight);
    // The labels' parent starts at x 0, so tick centres hold inside it unchanged.
    for (int position = 1; position < kPositions; ++position) {
        if (QWidget* label = viewWithTag(*m_labelsParent, kFirstTag + position))
            label->setGeometry(tickCentre(position) - labelWidth / 2, 0, labelWidth, kLabelHeight);
    }
}
