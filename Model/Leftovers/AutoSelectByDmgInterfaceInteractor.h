#pragma once

#include <functional>
#include <memory>

class AppsListEntry;
class GenericExtItem;

// The one piece of the disk-image selection that touches the main window:
// it switches the applications screen to applications (0), leftovers (1) or
// extensions (2) and selects the row found there. The views register how
// (setFactory); until they do, or without a main window, no screen is shown.
class AutoSelectByDmgInterfaceInteractor {
public:
    using Factory = std::function<std::shared_ptr<AutoSelectByDmgInterfaceInteractor>()>;
    static constexpr unsigned ScreenStateApplications = 0;
    static constexpr unsigned ScreenStateLeftovers = 1;
    static constexpr unsigned ScreenStateExtensions = 2;

    virtual ~AutoSelectByDmgInterfaceInteractor() = default;

    // The completion hears whether the screen is shown, on a later turn of
    // the main queue.
    virtual void showScreen(unsigned screenState, std::function<void(bool shown)> completion) = 0;
    // Selects the item and scrolls it to the top of its list.
    virtual void selectApp(const std::shared_ptr<AppsListEntry>& item) = 0;
    virtual void selectExtension(const std::shared_ptr<GenericExtItem>& item) = 0;

    // A new interactor for a stage.
    static std::shared_ptr<AutoSelectByDmgInterfaceInteractor> create();
    // None puts back the one without a window.
    static void setFactory(Factory factory);
};
