#pragma once

// Finds what the main thread does while its loop stalls: a thread of its
// own watches the time of the loop's last turn and, while a turn is late
// by more than the threshold, interrupts the main thread every few
// milliseconds and records its stack. The report lists the functions seen
// most often in those stacks (inclusive) and the most frequent stacks, so
// that the work behind a stall shows whatever the load of the machine.
// Benchmarks switch it on with BRISKO_STALL_STACKS=<threshold in ms> in
// their environment (bench/run startup --stall-stacks <ms> sets it).

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {

class StallSampler {
public:
    static constexpr int MaxFrames = 64;

    // The threshold from the environment, or 0 when sampling is off.
    static int thresholdFromEnvironment()
    {
        return qEnvironmentVariableIntValue("BRISKO_STALL_STACKS");
    }

    explicit StallSampler(int thresholdMs)
        : m_thresholdNs(qint64(thresholdMs) * 1000000)
        , m_mainThread(pthread_self())
    {
        void* warm[4];
        backtrace(warm, 4); // loads the unwinder outside the signal handler
        instance() = this;
        struct sigaction action {};
        action.sa_sigaction = &StallSampler::onSignal;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(SIGURG, &action, nullptr);
        tick();
        m_thread = std::thread([this] { watch(); });
    }
    ~StallSampler() { stop(); }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_stop = true;
        m_thread.join();
        signal(SIGURG, SIG_DFL);
        instance() = nullptr;
    }

    // Called by the main loop on each of its turns.
    void tick() { m_lastTurn.store(now(), std::memory_order_relaxed); }
    // The report leaves out what was sampled until now.
    void forgetEarlierSamples() { m_since.store(now()); }

    // Stops the sampling and prints what it saw.
    void report(FILE* out, int functions = 100, int stacks = 8)
    {
        stop();
        std::erase_if(m_samples, [this](const Sample& sample) { return sample.time < m_since.load(); });
        std::fprintf(out, "stall samples: %zu (each %d ms apart, taken once the loop was %lld ms late)\n",
            m_samples.size(), SampleIntervalMs, static_cast<long long>(m_thresholdNs / 1000000));
        if (m_samples.empty())
            return;
        const QHash<void*, QString> names = symbolize();
        QHash<QString, int> inclusive;
        QMap<QString, int> whole;
        for (const auto& sample : m_samples) {
            QStringList seen;
            QStringList lines;
            for (void* frame : sample.frames) {
                const QString name = names.value(frame, QStringLiteral("?"));
                if (!seen.contains(name))
                    seen << name;
                if (lines.size() < 14)
                    lines << name;
            }
            for (const QString& name : seen)
                ++inclusive[name];
            ++whole[lines.join(QStringLiteral("\n      "))];
        }
        std::vector<std::pair<int, QString>> byCount;
        for (auto it = inclusive.cbegin(); it != inclusive.cend(); ++it)
            byCount.emplace_back(it.value(), it.key());
        std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        std::fprintf(out, "functions in the stalled stacks (samples that hold them):\n");
        for (size_t index = 0; index < byCount.size() && int(index) < functions; ++index)
            std::fprintf(out, "  %5d  %s\n", byCount[index].first, qPrintable(byCount[index].second.left(160)));
        std::vector<std::pair<int, QString>> frequent;
        for (auto it = whole.cbegin(); it != whole.cend(); ++it)
            frequent.emplace_back(it.value(), it.key());
        std::sort(frequent.begin(), frequent.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t index = 0; index < frequent.size() && int(index) < stacks; ++index)
            std::fprintf(out, "stack seen %d times:\n      %s\n", frequent[index].first,
                qPrintable(frequent[index].second));
    }

private:
    static constexpr int SampleIntervalMs = 3;

    static StallSampler*& instance()
    {
        static StallSampler* sampler = nullptr;
        return sampler;
    }
    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static void onSignal(int, siginfo_t*, void*)
    {
        StallSampler* self = instance();
        if (!self)
            return;
        self->m_frameCount = backtrace(self->m_frames, MaxFrames);
        self->m_taken.store(true, std::memory_order_release);
    }

    void watch()
    {
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(SampleIntervalMs));
            if (now() - m_lastTurn.load(std::memory_order_relaxed) < m_thresholdNs)
                continue;
            m_taken = false;
            pthread_kill(m_mainThread, SIGURG);
            for (int wait = 0; wait < 1000 && !m_taken.load(std::memory_order_acquire); ++wait)
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            if (!m_taken)
                continue;
            // The handler's own frame and the signal trampoline come first.
            m_samples.push_back(
                { now(), std::vector<void*>(m_frames + std::min(2, m_frameCount), m_frames + m_frameCount) });
        }
    }

    // Function names through addr2line, one run per module.
    QHash<void*, QString> symbolize() const
    {
        struct Address {
            void* frame;
            quintptr offset;
        };
        QHash<QString, std::vector<Address>> byModule;
        QHash<void*, QString> names;
        for (const auto& sample : m_samples) {
            for (void* frame : sample.frames) {
                if (names.contains(frame))
                    continue;
                Dl_info info {};
                if (dladdr(frame, &info) == 0 || !info.dli_fname) {
                    names.insert(frame, QStringLiteral("?"));
                    continue;
                }
                const QString module = QString::fromLocal8Bit(info.dli_fname);
                names.insert(frame, module.section(QLatin1Char('/'), -1));
                // The return address points after the call; step back into it.
                byModule[module].push_back(
                    { frame, quintptr(frame) - quintptr(info.dli_fbase) - 1 });
            }
        }
        for (auto it = byModule.cbegin(); it != byModule.cend(); ++it) {
            QStringList arguments { QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-e"), it.key() };
            for (const Address& address : it.value())
                arguments << QStringLiteral("0x%1").arg(address.offset, 0, 16);
            QProcess addr2line;
            addr2line.start(QStringLiteral("addr2line"), arguments);
            if (!addr2line.waitForFinished(60000))
                continue;
            const QList<QByteArray> lines = addr2line.readAllStandardOutput().split('\n');
            for (size_t index = 0; index < it.value().size() && int(index * 2) < lines.size(); ++index) {
                const QString function = QString::fromUtf8(lines.at(int(index * 2)));
                if (function != QLatin1String("??"))
                    names.insert(it.value()[index].frame, function);
            }
        }
        return names;
    }

    struct Sample {
        qint64 time;
        std::vector<void*> frames;
    };

    const qint64 m_thresholdNs;
    const pthread_t m_mainThread;
    std::atomic<qint64> m_lastTurn { 0 };
    std::atomic<bool> m_stop { false };
    std::atomic<bool> m_taken { false };
    void* m_frames[MaxFrames] {};
    int m_frameCount = 0;
    std::atomic<qint64> m_since { 0 };
    std::vector<Sample> m_samples;
    std::thread m_thread;
};

} // namespace
