#pragma once

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A bundle of our own in the sandbox whose language folders the tests fill.
namespace TextsTestUtil {

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

class TestBundle {
public:
    // The program keeps the tables it read for as long as it runs, as the
    // Mac does: each test lays its tables out in a bundle of its own.
    explicit TestBundle(
        const QString& path = QStringLiteral("/Applications/Texts ") + TestSupport::currentTestName() + ".app")
        : m_path(path)
    {
        QDir().mkpath(m_path + QStringLiteral("/Contents/Resources"));
        Platform::PropertyList::writeFile(m_path + QStringLiteral("/Contents/Info.plist"),
            QVariantMap { { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.texts") } },
            Platform::PropertyList::Format::Xml);
    }

    const QString& path() const { return m_path; }

    bool addTable(const QString& language, const QString& table, const QByteArray& content) const
    {
        return writeFile(m_path + QStringLiteral("/Contents/Resources/") + language + QStringLiteral(".lproj/") + table
                + QStringLiteral(".strings"),
            content);
    }

    bool addPlurals(const QString& language, const QString& table, const QVariantMap& entries) const
    {
        return writeFile(m_path + QStringLiteral("/Contents/Resources/") + language + QStringLiteral(".lproj/") + table
                + QStringLiteral(".stringsdict"),
            Platform::PropertyList::toData(entries, Platform::PropertyList::Format::Xml));
    }

    // Makes this bundle the running program's main bundle.
    void makeMain() const { Platform::Bundle::setMainBundlePathForTesting(m_path); }

    Platform::Bundle bundle() const { return Platform::Bundle(m_path); }

private:
    QString m_path;
};

} // namespace TextsTestUtil
