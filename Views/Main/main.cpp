// Brisko, the main program.
#include <QApplication>
#include <QStringList>

#include "Platform/UI/Widgets/WidgetModalRunner.h"
#include "Views/Main/AppDelegate.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Closing the last window does not end the program; its red button and
    // the Quit command do.
    QApplication::setQuitOnLastWindowClosed(false);
    // Alerts, sheets and panels as real windows.
    Platform::WidgetModalRunner::install();
    AppDelegate delegate;
    // The files the program was started with, before the launch reads
    // whether a main window is wanted.
    const QStringList paths = QApplication::arguments().mid(1);
    if (!paths.isEmpty())
        delegate.processOpenPaths(paths);
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}
