/*
 * Checks a layout that stacks views of given heights along one edge of a container and gives the
 * remaining space to another view. Frames are set while stacking, and applying then makes the
 * stacked views the container's only direct children.
 */
#include <gtest/gtest.h>

#include "Views/Controls/ViewFillLayout.h"

namespace ViewFillLayoutTestFile {

TEST(ViewFillLayout, StacksFromTheBottomAndFillsTheRest)
{
    QWidget container;
    container.resize(300, 500);
    auto* hint = new QWidget;
    auto* state = new QWidget;
    ViewFillLayout layout(&container);
    layout.stackView(hint, 102);
    layout.fillRemainingSpaceWithView(state);
    layout.applyToContainer();
    // The hint sits at the bottom, 102 high; the state view fills the rest.
    EXPECT_EQ(hint->geometry(), QRect(0, 398, 300, 102));
    EXPECT_EQ(state->geometry(), QRect(0, 0, 300, 398));
    // The free rectangle counts y from the bottom, so its 102 is the hint's height, while the same
    // area has y 0 as widget geometry.
    EXPECT_EQ(layout.freeViewRect(), QRectF(0, 102, 300, 398));
    EXPECT_EQ(hint->parentWidget(), &container);

    // Flipped containers stack from the top.
    QWidget flippedContainer;
    flippedContainer.resize(300, 500);
    auto* top = new QWidget;
    ViewFillLayout flipped(&flippedContainer, true);
    flipped.stackView(top, 102);
    flipped.applyToContainer();
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 102));
}

TEST(ViewFillLayout, StackingTwiceAndApplyingKeepsOneEntryAndRemovesTheRest)
{
    QWidget container;
    container.resize(200, 300);
    auto* kept = new QWidget(&container);
    // Applying detaches this view without deleting it, so the test has to own it.
    std::unique_ptr<QWidget> old(new QWidget(&container));
    ViewFillLayout layout(&container);
    layout.stackView(kept, 50);
    // The second call replaces the entry, yet the first 50 points stay used: 300 - 50 - 20 leaves
    // 230.
    layout.stackView(kept, 20);
    EXPECT_EQ(layout.nextSubViews().size(), 1);
    EXPECT_EQ(layout.freeViewRect().height(), 230);
    EXPECT_EQ(kept->geometry(), QRect(0, 230, 200, 20));
    layout.applyToContainer();
    EXPECT_EQ(container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*> { kept });
    EXPECT_EQ(old->parentWidget(), nullptr);

    ViewFillLayout empty(&container);
    empty.applyToContainer();
    EXPECT_TRUE(container.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    // Applying the empty layout took this view's parent away, so nothing else deletes it.
    delete kept;
}

} // namespace ViewFillLayoutTestFile
