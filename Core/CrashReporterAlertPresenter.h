#pragma once

#include <QString>
#include <QStringList>

// What the crash alert shows.
struct CrashReporterAlert {
    QString messageText;
    QString informativeText;
    QStringList buttonTitles; // "Relaunch", "Report Us...", "Ignore"
    bool showsSuppressionButton = false;
    QString suppressionButtonTitle;
};

// What the user answered.
struct CrashReporterAlertAnswer {
    enum Button { Relaunch = 0, ReportUs = 1, Ignore = 2 };
    int button = Ignore;
    bool suppressionButtonChecked = false;
};

// Shows the crash alert modally. The crash reporter lives below the views,
// so the views register a presenter of their own (before the reporter
// starts); this default one shows nothing and answers "Ignore".
class CrashReporterAlertPresenter {
public:
    virtual ~CrashReporterAlertPresenter() = default;
    virtual CrashReporterAlertAnswer runCrashAlert(const CrashReporterAlert& alert)
    {
        (void)alert;
        return {};
    }
};
