#pragma once

#include "Platform/Dispatch/RunLoop.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The desktop's mail composer for a test: an "xdg-email" of its own, first
// on the PATH while the object lives, that records the arguments it was
// started with and opens nothing.
class StandInMailComposer {
public:
    StandInMailComposer()
        : m_previousPath(qgetenv("PATH"))
    {
        const QString script = m_folder.filePath(QStringLiteral("xdg-email"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return;
        // Each argument ends in a NUL; the file appears whole once written.
        file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1.part'\n"
                                  "mv '%1.part' '%1'\n")
                       .arg(recordPath())
                       .toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(m_folder.path()) + ':' + m_previousPath);
    }
    ~StandInMailComposer() { qputenv("PATH", m_previousPath); }
    StandInMailComposer(const StandInMailComposer&) = delete;
    StandInMailComposer& operator=(const StandInMailComposer&) = delete;

    // The arguments of the last start, once it has run; none before.
    std::optional<QStringList> waitForArguments(double seconds = 10.0) const
    {
        if (!Platform::RunLoop::runUntil([&] { return QFile::exists(recordPath()); }, seconds))
            return std::nullopt;
        QFile file(recordPath());
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList arguments;
        const QByteArray bytes = file.readAll();
        for (const QByteArray& argument : bytes.split('\0').mid(0, bytes.count('\0')))
            arguments << QString::fromUtf8(argument);
        return arguments;
    }
    bool wasStarted() const { return QFile::exists(recordPath()); }
    void forget() const { QFile::remove(recordPath()); }

private:
    QString recordPath() const { return m_folder.filePath(QStringLiteral("arguments")); }

    QTemporaryDir m_folder;
    QByteArray m_previousPath;
};
