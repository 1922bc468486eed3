#pragma once

#include <QString>

// The anonymous identifier of this installation that the
// installed-applications report sends as "uid": a random UUID made once and
// kept in the user defaults under "ga:user_id". Nothing else is kept or sent.
class TQGoogleAnalytics {
public:
    static inline const QString kUserIdKey = QStringLiteral("ga:user_id");

    // Created once, from any thread.
    static TQGoogleAnalytics& shared();

    const QString& clientID() const { return m_clientID; }

    // The identifier stored, or a new one stored when there is no text.
    static QString loadOrCreateClientID();

private:
    TQGoogleAnalytics();

    const QString m_clientID;
};
