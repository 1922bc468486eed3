#pragma once

#include <QString>
#include <QUrl>

// Fixed texts of the product shared by both programs.
class Consts {
public:
    static Consts& GetInstance();

    QString getMainAppName() const;
    // The help page about checking removed applications, opened from the
    // helper's panel.
    QUrl getCustomNotificationHelpURL() const;
};
