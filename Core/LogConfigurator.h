#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// The data of one file record of a log. Plain fields, for one thread.
struct LogConfigurator {
    QString path;
    // True: the record is the path alone; false: path, size, date and kind.
    bool saveOnlyPathData = false;
    uint64_t size = 0;
    bool isDirectory = false;
    QDateTime modificationDate;
};
