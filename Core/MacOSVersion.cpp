/*
 * Reads the system version once and answers questions about it by numeric comparison.
 * GetInstance() creates the shared object under a mutex, and its constructor works out the four
 * cached answers through isMacOSHasVersion(), which relies on compareNumerically(). A version that
 * cannot be read stays null, and all four answers are then true.
 */
#include "Core/MacOSVersion.h"

#include "Platform/Foundation/PropertyList.h"

#include <QVariantMap>

#include <mutex>

namespace {

std::mutex g_instanceMutex;
MacOSVersion* g_instance = nullptr; // under g_instanceMutex

} // namespace

MacOSVersion& MacOSVersion::GetInstance()
{
    std::lock_guard lock(g_instanceMutex);
    // The object is never deleted, so a reference given out stays valid for the life of the
    // process.
    if (!g_instance)
        g_instance = new MacOSVersion(readRunningVersion());
    return *g_instance;
}

void MacOSVersion::forgetInstanceForTesting()
{
    std::lock_guard lock(g_instanceMutex);
    // The one given out stays alive for those who hold it.
    g_instance = nullptr;
}

MacOSVersion::MacOSVersion(QString runningVersion)
    : m_version(std::move(runningVersion))
{
    // These calls compare against m_version, which the initialiser list has already set.
    m_is_10_10_orHigher = isMacOSHasVersion(QStringLiteral("10.10"), false, true);
    m_is_10_11_orHigher = isMacOSHasVersion(QStringLiteral("10.11"), false, true);
    m_is_10_12_orHigher = isMacOSHasVersion(QStringLiteral("10.12"), false, true);
    m_is_10_14_orHigher = isMacOSHasVersion(QStringLiteral("10.14"), false, true);
}

QString MacOSVersion::readRunningVersion()
{
    const auto plist
        = Platform::PropertyList::readFile(QStringLiteral("/System/Library/CoreServices/SystemVersion.plist"));
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return {};
    const QVariant version = plist->toMap().value(QStringLiteral("ProductVersion"));
    if (version.typeId() != QMetaType::QString || version.toString().isEmpty())
        return {};
    return version.toString();
}

// The order is that of the asked version against the running one, so "or higher" needs zero or
// less. On 10.14.6, asking for 10.14 gives -1: true with orHigher, false with orLower or with
// neither flag.
bool MacOSVersion::isMacOSHasVersion(const QString& version, bool orLower, bool orHigher) const
{
    if (version.isEmpty() || m_version.isEmpty() || (orLower && orHigher))
        return true;
    const int order = compareNumerically(version, m_version);
    if (orHigher)
        return order <= 0;
    if (orLower)
        return order >= 0;
    return order == 0;
}

// For "10.9" and "10.10", the runs "10" and the dots match, then "9" is shorter than "10", which
// gives -1. Characters outside digit runs compare by their code.
int MacOSVersion::compareNumerically(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            // Compare whole digit runs by value: skip leading zeros, then
            // the longer run is the larger number, else the first differing
            // digit decides.
            while (i < a.size() && a.at(i) == QLatin1Char('0'))
                ++i;
            while (j < b.size() && b.at(j) == QLatin1Char('0'))
                ++j;
            qsizetype endA = i, endB = j;
            while (endA < a.size() && a.at(endA).isDigit())
                ++endA;
            while (endB < b.size() && b.at(endB).isDigit())
                ++endB;
            const qsizetype lengthA = endA - i, lengthB = endB - j;
            if (lengthA != lengthB)
                return lengthA < lengthB ? -1 : 1;
            for (; i < endA; ++i, ++j) {
                if (a.at(i) != b.at(j))
                    return a.at(i) < b.at(j) ? -1 : 1;
            }
            // Both runs were equal and are now passed. Each had at least one digit, so the loop
            // moves on even for a run of zeros, whose remaining length is 0.
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    // One text is used up, and the one with something left is the greater, so "10.14.0" comes
    // after "10.14".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    return 0;
}
