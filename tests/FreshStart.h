#pragma once

#include <gtest/gtest.h>

#include <QLocale>

#include <map>
#include <set>
#include <string>

// Gives every test case of a process the Mac folders the process started
// with, as a sandbox of its own would: CTest runs each case in a fresh
// sandbox, while a run of a whole test program (shuffled, in CI) runs them
// all in one. Before each case but the first, what the earlier cases left in
// /Applications, /Library, /System, /Users, /private and /Volumes is taken
// away and what they changed or removed is put back, the processes they
// left running are ended, the objects they let go of later (deleteLater)
// are deleted, the environment variables, the working folder, the default
// locale and the animations' time are those the process started with, and
// the standard user defaults are read again from disk, as are the settings
// the program keeps in memory once read and the system's version. What else
// the process holds in memory (shared instances, caches, registrations)
// stays: a test must not depend on it.
class FreshStart : public testing::EmptyTestEventListener {
public:
    // Taken once the global environments are set up (an administrator
    // password, for instance), so that they hold for every case.
    void OnEnvironmentsSetUpEnd(const testing::UnitTest& unitTest) override;
    void OnTestStart(const testing::TestInfo& info) override;

    // A process started for every case of the process (a session bus),
    // which the next case must find running.
    static void keepRunning(int pid);

private:
    struct Entry {
        unsigned mode = 0; // type and permission bits
        std::string content; // a file's bytes, a link's target
    };

    void take(const std::string& path);
    void removeWhatIsNew(const std::string& path, unsigned long long parentDevice);
    void putBack();

    void putBackEnvironment() const;
    // The program's shared instances that read the disk or the settings
    // once (the applications lists, the extensions, the knowledge base, the
    // skip lists, the separator, ...) are let go of or emptied.
    static void forgetSharedInstances();
    void endLeftProcesses() const;

    bool m_taken = false;
    bool m_active = false;
    bool m_first = true;
    std::map<std::string, Entry> m_entries; // by path: a folder before its entries
    std::map<std::string, std::string> m_environment;
    QLocale m_locale; // the default when the first case started
    double m_animationFactor = 1;
    std::string m_workingFolder; // of the process when the first case started
    std::set<int> m_processes; // running when the first case started
};
