#pragma once

#include "Views/Dialogs/MultitabOverlayView.h"
#include "Views/Dialogs/OverlayVC.h"

#include <QList>

#include <memory>

// An overlay that shows its slides one at a time, with the page dots over
// the slide shown. The slides are fixed at creation; every slide's view is
// made then, with its key handling off, so its keys go up to this overlay's
// view. The page shown stays across closing and showing again.
class MultitabOverlayVC : public OverlayVC, public MultitabOverlayViewDelegate {
    Q_OBJECT
public:
    // At least one slide.
    explicit MultitabOverlayVC(QList<std::shared_ptr<OverlayVC>> subControllers);

    const QList<std::shared_ptr<OverlayVC>>& subControllers() const { return m_subControllers; }
    MultitabOverlayView* multitabView();
    // The slide shown now (the one the dots select).
    OverlayVC* selectedSlide();

    using OverlayVC::showOverlayOnView;
    void showOverlayOnView(QWidget* target) override;
    void showSelectedSlide();

    void multitabOverlayViewDidPressClose(MultitabOverlayView* view) override;
    void multitabOverlayViewDidChangeSelectedIndex(MultitabOverlayView* view) override;
    void multitabOverlayViewDidFinish(MultitabOverlayView* view) override;

protected:
    OverlayView* viewFactoryMethod() override;

private:
    QList<std::shared_ptr<OverlayVC>> m_subControllers;
};
