/*
 * Sets up the process for the fuzz targets and puts their input on disk, where the code under test
 * reads it by path. prepare() comes first; then a target either replaces one file or has a whole
 * bundle built around an icon, which goes through replaceFile() too. A failed write ends in
 * fail(), so no target runs on a missing input.
 */
#include "FuzzSupport.h"

#include "Platform/Foundation/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace FuzzSupport {

bool prepare()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    (void)application;
    // Replaces Qt's own handler: every message below fatal is dropped, and a fatal one still
    // aborts.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
            std::abort();
        }
    });
    return true;
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

void replaceFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        fail("the fuzz input could not be written", __FILE__, __LINE__);
}

QString bundleWithIconFile(const QString& name, const QString& bundleExtension, const QByteArray& content,
    const std::function<QVariantMap(const QString& iconFile)>& info)
{
    static const char* const extensions[] = { "icns", "ico", "png", "tiff", "svg", "gif", "bmp", "tga", "" };
    // 12 bytes without the "icns" start give 12 % 9 = 3, "tiff"; 8 bytes give the empty entry, a
    // name with no dot.
    const QString extension = content.startsWith("icns")
        ? QStringLiteral("icns")
        : QString::fromLatin1(extensions[size_t(content.size()) % std::size(extensions)]);
    const QString iconFile = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    const QString bundle = QDir::tempPath() + QStringLiteral("/fuzz/%1-%2.%3").arg(name, extension, bundleExtension);
    const QString infoPath = bundle + QStringLiteral("/Contents/Info.plist");
    // The path holds both name and extension, which alone decide iconFile, so an Info.plist
    // already there still names the right icon. It also outlasts the run: a changed `info` shows
    // only once the old bundle is deleted.
    if (!QFileInfo::exists(infoPath)) {
        QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
        if (!Platform::PropertyList::writeFile(infoPath, info(iconFile), Platform::PropertyList::Format::Xml))
            fail("the bundle could not be written", __FILE__, __LINE__);
    }
    replaceFile(bundle + QStringLiteral("/Contents/Resources/") + iconFile, content);
    return bundle;
}

void fail(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace FuzzSupport
