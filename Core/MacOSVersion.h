#pragma once

#include <QString>

// The running system version, read once from SystemVersion.plist, with
// cached answers to the questions asked most.
class MacOSVersion {
public:
    static MacOSVersion& GetInstance();
    // For tests that run many cases in one process: the next GetInstance()
    // reads the system version again.
    static void forgetInstanceForTesting();

    // A version object for a given running version (null: unknown), the
    // same answers as the shared one gives for the installed system.
    explicit MacOSVersion(QString runningVersion);

    const QString& runningVersion() const { return m_version; }

    bool is_10_10_orHigher() const { return m_is_10_10_orHigher; }
    bool is_10_11_orHigher() const { return m_is_10_11_orHigher; }
    bool is_10_12_orHigher() const { return m_is_10_12_orHigher; }
    bool is_10_14_orHigher() const { return m_is_10_14_orHigher; }

    // Whether the running system is the version (neither flag), the version
    // or lower, or the version or higher. An unknown version on either side,
    // or both flags, answers true.
    bool isMacOSHasVersion(const QString& version, bool orLower, bool orHigher) const;

    // Numeric comparison, part by part: runs of digits compare as numbers
    // ("10.10" after "10.9"), a shorter prefix comes first ("10.14" before
    // "10.14.6"). Negative, zero or positive.
    static int compareNumerically(const QString& a, const QString& b);

    static QString readRunningVersion();

private:
    QString m_version;
    bool m_is_10_10_orHigher = false;
    bool m_is_10_11_orHigher = false;
    bool m_is_10_12_orHigher = false;
    bool m_is_10_14_orHigher = false;
};
