#pragma once

#include <memory>

class ValueTracker;

// The extensions outline of the right-hand pane. What its cells share
// lives here: the program-wide column trackers of the outline.
class AppDepExtensionsVC {
public:
    // The widest size label of the extension cells.
    static const std::shared_ptr<ValueTracker>& sizeLabelMaxWidthTracker();
    // The distance of the extension cells' reveal buttons from the right
    // edge, which the cells of their related files take.
    static const std::shared_ptr<ValueTracker>& openButtonTrailingToCellTracker();
};
