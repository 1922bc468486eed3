/*
 * Walks a JValue tree and hands its JSON text in chunks, in document order, to a write command.
 * writeAnyValue picks the writer for a value's kind, and objects and arrays come back to it for
 * their contents. Text gathers in m_output until put finds it large enough to flush, and the line
 * prefix grows and shrinks around each container. Long arrays can be split into slices written by
 * helper writers on several threads, whose texts are then passed on in order.
 */
#include "Core/EncapsulatedWriterToJSON.h"

#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"
#include "Core/NSStringJSONEscape.h"
#include "Platform/Dispatch/Slices.h"

#include <algorithm>

namespace {
const QString kNull = QStringLiteral("null");
// Counted in UTF-16 units. The buffer reserves a quarter more, 81920 for 65536, because it is
// flushed only after reaching this size.
constexpr qsizetype kChunkSize = 1 << 16;
// An array of at least two slices is written on several threads.
constexpr std::size_t kSliceElements = 1024;
constexpr std::size_t kMostThreads = 8;
}

void EncapsulatedWriterToJSON::writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command)
{
    m_write = command;
    m_output = QString();
    m_output.reserve(kChunkSize + kChunkSize / 4);
    m_linePrefix = QString();
    // m_prefixes[d] holds the indentation d times; depth 0 has none.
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
    // Told apart by their kind, without sharing the value: a log holds
    // thousands.
    switch (value->kind()) {
    case JValue::Kind::Object:
        writeObject(static_cast<const JObject&>(*value));
        return;
    case JValue::Kind::Array:
        writeArray(static_cast<const JArray&>(*value));
        return;
    case JValue::Kind::TextValue:
        writeTextValue(static_cast<const JTextValue&>(*value));
        return;
    case JValue::Kind::Bare:
        break;
    }
    put(kNull);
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
        // The depth grows by one at a time, so one new entry is enough. With two blanks as
        // indentation, going from depth 1 to 2 adds an entry of four blanks.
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
    // Entries without a value are skipped, so the comma depends on what was written and not on the
    // position.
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
    if (m_writesSlices && content.size() >= kSliceElements * 2) {
        writeElementsInSlices(content);
    } else {
        for (std::size_t index = 0; index < content.size(); ++index)
            writeElement(content, index);
    }
    restoreLinePrefix(previousPrefix);
    if (!content.empty())
        writeNewLine();
    put(u"]");
}

void EncapsulatedWriterToJSON::writeElement(const Elements& elements, std::size_t index)
{
    if (index > 0) {
        put(u",");
        writeNewLine();
    }
    // Unlike in an object, a missing value here becomes null, so later elements keep their index.
    writeAnyValue(elements[index]);
}

void EncapsulatedWriterToJSON::writeElementsInSlices(const Elements& elements)
{
    // The tree is only read while it is written (values are told apart
    // without sharing them), so slices of it may be written at once. Each
    // slice is written by a pass of its own that starts where this one
    // stands (the line prefix of this depth); every thread, this one too,
    // takes the next slice nobody took yet.
    const std::size_t slices = (elements.size() + kSliceElements - 1) / kSliceElements;
    // One text per slice, sized beforehand, so each slice fills its own entry without a lock. 2500
    // elements give (2500 + 1023) / 1024 = 3 slices, the last holding elements 2048 to 2499.
    std::vector<QString> texts(slices);
    Platform::performInSlices(slices, kMostThreads, [&](std::size_t slice) {
        EncapsulatedWriterToJSON part;
        part.m_indentation = m_indentation;
        part.m_linePrefix = m_linePrefix;
        part.m_prefixes = m_prefixes;
        part.m_depth = m_depth;
        // A long array nested in this slice is written by the helper itself instead of being split
        // again.
        part.m_writesSlices = false;
        QString& text = texts[slice];
        part.m_write = [&text](const QString& chunk) { text.append(chunk); };
        part.m_output.reserve(kChunkSize + kChunkSize / 4);
        const std::size_t end = std::min(elements.size(), (slice + 1) * kSliceElements);
        // Indexes run over the whole array, so each slice but the first begins with a comma and
        // the texts join up.
        for (std::size_t index = slice * kSliceElements; index < end; ++index)
            part.writeElement(elements, index);
        part.flush();
    });
    // Text gathered before the array's elements has to reach the command before the slices do.
    flush();
    for (const QString& text : texts) {
        if (m_write && !text.isEmpty())
            m_write(text);
    }
}

void EncapsulatedWriterToJSON::writeTextValue(const JTextValue& textValue)
{
    if (!writeText(textValue.getText()))
        put(kNull);
}

// Returns false and writes nothing for a null text, which lets writeTextValue put null; an empty
// text becomes a pair of quotes.
bool EncapsulatedWriterToJSON::writeText(const QString& text)
{
    if (text.isNull())
        return false;
    m_output.append(QLatin1Char('"'));
    NSStringJSONEscape::appendEscapedForJSON(m_output, text);
    put(u"\"");
    return true;
}
