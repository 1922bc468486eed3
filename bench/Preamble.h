#pragma once

// The set-up a benchmark's main begins with, once its application object
// exists: the check that it runs where it can measure, and the Brisko.app
// built next to it as the main bundle, with its knowledge base prepared for
// the benchmarks that scan. A check that fails says why on stderr
// ("NAME: ...") and gives the exit status.
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Platform/Foundation/Bundle.h"
#include "tests/fixtures/SampleMac.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace Bench {

// What a benchmark needs before it measures.
enum Need : unsigned {
    // Only the main bundle.
    BundleOnly = 0,
    // It runs inside the Mac-shaped sandbox (bench/run NAME); else 64.
    InSandbox = 1u << 0,
    // The built bundle's knowledge base, prepared; without it 66.
    WithKnowledgeBase = 1u << 1,
};

// The Brisko.app built next to the benchmark.
inline QString builtBundlePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../Brisko.app");
}

// The checks of `needs`, then the built Brisko.app as the main bundle (and
// its knowledge base prepared when needed). 0 to go on; else the status to
// exit with.
inline int preamble(const char* name, unsigned needs)
{
    if ((needs & InSandbox) && !SampleMac::isInsideSandbox()) {
        std::fprintf(stderr, "%s: run me inside the sandbox (bench/run %s)\n", name, name);
        return 64;
    }
    const QString bundle = builtBundlePath();
    if ((needs & WithKnowledgeBase) && !QFile::exists(bundle + QStringLiteral("/Contents/Resources/auth.cer"))) {
        std::fprintf(stderr, "%s: no knowledge base in %s (build the Brisko target first)\n", name, qPrintable(bundle));
        return 66;
    }
    Platform::Bundle::setMainBundlePathForTesting(bundle);
    if (needs & WithKnowledgeBase)
        ::KnowledgeBase::sharedInstance()->prepareForUse();
    return 0;
}

// Turns a waiting profiler on ("enable\n") and off ("disable\n") around
// what a benchmark measures, when BRISKO_PERF_CONTROL names the control FIFO
// of `perf record --control fifo:...` (its folder given to the sandbox with
// macbox's --rw), so that the profile leaves out the benchmark's set-up.
// Under callgrind (`--instr-atstart=no`) the same commands switch its
// instrumentation of every thread on and off.
inline void tellProfiler(const char* command)
{
#if __has_include(<valgrind/callgrind.h>)
    if (std::strcmp(command, "enable\n") == 0)
        CALLGRIND_START_INSTRUMENTATION;
    else if (std::strcmp(command, "disable\n") == 0)
        CALLGRIND_STOP_INSTRUMENTATION;
#endif
    static const QByteArray fifo = qgetenv("BRISKO_PERF_CONTROL");
    if (fifo.isEmpty())
        return;
    const int fd = ::open(fifo.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::write(fd, command, std::strlen(command));
    ::close(fd);
}

// Under callgrind, writes what it counted since the last dump to a file of
// its own, named after `label`, so that each measured window can be read
// apart; nothing otherwise.
inline void dumpProfile(const char* label)
{
#if __has_include(<valgrind/callgrind.h>)
    CALLGRIND_DUMP_STATS_AT(label);
#else
    (void)label;
#endif
}

} // namespace Bench
