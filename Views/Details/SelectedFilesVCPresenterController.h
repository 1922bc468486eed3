#pragma once

#include <functional>

class ApplicationsVC;

// How the review-before-removal screen is shown and hidden by its host:
// the main window's presenter, or the window of a removal requested from
// the helper's panel.
class SelectedFilesVCPresenterController {
public:
    virtual ~SelectedFilesVCPresenterController() = default;
    // Hides the screen and calls the completion when it is gone.
    virtual void processCloseActionWithCompletion(std::function<void()> completion) = 0;
    // The applications screen that hosts the review; none for a window of
    // its own.
    virtual ApplicationsVC* controller() const = 0;
    // False while a slide runs.
    virtual bool isReadyToWork() const = 0;
    // A try of the screen has ended, no further try follows and no close
    // waits for it: the host may put a fresh review in place of the screen.
    virtual void onReviewTryEnded() { }
    // Before each try, none running: true when the host's request changed
    // under the screen and a fresh review of it stands in the screen's
    // place; the screen then removes nothing.
    virtual bool replaceReviewBeforeTry() { return false; }
};
