#pragma once

#include "Core/JWriter.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

class JArray;
class JObject;
class JTextValue;

// One pass of the JSON writer over one tree.
class EncapsulatedWriterToJSON : public JWriter {
public:
    const QString& getIndentation() const { return m_indentation; }
    void setIndentation(const QString& indentation) { m_indentation = indentation; }
    const QString& getLinePrefix() const { return m_linePrefix; }

    void writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command) override;

    // A value with nothing to write (a bare value, a text value without text)
    // is written as null so that the document stays valid JSON.
    void writeAnyValue(const std::shared_ptr<JValue>& value);
    void writeObject(const JObject& object);
    void writeArray(const JArray& array);
    void writeTextValue(const JTextValue& textValue);
    // Answers whether anything was written (a null text writes nothing).
    bool writeText(const QString& text);
    void writeNewLine();
    // Answers the prefix to restore after the nested level.
    QString incrementLinePrefix();

private:
    using Elements = std::vector<std::shared_ptr<JValue>>;
    // The element with the separator before it (none before the first).
    void writeElement(const Elements& elements, std::size_t index);
    // A long array's elements, written in slices on several threads, then
    // given to the command in their order.
    void writeElementsInSlices(const Elements& elements);
    void put(QStringView chunk);
    void restoreLinePrefix(const QString& previous);
    void flush();

    WriteCommand m_write;
    // The text goes to the command in large chunks rather than a call for
    // every bracket and every name.
    QString m_output;
    QString m_linePrefix;
    // The line prefix of each depth, made once per pass.
    std::vector<QString> m_prefixes;
    std::size_t m_depth = 0;
    QString m_indentation = QStringLiteral("  ");
    // A pass writing a slice writes the arrays inside it by itself: a pool
    // thread never waits for other pool threads.
    bool m_writesSlices = true;
};
