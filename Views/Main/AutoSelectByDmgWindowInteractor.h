#pragma once

#include "Model/Leftovers/AutoSelectByDmgInterfaceInteractor.h"

// The main window's side of the disk-image selection: through the shared
// application delegate's main window, its applications screen and that
// screen's list. Without one of them nothing is shown.
class AutoSelectByDmgWindowInteractor : public AutoSelectByDmgInterfaceInteractor {
public:
    // Registers it as the interactor of every selection stage.
    static void install();

    void showScreen(unsigned screenState, std::function<void(bool shown)> completion) override;
    void selectApp(const std::shared_ptr<AppsListEntry>& item) override;
    void selectExtension(const std::shared_ptr<GenericExtItem>& item) override;
};
