// Brisko Helper, the Trash watcher started as a login item.
#include <QApplication>
#include <QTextStream>

#include "Helper/FileMessageHandler.h"
#include "Platform/Dispatch/ProcessExit.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Workspace/OpenFilesService.h"

namespace {

int runHelper(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // Files opened with the running helper arrive over its socket, those it
    // was launched with as arguments.
    const auto handle = [](const QStringList& paths) { FileMessageHandler::shared().handleOpenedFiles(paths); };
    const bool listening = Platform::OpenFilesService::startListening(handle);
    const auto bundle = Platform::Bundle::mainBundle();
    QTextStream(stdout) << bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString() << " ("
                        << bundle->bundleIdentifier() << ") started" << (listening ? "" : ", not receiving files")
                        << ".\n";
    handle(app.arguments().mid(1));
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    Platform::exitProcess(runHelper(argc, argv));
}
