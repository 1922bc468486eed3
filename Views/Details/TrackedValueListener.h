#pragma once

#include "Core/ValueTracker.h"

#include <QPointer>

#include <functional>
#include <memory>

// A tracker's listener that hands each value to a widget while the widget
// exists: trackers hold listeners weakly, the widget holds this.
class TrackedValueListener : public ValueTrackerListener {
public:
    // apply(Widget&, double) is called with each value.
    template <class Widget, class Apply>
    static std::shared_ptr<TrackedValueListener> forWidget(Widget* widget, Apply apply)
    {
        QPointer<Widget> guarded(widget);
        return std::make_shared<TrackedValueListener>([guarded, apply](double value) {
            if (guarded)
                apply(*guarded, value);
        });
    }

    explicit TrackedValueListener(std::function<void(double value)> apply)
        : m_apply(std::move(apply))
    {
    }
    void onValueTracker(ValueTracker&, double value) override { m_apply(value); }

private:
    std::function<void(double value)> m_apply;
};
