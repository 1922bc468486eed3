#pragma once

#include "Platform/UI/Alert.h"
#include "Platform/UI/SavePanel.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace Platform {

// Runs every alert, sheet and panel of the program: as a window-modal
// dialog attached to the top of its window (a sheet), or as an
// application-modal one. The widget layer installs the runner that shows
// real windows; without it (or in a test that answers) no window is shown.
//
// Tests answer without a person: an answerer sees each alert or panel as it
// is about to run and may answer it (a chosen button, the suppression box's
// state, the chosen paths); what it leaves unanswered is shown for real.
class ModalRunner {
public:
    // What a panel or a sheet of a window answers.
    static constexpr long ModalResponseOK = 1;
    static constexpr long ModalResponseCancel = 0;

    // A test's answer to an alert: the button by position or title.
    struct AlertAnswer {
        qsizetype buttonIndex = -1;
        QString buttonTitle;
        std::optional<bool> suppressionButtonChecked;

        static AlertAnswer clickingButtonAt(qsizetype index, std::optional<bool> suppression = {})
        {
            return { index, {}, suppression };
        }
        static AlertAnswer clicking(const QString& title, std::optional<bool> suppression = {})
        {
            return { -1, title, suppression };
        }
    };
    using AlertAnswerer = std::function<std::optional<AlertAnswer>(const Alert& alert)>;

    // A test's answer to a panel: the chosen paths, or a cancel.
    struct PanelAnswer {
        bool confirmed = false;
        QStringList paths;
        static PanelAnswer choosing(QStringList chosen) { return { true, std::move(chosen) }; }
        static PanelAnswer cancelling() { return { false, {} }; }
    };
    using PanelAnswerer = std::function<std::optional<PanelAnswer>(const SavePanel& panel)>;

    virtual ~ModalRunner() = default;

    static std::shared_ptr<ModalRunner> shared();
    // None restores the runner that shows no windows.
    static void setShared(std::shared_ptr<ModalRunner> runner);

    // Runs the alert until a button is chosen; answers the button's tag.
    virtual long runModal(Alert& alert);
    // Shows the alert as a sheet of the window and returns at once; the
    // completion runs on the main queue with the button's tag when the sheet
    // ends. Without a window it runs as runModal would, still completing
    // later.
    virtual void beginSheet(Alert& alert, QObject* window, std::function<void(long response)> completion);

    // Runs a save or open panel; ModalResponseOK with the panel's chosen
    // paths filled in, or ModalResponseCancel.
    virtual long runPanel(SavePanel& panel);
    virtual void beginPanelSheet(SavePanel& panel, QObject* window, std::function<void(long response)> completion);

    // Any window of the program shown as a sheet of another; ends with
    // endSheet (from the sheet's own buttons, or a test).
    virtual void beginSheetWindow(QObject* sheet, QObject* window, std::function<void(long response)> completion);
    virtual void endSheet(QObject* sheet, long returnCode);
    // The sheet the window shows now, if any.
    virtual QObject* attachedSheet(QObject* window) const;
    bool isShowingSheet(QObject* window) const { return attachedSheet(window) != nullptr; }

    static void setAlertAnswererForTesting(AlertAnswerer answerer);
    static void setPanelAnswererForTesting(PanelAnswerer answerer);

protected:
    // The test's answer applied to the alert (its suppression state set);
    // the response it gives, or none when no test answers.
    static std::optional<long> answeredByTest(Alert& alert);
    static std::optional<long> answeredByTest(SavePanel& panel);
    // What an alert answers when nobody can: its way out (the button with
    // Escape, else the last one), never a confirmation.
    static long cautiousResponse(const Alert& alert);

    // What nobody but a test can answer: the test's answer, else the
    // cautious one (alerts) or a cancel (panels).
    static long headlessResponse(Alert& alert);
    static long headlessResponse(SavePanel& panel);
    // Ends a sheet that no window shows with the response, on a later turn
    // of the main loop (never inside the call that began it); until then
    // the window counts as showing a sheet.
    void finishLater(QObject* window, long response, std::function<void(long)> completion);

    // Book-keeping of the sheets shown: a window shows at most one; the
    // completion waits for the sheet's end.
    void attachSheet(QObject* sheet, QObject* window, std::function<void(long)> completion);
    // Detaches the sheet and answers its completion (nothing when it was
    // not attached); true when it was.
    bool finishSheet(QObject* sheet, long response);
    QObject* windowOfSheet(QObject* sheet) const;

private:
    struct AttachedSheet {
        QPointer<QObject> sheet;
        QPointer<QObject> window;
        std::function<void(long)> completion;
    };
    QList<AttachedSheet> m_sheets;
};

} // namespace Platform
