#include "Core/EncapsulatedWriterToJSON.h"

#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"
#include "Core/NSStringJSONEscape.h"

namespace {
const QString kNull = QStringLiteral("null");
}

void EncapsulatedWriterToJSON::writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command)
{
    m_write = command;
    m_linePrefix = QString();
    writeAnyValue(value);
}

void EncapsulatedWriterToJSON::put(const QString& chunk)
{
    if (m_write)
        m_write(chunk);
}

void EncapsulatedWriterToJSON::writeAnyValue(const std::shared_ptr<JValue>& value)
{
    if (!value) {
        put(kNull);
        return;
    }
    if (const auto object = value->asObject()) {
        writeObject(*object);
    } else if (const auto array = value->asArray()) {
        writeArray(*array);
    } else if (const auto textValue = value->asTextValue()) {
        writeTextValue(*textValue);
    } else {
        put(kNull);
    }
}

void EncapsulatedWriterToJSON::writeNewLine()
{
    // Two chunks rather than a new string for every line.
    put(QStringLiteral("\n"));
    if (!m_linePrefix.isEmpty())
        put(m_linePrefix);
}

QString EncapsulatedWriterToJSON::incrementLinePrefix()
{
    QString previous = m_linePrefix;
    if (!m_indentation.isNull())
        m_linePrefix = previous + m_indentation;
    return previous;
}

void EncapsulatedWriterToJSON::writeObject(const JObject& object)
{
    put(QStringLiteral("{"));
    const QString previousPrefix = incrementLinePrefix();
    writeNewLine();
    bool wroteEntry = false;
    for (const QString& key : object.sortedKeys()) {
        const auto value = object.valueForKey(key);
        if (!value)
            continue;
        if (wroteEntry) {
            put(QStringLiteral(","));
            writeNewLine();
        }
        writeText(key);
        put(QStringLiteral(": "));
        writeAnyValue(value);
        wroteEntry = true;
    }
    m_linePrefix = previousPrefix;
    if (wroteEntry)
        writeNewLine();
    put(QStringLiteral("}"));
}

void EncapsulatedWriterToJSON::writeArray(const JArray& array)
{
    put(QStringLiteral("["));
    const QString previousPrefix = incrementLinePrefix();
    writeNewLine();
    const auto& content = array.getContent();
    for (std::size_t index = 0; index < content.size(); ++index) {
        if (index > 0) {
            put(QStringLiteral(","));
            writeNewLine();
        }
        writeAnyValue(content[index]);
    }
    m_linePrefix = previousPrefix;
    if (!content.empty())
        writeNewLine();
    put(QStringLiteral("]"));
}

void EncapsulatedWriterToJSON::writeTextValue(const JTextValue& textValue)
{
    if (!writeText(textValue.getText()))
        put(kNull);
}

bool EncapsulatedWriterToJSON::writeText(const QString& text)
{
    const QString escaped = NSStringJSONEscape::escapeForJSON(text);
    if (escaped.isNull())
        return false;
    put(QStringLiteral("\""));
    put(escaped);
    put(QStringLiteral("\""));
    return true;
}
