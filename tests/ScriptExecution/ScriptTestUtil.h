#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "Platform/PlatformTestUtil.h"

#include <sys/stat.h>

// Helpers of the script tests: real programs on real files in the sandbox.
namespace ScriptTestUtil {

struct Run {
    int status = -1; // -1: did not start, crashed or did not end in time
    QByteArray out;
    QByteArray err;
};

inline Run run(const QString& program, const QStringList& arguments, const QByteArray& input = {},
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(), int timeoutMs = 30000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Run result;
    if (!process.waitForStarted(timeoutMs))
        return result;
    if (!input.isNull())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    return result;
}

// A bash script run with the real bash.
inline Run bash(
    const QByteArray& script, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    return run(QStringLiteral("/bin/bash"), { QStringLiteral("-c"), QString::fromUtf8(script) }, {}, environment);
}

using PlatformTestUtil::readFile;
using PlatformTestUtil::writeFile;

inline bool exists(const QString& path)
{
    struct stat st { };
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace ScriptTestUtil
