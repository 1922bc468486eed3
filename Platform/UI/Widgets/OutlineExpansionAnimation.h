#pragma once

#include "Platform/UI/OutlineItem.h"

#include <QObject>
#include <QVariantAnimation>

#include <functional>

namespace Platform {

// The rows an outline item shows or hides as it is expanded or collapsed
// with animation: they grow from no height to their own, or shrink to none
// before they leave, over the animation's time, while the rows below them
// follow. The outline asks it for the factor of each row's height.
class OutlineExpansionAnimation : public QObject {
    Q_OBJECT
public:
    OutlineExpansionAnimation(
        OutlineItem item, bool collapsing, qsizetype firstRow, qsizetype rowCount, QObject* parent = nullptr);

    // Runs for that long; `step` after every change of the heights,
    // `finished` once at the end (not after stop).
    void start(int milliseconds, std::function<void()> step, std::function<void()> finished);
    // Ends it where it is, without `finished`.
    void stop();

    // 1 for a row that neither comes nor goes, else its share of its height.
    double heightFactor(qsizetype row) const;
    const OutlineItem& item() const { return m_item; }
    bool isCollapsing() const { return m_collapsing; }

private:
    OutlineItem m_item;
    bool m_collapsing;
    qsizetype m_firstRow;
    qsizetype m_rowCount;
    double m_progress;
    QVariantAnimation m_animation;
};

} // namespace Platform
