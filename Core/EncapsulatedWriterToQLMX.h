#pragma once

#include "Core/JWriter.h"

#include <QString>
#include <QStringList>

class JArray;
class JObject;

// One pass of the line writer. Every line is a one-character mark and its
// fields joined by tabs: "*" names a group, "!" a kept path, "x" a removed
// path, "-" a path moved to the Trash (with its new path when known); an
// empty line ends a group. Paths are written as they are.
class EncapsulatedWriterToQLMX : public JWriter {
public:
    void writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command) override;

    // Only a JObject is a root; its entries that are objects are the groups,
    // in the map's order.
    void writeRootValue(const std::shared_ptr<JValue>& value);
    void writeComment(const QString& key);
    void writeKeptArray(const std::shared_ptr<JArray>& array);
    void writeRemovedArray(const std::shared_ptr<JArray>& array);
    void writeMovedToTrashArray(const std::shared_ptr<JArray>& array);
    void writeNewLine();

private:
    void writeLine(const QStringList& fields);
    void writeTextLines(const QString& mark, const std::shared_ptr<JArray>& array);

    WriteCommand m_write;
};
