// Brisko, the main program.
#include <QApplication>
#include <QStringList>

#include "Platform/Dispatch/ProcessExit.h"
#include "Platform/UI/Widgets/WidgetModalRunner.h"
#include "Platform/Workspace/OpenFilesService.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/MainMenuDelegate.h"

namespace {

int runBrisko(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList paths = QApplication::arguments().mid(1);
    // A program already running takes the files, and this start ends.
    Platform::OpenFilesService openFiles;
    if (openFiles.handOver(paths))
        return 0;
    // Closing the last window does not end the program; its red button and
    // the Quit command do.
    QApplication::setQuitOnLastWindowClosed(false);
    // Alerts, sheets and panels as real windows.
    Platform::WidgetModalRunner::install();
    AppDelegate delegate;
    // The menu bar, made with the application delegate as the main
    // interface would make it.
    MainMenuDelegate mainMenu(&delegate);
    // Removals asked for by the helper are reviewed in a window of their own.
    delegate.setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
    // The files the program was started with, before the launch reads
    // whether a main window is wanted; later starts hand theirs over.
    if (!paths.isEmpty())
        delegate.processOpenPaths(paths);
    openFiles.listen([&delegate](const QStringList& opened) {
        if (!opened.isEmpty())
            delegate.processOpenPaths(opened);
        delegate.makeMainWindowActive();
    });
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is gone when this returns; background work may
    // still run, so the statics stay.
    Platform::exitProcess(runBrisko(argc, argv));
}
