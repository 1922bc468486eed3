#pragma once

#include "Model/ScriptExecution/PrefPaneAlertPresenter.h"

// Shows the alerts around the opening of a preference pane (the warning
// before it, the refusal of control after it) as the program's coloured
// alerts, sheets on the window through the shared modal runner, and opens
// the help page for "Read more". install() registers it, together with the
// opener of panes for the related files (PrefPaneWindowOpener); the
// application does so when it starts.
class PrefPaneAlertSheetPresenter : public PrefPaneAlertPresenter {
public:
    static void install();

    void runSheet(const PrefPaneAlert& alert, QObject* window,
        std::function<void(int response, bool suppressionChecked)> completion) override;
    void openGrantAccessHelp() override;
};
