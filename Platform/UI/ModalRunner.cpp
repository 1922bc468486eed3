/*
 * Answers alerts and panels without showing a window, and keeps the list of sheets attached to
 * windows. A test's answerer is asked first; without an answer from it an alert takes its way out
 * and a panel is cancelled. The begin calls for alerts and panels work out the response at once,
 * attach a marker as the sheet, and let a block on the main queue detach it and run the
 * completion. A sheet begun with beginSheetWindow stays attached until endSheet names it. The
 * installed runner and the answerers are shared by the whole program, while the list of sheets
 * belongs to one runner.
 */
#include "Platform/UI/ModalRunner.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <QDebug>

#include <mutex>

namespace Platform {

namespace {

// Guards the installed runner and both answerers, which the functions below hold as statics. It is
// not recursive, so code that may come back to this class must not be called while it is held.
std::mutex g_lock;

std::shared_ptr<ModalRunner>& installed()
{
    static std::shared_ptr<ModalRunner> runner = std::make_shared<ModalRunner>();
    return runner;
}

ModalRunner::AlertAnswerer& alertAnswerer()
{
    static ModalRunner::AlertAnswerer answerer;
    return answerer;
}

ModalRunner::PanelAnswerer& panelAnswerer()
{
    static ModalRunner::PanelAnswerer answerer;
    return answerer;
}

// A stand-in for a sheet that no window shows (a test answered it).
class AnsweredSheet : public QObject { };

} // namespace

std::shared_ptr<ModalRunner> ModalRunner::shared()
{
    std::lock_guard lock(g_lock);
    return installed();
}

void ModalRunner::setShared(std::shared_ptr<ModalRunner> runner)
{
    std::lock_guard lock(g_lock);
    installed() = runner ? std::move(runner) : std::make_shared<ModalRunner>();
}

void ModalRunner::setAlertAnswererForTesting(AlertAnswerer answerer)
{
    std::lock_guard lock(g_lock);
    alertAnswerer() = std::move(answerer);
}

void ModalRunner::setPanelAnswererForTesting(PanelAnswerer answerer)
{
    std::lock_guard lock(g_lock);
    panelAnswerer() = std::move(answerer);
}

std::optional<long> ModalRunner::answeredByTest(Alert& alert)
{
    AlertAnswerer answerer;
    {
        // The answerer is copied under the lock and called outside it, so it may itself call
        // shared() or install another answerer without a deadlock.
        std::lock_guard lock(g_lock);
        answerer = alertAnswerer();
    }
    if (!answerer)
        return std::nullopt;
    const std::optional<AlertAnswer> answer = answerer(alert);
    if (!answer)
        return std::nullopt;
    if (answer->suppressionButtonChecked && alert.showsSuppressionButton)
        alert.suppressionButtonChecked = *answer->suppressionButtonChecked;
    const QList<AlertButton>& buttons = alert.buttons();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // A position of 0 or more decides alone; the title counts only when the position is
        // negative, and the first button with that title wins. With two buttons, position 1 gives
        // the second one's tag, while position 5 matches none and ends in the warning and
        // ModalResponseAbort.
        if (i == answer->buttonIndex || (answer->buttonIndex < 0 && buttons[i].title == answer->buttonTitle))
            return buttons[i].tag;
    }
    qWarning() << "A test answered the alert" << alert.messageText << "with a button it does not have";
    return Alert::ModalResponseAbort;
}

std::optional<long> ModalRunner::answeredByTest(SavePanel& panel)
{
    PanelAnswerer answerer;
    {
        std::lock_guard lock(g_lock);
        answerer = panelAnswerer();
    }
    if (!answerer)
        return std::nullopt;
    const std::optional<PanelAnswer> answer = answerer(panel);
    if (!answer)
        return std::nullopt;
    // A cancel also empties the paths, so none from an earlier run of the same panel are left.
    panel.chosenPaths = answer->confirmed ? answer->paths : QStringList();
    return answer->confirmed ? ModalResponseOK : ModalResponseCancel;
}

long ModalRunner::cautiousResponse(const Alert& alert)
{
    const QList<AlertButton>& buttons = alert.buttons();
    for (const AlertButton& button : buttons) {
        if (button.keyEquivalent == QLatin1String("\x1b"))
            return button.tag;
    }
    // last() needs a list that is not empty, so an alert without buttons gets a fixed response.
    return buttons.isEmpty() ? Alert::FirstButtonReturn : buttons.last().tag;
}

long ModalRunner::headlessResponse(Alert& alert)
{
    if (const auto answered = answeredByTest(alert))
        return *answered;
    qWarning() << "No window can show the alert" << alert.messageText << "; it is answered as cancelled";
    return cautiousResponse(alert);
}

long ModalRunner::headlessResponse(SavePanel& panel)
{
    if (const auto answered = answeredByTest(panel))
        return *answered;
    qWarning() << "No window can show the panel" << panel.message << "; it is answered as cancelled";
    panel.chosenPaths.clear();
    return ModalResponseCancel;
}

void ModalRunner::finishLater(QObject* window, long response, std::function<void(long)> completion)
{
    // The marker gives attachedSheet something to find until the queued block has run, so the
    // window counts as busy just as with a real sheet.
    auto* marker = new AnsweredSheet;
    attachSheet(marker, window, std::move(completion));
    QPointer<AnsweredSheet> pending(marker);
    DispatchQueue::main()->async([this, pending, response] {
        // The marker may have been deleted before the block's turn; then the completion is not
        // run.
        if (!pending)
            return;
        finishSheet(pending, response);
        delete pending.data();
    });
}

long ModalRunner::runModal(Alert& alert)
{
    return headlessResponse(alert);
}

void ModalRunner::beginSheet(Alert& alert, QObject* window, std::function<void(long)> completion)
{
    // The answerer runs inside this call and changes the alert here. Only the completion waits, so
    // the alert is not used by the queued block.
    finishLater(window, headlessResponse(alert), std::move(completion));
}

long ModalRunner::runPanel(SavePanel& panel)
{
    return headlessResponse(panel);
}

void ModalRunner::beginPanelSheet(SavePanel& panel, QObject* window, std::function<void(long)> completion)
{
    finishLater(window, headlessResponse(panel), std::move(completion));
}

void ModalRunner::beginSheetWindow(QObject* sheet, QObject* window, std::function<void(long)> completion)
{
    attachSheet(sheet, window, std::move(completion));
}

void ModalRunner::endSheet(QObject* sheet, long returnCode)
{
    finishSheet(sheet, returnCode);
}

QObject* ModalRunner::attachedSheet(QObject* window) const
{
    for (const AttachedSheet& attached : m_sheets) {
        // An entry whose sheet was destroyed stays in the list until the next attachSheet, so it
        // has to be passed over here.
        if (attached.window == window && attached.sheet)
            return attached.sheet;
    }
    return nullptr;
}

QObject* ModalRunner::windowOfSheet(QObject* sheet) const
{
    for (const AttachedSheet& attached : m_sheets) {
        if (attached.sheet == sheet)
            return attached.window;
    }
    return nullptr;
}

void ModalRunner::attachSheet(QObject* sheet, QObject* window, std::function<void(long)> completion)
{
    // Entries whose objects went away answer nobody any more.
    m_sheets.removeIf([](const AttachedSheet& attached) { return !attached.sheet; });
    m_sheets.append({ sheet, window, std::move(completion) });
}

bool ModalRunner::finishSheet(QObject* sheet, long response)
{
    for (qsizetype i = 0; i < m_sheets.size(); ++i) {
        if (m_sheets[i].sheet != sheet)
            continue;
        // The completion is moved out and the entry removed before the call, because the
        // completion may begin or end another sheet and so change the list. By then this sheet no
        // longer counts as attached, and ending it again finds nothing, so the completion runs at
        // most once.
        std::function<void(long)> completion = std::move(m_sheets[i].completion);
        m_sheets.removeAt(i);
        if (completion)
            completion(response);
        return true;
    }
    return false;
}

} // namespace Platform
