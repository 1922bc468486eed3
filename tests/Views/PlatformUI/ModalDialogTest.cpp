#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/SavePanel.h"
#include "Views/Support/RunnerScope.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>

#include <functional>

namespace ModalDialogTestFile {

namespace {

// A window of its own made the active one, as a popover is while the user
// works in it.
QPointer<QWidget> activeWindow()
{
    QPointer<QWidget> window = new QWidget;
    window->resize(300, 200);
    window->show();
    window->activateWindow();
    if (!Platform::RunLoop::runUntil([&] { return QApplication::activeWindow() == window; }, 30.0))
        ADD_FAILURE() << "the window never became the active one";
    return window;
}

} // namespace

// The dialog stands over the active window; when that window is let go of
// while the dialog runs, it takes the dialog with it: the dialog answers as
// dismissed, and nothing is deleted twice.
TEST(ModalDialog, ADialogWhoseWindowGoesWhileItRunsAnswersAsDismissed)
{
    const struct {
        const char* what;
        std::function<long()> run;
        long dismissed;
    } cases[] = {
        { "alert",
            [] {
                Platform::Alert alert;
                alert.messageText = QStringLiteral("Remove them?");
                alert.addButtonWithTitle(QStringLiteral("Remove"));
                alert.addButtonWithTitle(QStringLiteral("Cancel"));
                return alert.runModal();
            },
            Platform::Alert::ModalResponseAbort },
        { "save panel",
            [] {
                Platform::SavePanel panel;
                panel.nameFieldStringValue = QStringLiteral("report.txt");
                const long response = Platform::ModalRunner::shared()->runPanel(panel);
                EXPECT_TRUE(panel.chosenPaths.isEmpty());
                return response;
            },
            Platform::ModalRunner::ModalResponseCancel },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ViewsTestSupport::RunnerScope scope;
        QPointer<QWidget> window = activeWindow();
        ASSERT_TRUE(window);
        bool showed = false;
        QPointer<QWidget> shown;
        Platform::WidgetModalRunner::setAboutToShowHandlerForTesting([&](QWidget& dialog) {
            showed = true;
            shown = &dialog;
            QTimer::singleShot(0, window, [window] { window->deleteLater(); });
        });
        EXPECT_EQ(c.run(), c.dismissed);
        EXPECT_TRUE(showed);
        EXPECT_FALSE(window);
        EXPECT_FALSE(shown) << "the dialog went with its window";
    }
}

} // namespace ModalDialogTestFile
