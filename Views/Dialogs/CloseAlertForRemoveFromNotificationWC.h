#pragma once

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace Platform {
class Alert;
} // namespace Platform

// The sheet the window reviewing a removal the helper asked for shows when
// it closes while the main window is not open: whether to scan all
// applications (Yes, response 1) or to end the program (No, response 0),
// with a box not to be asked again, whose state is stored whichever button
// is pressed. Main thread only.
class CloseAlertForRemoveFromNotificationWC
    : public std::enable_shared_from_this<CloseAlertForRemoveFromNotificationWC> {
public:
    static constexpr long kResponseYes = 1;
    static constexpr long kResponseNo = 0;

    // A controller with its sheet made at once.
    static std::shared_ptr<CloseAlertForRemoveFromNotificationWC> create();

    // Begins the sheet on the window; the handler receives the response.
    void showForWindow(QWidget* window, std::function<void(long response)> completionHandler);
    // The two buttons: the box's state is stored, the sheet ends with 1 or 0.
    void onPressedYes();
    void onPressedNo();

    const std::shared_ptr<Platform::Alert>& closeAlert() const { return m_pCloseAlert; }

private:
    CloseAlertForRemoveFromNotificationWC();
    void windowDidLoad();
    void endSheet(long response);

    std::shared_ptr<Platform::Alert> m_pCloseAlert;
    std::function<void(long)> m_completionHandler;
};
