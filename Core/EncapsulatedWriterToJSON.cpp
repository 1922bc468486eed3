#include "Core/EncapsulatedWriterToJSON.h"

#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"
#include "Core/NSStringJSONEscape.h"

namespace {
const QString kNull = QStringLiteral("null");
constexpr qsizetype kChunkSize = 1 << 16;
}

void EncapsulatedWriterToJSON::writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command)
{
    m_write = command;
    m_output = QString();
    m_output.reserve(kChunkSize + kChunkSize / 4);
    m_linePrefix = QString();
    m_prefixes.assign(1, QString());
    m_depth = 0;
    writeAnyValue(value);
    flush();
}

void EncapsulatedWriterToJSON::put(QStringView chunk)
{
    m_output.append(chunk);
    if (m_output.size() >= kChunkSize)
        flush();
}

void EncapsulatedWriterToJSON::flush()
{
    if (m_write && !m_output.isEmpty())
        m_write(m_output);
    // A fresh buffer: the command may keep the text it was given.
    m_output = QString();
    m_output.reserve(kChunkSize + kChunkSize / 4);
}

void EncapsulatedWriterToJSON::writeAnyValue(const std::shared_ptr<JValue>& value)
{
    if (!value) {
        put(kNull);
        return;
    }
    // Told apart without sharing the value: a log holds thousands.
    if (const auto* object = dynamic_cast<const JObject*>(value.get())) {
        writeObject(*object);
    } else if (const auto* array = dynamic_cast<const JArray*>(value.get())) {
        writeArray(*array);
    } else if (const auto* textValue = dynamic_cast<const JTextValue*>(value.get())) {
        writeTextValue(*textValue);
    } else {
        put(kNull);
    }
}

void EncapsulatedWriterToJSON::writeNewLine()
{
    m_output.append(QLatin1Char('\n'));
    put(m_linePrefix);
}

QString EncapsulatedWriterToJSON::incrementLinePrefix()
{
    QString previous = m_linePrefix;
    if (!m_indentation.isNull()) {
        ++m_depth;
        if (m_prefixes.size() <= m_depth)
            m_prefixes.push_back(previous + m_indentation);
        m_linePrefix = m_prefixes[m_depth];
    }
    return previous;
}

void EncapsulatedWriterToJSON::restoreLinePrefix(const QString& previous)
{
    if (!m_indentation.isNull() && m_depth > 0)
        --m_depth;
    m_linePrefix = previous;
}

void EncapsulatedWriterToJSON::writeObject(const JObject& object)
{
    put(u"{");
    const QString previousPrefix = incrementLinePrefix();
    writeNewLine();
    bool wroteEntry = false;
    object.forEachInSortOrder([&](const QString& key, const std::shared_ptr<JValue>& value) {
        if (!value)
            return;
        if (wroteEntry) {
            put(u",");
            writeNewLine();
        }
        writeText(key);
        put(u": ");
        writeAnyValue(value);
        wroteEntry = true;
    });
    restoreLinePrefix(previousPrefix);
    if (wroteEntry)
        writeNewLine();
    put(u"}");
}

void EncapsulatedWriterToJSON::writeArray(const JArray& array)
{
    put(u"[");
    const QString previousPrefix = incrementLinePrefix();
    writeNewLine();
    const auto& content = array.getContent();
    for (std::size_t index = 0; index < content.size(); ++index) {
        if (index > 0) {
            put(u",");
            writeNewLine();
        }
        writeAnyValue(content[index]);
    }
    restoreLinePrefix(previousPrefix);
    if (!content.empty())
        writeNewLine();
    put(u"]");
}

void EncapsulatedWriterToJSON::writeTextValue(const JTextValue& textValue)
{
    if (!writeText(textValue.getText()))
        put(kNull);
}

bool EncapsulatedWriterToJSON::writeText(const QString& text)
{
    if (text.isNull())
        return false;
    m_output.append(QLatin1Char('"'));
    NSStringJSONEscape::appendEscapedForJSON(m_output, text);
    put(u"\"");
    return true;
}
