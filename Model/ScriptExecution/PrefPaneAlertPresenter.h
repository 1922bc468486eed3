#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// One of the two alerts around the opening of a preference pane.
struct PrefPaneAlert {
    QString messageText;
    QString informativeText;
    QStringList buttonTitles; // the first is the default button
    QString suppressionButtonTitle; // empty: no suppression box
    bool secondButtonIsEscape = false;
};

// Shows those alerts as sheets on a window. The script layer lies below the
// views, so the views register a presenter; the default one shows nothing
// and answers the second button, as if the user had declined.
class PrefPaneAlertPresenter {
public:
    static constexpr int FirstButtonResponse = 1000;
    static constexpr int SecondButtonResponse = 1001;

    virtual ~PrefPaneAlertPresenter() = default;
    virtual void runSheet(const PrefPaneAlert& alert, QObject* window,
        std::function<void(int response, bool suppressionChecked)> completion)
    {
        (void)alert;
        (void)window;
        if (completion)
            completion(SecondButtonResponse, false);
    }

    // "Read more" of the error alert: the maker's page on allowing the
    // program to control another application (the promotion manager's).
    virtual void openGrantAccessHelp() { }

    static std::shared_ptr<PrefPaneAlertPresenter> shared();
    static void setShared(std::shared_ptr<PrefPaneAlertPresenter> presenter);
};
