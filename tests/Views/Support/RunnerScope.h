#pragma once

#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/WidgetModalRunner.h"
#include "TestSupport.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace ViewsTestSupport {

// Makes the window-showing runner the shared one for a test, and forgets
// every test answer and handler afterwards, once the answers the runner
// left to the main queue have reached it.
class RunnerScope {
public:
    RunnerScope() { runner = Platform::WidgetModalRunner::install(); }
    ~RunnerScope()
    {
        TestSupport::drainMainQueue(30.0);
        Platform::WidgetModalRunner::setAboutToShowHandlerForTesting({});
        Platform::ModalRunner::setAlertAnswererForTesting({});
        Platform::ModalRunner::setPanelAnswererForTesting({});
        Platform::ModalRunner::setShared(nullptr);
    }
    RunnerScope(const RunnerScope&) = delete;
    RunnerScope& operator=(const RunnerScope&) = delete;

    // Runs `act` on the shown dialog once it is on screen (its event loop
    // runs), as a person would act on it.
    template <class Dialog, class Act> void whenShown(Act act)
    {
        Platform::WidgetModalRunner::setAboutToShowHandlerForTesting([act](QWidget& shown) {
            auto* dialog = qobject_cast<Dialog*>(&shown);
            if (!dialog)
                return;
            QTimer::singleShot(0, dialog, [dialog, act] { act(*dialog); });
        });
    }

    std::shared_ptr<Platform::WidgetModalRunner> runner;
};

// Answers every alert with its first button, keeping its message and its
// informative text in `told`, which outlives the answers.
inline void tellAlertsInto(QStringList& told)
{
    Platform::ModalRunner::setAlertAnswererForTesting(
        [&told](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
            told << alert.messageText << alert.informativeText;
            return Platform::ModalRunner::AlertAnswer::clickingButtonAt(0);
        });
}

} // namespace ViewsTestSupport
