/*
 * Connects the shared updater to the program's settings and turns the outcome of a check into a
 * modal alert. install() passes the feed address, the key, the running version and a callback to
 * the updater; the callback leads to present(), which gets its alert from alertFor(), runs it and
 * may open the download page. No state is kept here between calls.
 */
#include "Views/Dialogs/SoftwareUpdatePresenter.h"

#include "Model/KnowledgeBase/KnowledgeBaseSignature.h"
#include "Network/PromoManager.h"
#include "Network/PromoSettings.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Ed25519Signature.h"
#include "Platform/UI/Alert.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Texts/SoftwareUpdateLocalizable.h"

#include <QPlainTextEdit>

namespace {

using Updater = Platform::SoftwareUpdater;

// Version "2.1" with build "345" gives "2.1 (345)", and without a build just "2.1". Both values go
// into one arg() call, so a percent sign followed by a digit in the version is not taken for a
// placeholder.
QString versionWithBuild(const QString& version, const QString& build)
{
    return build.isEmpty() ? version : QStringLiteral("%1 (%2)").arg(version, build);
}

// The notes as plain text, scrolled within a fixed box.
QPlainTextEdit* notesView(const QString& notes)
{
    // Made without a parent, so whoever runs the alert has to delete it; present() does.
    auto* view = new QPlainTextEdit;
    view->setObjectName(QStringLiteral("SoftwareUpdateNotes"));
    view->setReadOnly(true);
    view->setPlainText(notes);
    view->setFont(FontsFactory::fontWithName(FontName::helveticaNeue, 12.0));
    view->setFixedSize(380, 150);
    return view;
}

} // namespace

// Everything the updater needs is set before resetUpdateCycle(), so that the new cycle begins with
// the full configuration.
void SoftwareUpdatePresenter::install()
{
    Updater& updater = Updater::shared();
    // A host set to nothing (the demo Mac, the tests) is never asked.
    updater.setFeedURL(
        PromoSettings::isHostSetToNothing() ? QUrl() : QUrl(PromoSettings::host() + kFeedPath, QUrl::StrictMode));
    updater.setPublicKey(publicKey());
    updater.setCurrentVersion(PromoManager::getAppVersion(), PromoManager::getAppBuildVersion());
    updater.setPresenter([](Updater::Outcome outcome, const Updater::Feed& feed, bool) { present(outcome, feed); });
    updater.setAutomaticallyChecksForUpdates(true);
    updater.resetUpdateCycle();
}

QByteArray SoftwareUpdatePresenter::publicKey()
{
    // The built-in key stands in only for an absent setting. A stored value of another type than
    // string gives an empty key and does not fall back to the built-in one.
    const QVariant stored = Platform::UserDefaults::standardUserDefaults().objectForKey(kPublicKeyKey);
    if (stored.isValid() && stored.typeId() != QMetaType::QString)
        return {};
    return Platform::Ed25519Signature::decodeBase64(
        stored.isValid() ? stored.toString() : KnowledgeBaseSignature::kDefaultUpdatePublicKey,
        Platform::Ed25519Signature::kPublicKeyLength);
}

std::shared_ptr<Platform::Alert> SoftwareUpdatePresenter::alertFor(Updater::Outcome outcome, const Updater::Feed& feed)
{
    using Texts = SoftwareUpdateLocalizable;
    const QString name = PromoManager::getAppName();
    const QString version = versionWithBuild(PromoManager::getAppVersion(), PromoManager::getAppBuildVersion());
    // CantCheck leaves the switch for the return at the end, which also serves as the answer for a
    // value that matches no case.
    switch (outcome) {
    case Updater::Outcome::NewerVersion: {
        auto alert = ColoredAlert::ColoredAlertWithMessageText(Texts::newerVersionTitle(name),
            Texts::downloadButtonTitle(), Texts::laterButtonTitle(),
            Texts::newerVersionMessage(name, versionWithBuild(feed.version, feed.build), version));
        alert->alertStyle = Platform::Alert::Style::Informational;
        alert->accessoryView = notesView(feed.notes);
        return alert;
    }
    case Updater::Outcome::UpToDate:
        return ColoredAlert::ColoredAlertWithMessageText(
            Texts::upToDateTitle(), Texts::okButtonTitle(), Texts::upToDateMessage(name, version));
    case Updater::Outcome::NoAddress:
        return ColoredAlert::ColoredAlertWithMessageText(
            Texts::cantCheckTitle(), Texts::okButtonTitle(), Texts::noAddressMessage(name));
    case Updater::Outcome::CantCheck:
        break;
    }
    return ColoredAlert::ColoredAlertWithMessageText(
        Texts::cantCheckTitle(), Texts::okButtonTitle(), Texts::cantCheckMessage());
}

void SoftwareUpdatePresenter::present(Updater::Outcome outcome, const Updater::Feed& feed)
{
    const auto alert = alertFor(outcome, feed);
    // Blocks until the user answers; the notes view must live until then, so it is deleted only
    // afterwards. For outcomes without notes the pointer is null and the delete does nothing.
    const long response = alert->runModal();
    // The alert does not own its accessory.
    delete alert->accessoryView.data();
    // The outcome is tested along with the button, because only a newer version has a page to
    // open.
    if (outcome == Updater::Outcome::NewerVersion && response == Platform::Alert::DefaultReturn)
        Platform::URLOpener::shared()->openURL(feed.downloadPage);
}
