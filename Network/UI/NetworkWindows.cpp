/*
 * Plugs callbacks into model classes so that they can bring up windows without knowing them, and
 * can swap those callbacks for empty ones.
 */
#include "Network/UI/NetworkWindows.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Model/AppsList/AppsSearch.h"
#include "Network/PromoManager.h"
#include "Network/ServerCommunication.h"
#include "Network/UI/NewsDialogWC.h"
#include "Network/UI/SendAnonymousDataWC.h"
#include "Network/UI/ToolvaneDialogWC.h"

void NetworkWindows::install()
{
    // The controller is looked up when the handler runs, not at registration, so start-up needs no
    // news window yet.
    PromoManager::setNewsAutoShowHandler([] { NewsDialogWC::sharedController()->showAutomatically(); });
    DiskAccessRestoreManager::GetInstance().setAccessToHomeFolderChangedHandler(
        [] { NewsDialogWC::sharedController()->notifyThatAccessToHomeFolderChanged(); });
    AppsSearch::setToolsSuiteWindowOffer([] { ToolvaneDialogWC::pleaseShowWindowIfNeedAutomatically(); });
    ServerCommunication::setConsentDialogPresenter([] { SendAnonymousDataWC::showIfNeeded(); });
}

void NetworkWindows::uninstallForTesting()
{
    // An empty function replaces the handler, undoing install() setter by setter.
    PromoManager::setNewsAutoShowHandler({});
    DiskAccessRestoreManager::GetInstance().setAccessToHomeFolderChangedHandler({});
    AppsSearch::setToolsSuiteWindowOffer({});
    ServerCommunication::setConsentDialogPresenter({});
}
