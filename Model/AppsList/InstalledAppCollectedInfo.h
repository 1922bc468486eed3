#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

class SeparatedBundleItem;

// An installed application as the statistics describe it; a null string is
// a value the bundle does not give.
struct InstalledAppCollectedInfo {
    QString bundleId;
    QString name;
    QString version;
    // The identity of the bundle's related-file item that gave the record.
    QString sourceKey {};

    // The record of an application of the last scan that the statistics may
    // report: none when the knowledge base knows its domain or the bundle is
    // sandboxed.
    static std::shared_ptr<InstalledAppCollectedInfo> createInfoForSeparatedBundle(const SeparatedBundleItem& item);

    // "bundleId", "name", "version" for the values present.
    QJsonObject toJSON() const;
};
