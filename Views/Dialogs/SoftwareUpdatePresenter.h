#pragma once

#include "Platform/Updates/SoftwareUpdater.h"

#include <QString>

#include <memory>

namespace Platform {
class Alert;
}

// Sets the program's updater up from the settings (the maker's web site
// and the key its feed is signed with) and shows what a check found: a
// newer version with its notes and a button to its download page, that the
// program is up to date, or that it cannot check.
class SoftwareUpdatePresenter {
public:
    static inline const QString kFeedPath = QStringLiteral("/promo/mac-brisko/update.json");
    // The public half of the key the feed is signed with, raw 32 bytes in
    // base64; the maker's own key (the one of the knowledge base's updates)
    // while the setting is absent.
    static inline const QString kPublicKeyKey = QStringLiteral("SoftwareUpdate:PublicKey");

    // Configures the shared updater, switches its automatic checks on and
    // resets its cycle.
    static void install();
    // The key to verify with; empty (trusting nothing) when the setting
    // holds no key.
    static QByteArray publicKey();
    // The alert for an outcome (the newer version's notes below its texts).
    static std::shared_ptr<Platform::Alert> alertFor(
        Platform::SoftwareUpdater::Outcome outcome, const Platform::SoftwareUpdater::Feed& feed);
    static void present(Platform::SoftwareUpdater::Outcome outcome, const Platform::SoftwareUpdater::Feed& feed);
};
