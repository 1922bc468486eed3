#pragma once

#include "Core/RememberedSetting.h"

#include <QString>

#include <mutex>
#include <optional>

// The anonymous identifier of this installation that the
// installed-applications report sends as "uid": a random UUID made once and
// kept in the user defaults under "ga:user_id". Nothing else is kept or sent.
class TQGoogleAnalytics : public RememberedSetting {
public:
    static inline const QString kUserIdKey = QStringLiteral("ga:user_id");

    // Created once, from any thread.
    static TQGoogleAnalytics& shared();

    // Read (or made) at the first call, then kept; any thread.
    QString clientID() const;

    // The identifier stored, or a new one stored when there is no text.
    static QString loadOrCreateClientID();

private:
    TQGoogleAnalytics() = default;
    void forgetStoredValue() override;

    mutable std::mutex m_mutex;
    mutable std::optional<QString> m_clientID; // under m_mutex
};
