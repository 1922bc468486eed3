/*
 * Shows one slide of a fixed list inside a MultitabOverlayView. The index of the current page is
 * kept by the dots control alone; when the view reports a change, showSelectedSlide() reads it
 * again and swaps the slides. Closing and finishing both remove the whole overlay and leave the
 * index untouched.
 */
#include "Views/Dialogs/MultitabOverlayVC.h"

MultitabOverlayVC::MultitabOverlayVC(QList<std::shared_ptr<OverlayVC>> subControllers)
    : m_subControllers(std::move(subControllers))
{
    Q_ASSERT(!m_subControllers.isEmpty());
    for (const auto& slide : m_subControllers) {
        if (OverlayView* slideView = slide->view())
            slideView->setShouldKeyEventsBeHandled(false);
    }
}

OverlayView* MultitabOverlayVC::viewFactoryMethod()
{
    auto* view = new MultitabOverlayView();
    view->setDelegate(this);
    DotsSwitcherControl* dots = view->dotsSwitcher();
    // The count comes first, because the dots are laid out for it.
    dots->setSubItemsCount(int(m_subControllers.size()));
    dots->layoutDots();
    dots->update();
    return view;
}

MultitabOverlayView* MultitabOverlayVC::multitabView()
{
    return qobject_cast<MultitabOverlayView*>(view());
}

OverlayVC* MultitabOverlayVC::selectedSlide()
{
    MultitabOverlayView* multitab = multitabView();
    if (!multitab)
        return nullptr;
    const int index = multitab->dotsSwitcher()->selectedIndex();
    // An index outside the list gives null, and showSelectedSlide() then shows the dots without a
    // slide.
    return index >= 0 && index < m_subControllers.size() ? m_subControllers.at(index).get() : nullptr;
}

void MultitabOverlayVC::showOverlayOnView(QWidget* target)
{
    OverlayVC::showOverlayOnView(target);
    showSelectedSlide();
}

void MultitabOverlayVC::showSelectedSlide()
{
    MultitabOverlayView* multitab = multitabView();
    if (!multitab)
        return;
    // Every slide is taken off, since nothing here records which one was showing.
    for (const auto& slide : m_subControllers)
        slide->removeOverlayViewFromSuperview();
    if (OverlayVC* slide = selectedSlide())
        slide->showOverlayOnView(multitab, false);
    // Must come last: the slide just added would otherwise lie over the dots.
    multitab->attachDotsSwitcher();
}

void MultitabOverlayVC::multitabOverlayViewDidPressClose(MultitabOverlayView*)
{
    removeOverlayViewFromSuperview();
}

void MultitabOverlayVC::multitabOverlayViewDidChangeSelectedIndex(MultitabOverlayView*)
{
    showSelectedSlide();
}

void MultitabOverlayVC::multitabOverlayViewDidFinish(MultitabOverlayView*)
{
    removeOverlayViewFromSuperview();
}
