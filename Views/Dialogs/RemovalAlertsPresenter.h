#pragma once

#include <memory>

class AppDelegate;

namespace Platform {
class Alert;
} // namespace Platform

// Shows what a removal asks of the person and the model cannot show: the
// Finder route's confirmation sheet before failed files are retried (the
// application delegate's) and the alert about "/etc/sudoers" whose
// permissions keep administrator rights from working. install() registers
// them with the removal; the application does so when it starts. (The
// scripts folder's access panel is the removal's own.)
class RemovalAlertsPresenter {
public:
    static void install(AppDelegate* delegate);

    // The sudoers alert: "Read More" (the guide), "Contact Us…", "OK".
    static std::shared_ptr<Platform::Alert> sudoersAlert();
};
