// Brisko Helper, the Trash watcher started as a login item.
#include <QApplication>
#include <QTextStream>
#include <QTimer>

#include "Helper/UI/AppDelegate.h"
#include "Helper/UI/RichNotificationWC.h"
#include "Helper/UI/RichNotificationWindow.h"
#include "Platform/Dispatch/ProcessExit.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/OpenFilesService.h"

namespace {

// Tests of both programs together answer the panel as they answer the
// password prompt: through the environment, with the object name of the
// button to press once the panel has shown.
void answerPanelFromEnvironment(Helper::AppDelegate& delegate)
{
    const QString answer = qEnvironmentVariable("BRISKO_TEST_HELPER_PANEL_ANSWER");
    if (answer.isEmpty())
        return;
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [&delegate, answer, poll] {
        Helper::RichNotificationWC* panel = delegate.richNotificationWC();
        if (!panel || !panel->isActive() || !panel->window() || !panel->window()->isVisible())
            return;
        if (auto* button = panel->window()->findChild<Platform::Button*>(answer)) {
            QTextStream(stdout) << "panel: " << panel->descriptionMarkup() << "\n";
            QTextStream(stdout).flush();
            button->click();
        }
    });
    poll->start(500);
}

int runHelper(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    auto delegate = std::make_shared<Helper::AppDelegate>();
    // Files opened with the running helper arrive over its socket, those it
    // was launched with as arguments.
    const auto handle = [delegate](const QStringList& paths) { delegate->processOpenFiles(paths); };
    const bool listening = Platform::OpenFilesService::startListening(handle);
    delegate->applicationDidFinishLaunching();
    answerPanelFromEnvironment(*delegate);
    const auto bundle = Platform::Bundle::mainBundle();
    QTextStream(stdout) << bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString() << " ("
                        << bundle->bundleIdentifier() << ") started" << (listening ? "" : ", not receiving files")
                        << ".\n";
    QTextStream(stdout).flush();
    handle(app.arguments().mid(1));
    const int status = app.exec();
    delegate->applicationWillTerminate();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    Platform::exitProcess(runHelper(argc, argv));
}
