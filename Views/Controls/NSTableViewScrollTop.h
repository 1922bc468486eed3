#pragma once

#include <QtGlobal>

namespace Platform {
class OutlineView;
}

// Scrolling a row to the top of a table or outline, below a floating group
// row when one stands above it.
class NSTableViewScrollTop {
public:
    static void scrollToMakeRowVisibleAtTop(Platform::OutlineView& table, qsizetype row);
};
