#pragma once

#include <QByteArray>
#include <QString>

#include <csignal>

// The file a crash of this run is written into. Everything a signal handler
// needs is made ready at start-up (the open file, the pre-formatted header,
// a warmed-up backtrace), so writing the record from the handler uses only
// async-signal-safe calls. The record is written at most once per process;
// a normal run leaves the file empty.
class CrashReporterRecordFile {
public:
    // "Crashes/LastCrash.txt" in the application's Application Support
    // folder (created); null when there is no such folder.
    static QString defaultPath();

    // The record a previous run left at the path (the file may be missing).
    static QByteArray readPendingRecord(const QString& path);

    // Opens the file for this run, emptying it, and keeps the header lines
    // naming the bundle and its versions. Answers whether the file is open.
    static bool prepare(const QString& path, const QByteArray& header);
    static QByteArray header();

    // The first caller (signal handler or exception handler) wins the right
    // to write the record; later crashes of the process write nothing.
    static bool claimRecord();

    // Async-signal-safe: the record of a signal, with the backtrace of the
    // receiving thread.
    static void writeSignalRecord(int signalNumber, const siginfo_t* info);
    // For a caller that claimed the record outside a signal handler.
    static void writeRecord(const QByteArray& text);
    // Async-signal-safe: waits a little for a record another thread is
    // still writing, so that the process does not end halfway through it.
    static void waitForRecord();

    // Empties the file once its record has been offered to the user.
    static void consumeRecord();

    // Description of the calling thread ("<id> (main thread)" or "<id>").
    static QString threadDescription();

    // For tests that start the reporter afresh in one process: closes the
    // file and forgets that a record was claimed.
    static void closeForTesting();
};
