#pragma once

#include <QString>

#include <functional>

class QWidget;

// What one of the main window's alerts shows. The responses are those of
// the program's alerts: 1 the default button, 0 the alternate, -1 the other.
struct InterimAlert {
    QString messageText;
    QString informativeText;
    QString defaultButton;
    QString alternateButton;
    QString otherButton;
    bool showsSuppressionButton = false;
    QString suppressionButtonTitle;
};

struct InterimAlertAnswer {
    int response = 1;
    bool suppressionButtonChecked = false;
};

// Runs an alert as a sheet of a window (a window-modal message box placed
// below the window's top edge) and hands the answer to the completion.
// It stands in until the program's coloured alerts and their runner are
// available to the main window.
class InterimAlertSheet {
public:
    using Completion = std::function<void(const InterimAlertAnswer&)>;
    // Tests answer every sheet here instead of a person; none restores the
    // real sheets.
    using Answerer = std::function<InterimAlertAnswer(const InterimAlert&)>;

    static void runSheet(QWidget* window, const InterimAlert& alert, Completion completion);
    static void setAnswerer(Answerer answerer);
};
