// Brisko, the main program.
#include <QApplication>
#include <QTextStream>

#include "Platform/Foundation/Bundle.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto bundle = Platform::Bundle::mainBundle();
    QTextStream(stdout) << bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString() << ' '
                        << bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")).toString()
                        << " (" << bundle->bundleIdentifier() << "): the windows are not built yet.\n";
    return 0;
}
