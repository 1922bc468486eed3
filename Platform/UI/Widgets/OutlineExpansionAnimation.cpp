/*
 * Runs one progress value between 0 and 1 and hands it out as the height factor for a fixed range
 * of rows. Each change is stored before the step callback runs, so a layout made from there reads
 * the new heights.
 */
#include "Platform/UI/Widgets/OutlineExpansionAnimation.h"

#include <QEasingCurve>

#include <utility>

namespace Platform {

OutlineExpansionAnimation::OutlineExpansionAnimation(
    OutlineItem item, bool collapsing, qsizetype firstRow, qsizetype rowCount, QObject* parent)
    : QObject(parent)
    , m_item(std::move(item))
    , m_collapsing(collapsing)
    , m_firstRow(firstRow)
    , m_rowCount(rowCount)
    , m_progress(collapsing ? 1.0 : 0.0)
{
    m_animation.setStartValue(m_progress);
    m_animation.setEndValue(collapsing ? 0.0 : 1.0);
    m_animation.setEasingCurve(QEasingCurve::InOutQuad);
}

void OutlineExpansionAnimation::start(int milliseconds, std::function<void()> step, std::function<void()> finished)
{
    m_animation.setDuration(milliseconds);
    connect(
        &m_animation, &QVariantAnimation::valueChanged, this, [this, step = std::move(step)](const QVariant& value) {
            m_progress = value.toDouble();
            if (step)
                step();
        });
    connect(&m_animation, &QAbstractAnimation::finished, this, [finished = std::move(finished)] {
        if (finished)
            finished();
    });
    m_animation.start();
}

void OutlineExpansionAnimation::stop()
{
    // The connections go first, so neither callback runs from whatever the animation emits while
    // stopping. The progress stays at its last value.
    m_animation.disconnect(this);
    m_animation.stop();
}

double OutlineExpansionAnimation::heightFactor(qsizetype row) const
{
    // With first row 4 and 3 rows, rows 4 to 6 get the progress and row 7 gets 1.
    return row >= m_firstRow && row < m_firstRow + m_rowCount ? m_progress : 1.0;
}

} // namespace Platform
