/*
 * Turns keys and the messages of the dots control into calls to the delegate, which swaps the
 * slides or closes the overlay. The dots control spans the whole view and is put back on top by
 * attachDotsSwitcher() after each change of slide.
 */
#include "Views/Dialogs/MultitabOverlayView.h"

#include "Platform/UI/KeyCodes.h"

MultitabOverlayView::MultitabOverlayView(QWidget* parent)
    : OverlayView(parent)
    , m_dotsSwitcher(new DotsSwitcherControl(this))
{
}

void MultitabOverlayView::paintEvent(QPaintEvent*) { }

MultitabOverlayViewDelegate* MultitabOverlayView::multitabDelegate() const
{
    // delegate() has the type of the plain overlay's delegate, so a cast at run time finds out
    // whether the object also takes the multi-page messages. The result is null if it does not, or
    // if no delegate is set.
    return dynamic_cast<MultitabOverlayViewDelegate*>(delegate());
}

void MultitabOverlayView::resizeEvent(QResizeEvent* event)
{
    OverlayView::resizeEvent(event);
    m_dotsSwitcher->setGeometry(rect());
}

void MultitabOverlayView::attachDotsSwitcher()
{
    // Leaving and rejoining the parent makes the dots its last child, above the slide. setParent()
    // hides a widget, hence the show() below.
    m_dotsSwitcher->setParent(nullptr);
    m_dotsSwitcher->setParent(this);
    m_dotsSwitcher->setGeometry(rect());
    m_dotsSwitcher->setDelegate(this);
    m_dotsSwitcher->show();
    m_dotsSwitcher->raise();
    m_dotsSwitcher->update();
}

void MultitabOverlayView::keyPressedWithCharacter(char16_t character)
{
    DotsSwitcherControl& dots = *m_dotsSwitcher;
    switch (character) {
    case 13:
    case 32:
    case Platform::KeyCodes::RightArrowFunctionKey:
        dots.selectNextOrFinish();
        break;
    case Platform::KeyCodes::LeftArrowFunctionKey:
        // On the first page the key is consumed without effect. Otherwise, say from index 2 to 1,
        // the change is reported explicitly so that the slide follows the dots.
        if (dots.selectedIndex() >= 1) {
            dots.setSelectedIndex(dots.selectedIndex() - 1);
            dotsSwitcherDidChangeSelectedIndex(&dots);
        }
        break;
    case 27:
        // Escape uses the plain overlay message, so it also works with a delegate that lacks the
        // multi-page ones.
        if (delegate())
            delegate()->overlayViewMustBeClosed(this);
        break;
    default:
        OverlayView::keyPressedWithCharacter(character);
        break;
    }
}

void MultitabOverlayView::dotsSwitcherDidPressClose(DotsSwitcherControl*)
{
    if (auto* multitab = multitabDelegate())
        multitab->multitabOverlayViewDidPressClose(this);
}

void MultitabOverlayView::dotsSwitcherDidChangeSelectedIndex(DotsSwitcherControl*)
{
    if (auto* multitab = multitabDelegate())
        multitab->multitabOverlayViewDidChangeSelectedIndex(this);
}

void MultitabOverlayView::dotsSwitcherDidRequestNextAfterLast(DotsSwitcherControl*)
{
    if (auto* multitab = multitabDelegate())
        multitab->multitabOverlayViewDidFinish(this);
}
