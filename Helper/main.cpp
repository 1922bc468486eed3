// Brisko Helper, the Trash watcher started as a login item.
#include <QApplication>
#include <QTextStream>

#include "Platform/Foundation/Bundle.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto bundle = Platform::Bundle::mainBundle();
    QTextStream(stdout) << bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString() << " ("
                        << bundle->bundleIdentifier() << "): the Trash watcher is not built yet.\n";
    return 0;
}
