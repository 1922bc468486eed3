/*
 * Turns a result tree into tab-separated text, handing each line to the write command as soon as
 * it is built. writeValue stores that command before the walk starts, because the later steps
 * write through the member. Within a group the kept, removed and trash steps run in that fixed
 * order, and values of an unexpected type are skipped without an error.
 */
#include "Core/EncapsulatedWriterToQLMX.h"

#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"

namespace {

// The text of a value when it is a text value that has one; else null.
QString textOf(const std::shared_ptr<JValue>& value)
{
    if (!value)
        return {};
    const auto textValue = value->asTextValue();
    // Absence is a null string, and callers test isNull, so an empty but non-null text still gets
    // its line.
    return textValue ? textValue->getText() : QString();
}

// A missing key gives null, which the array writers take as nothing to write.
std::shared_ptr<JArray> arrayOf(const JObject& group, const QString& key)
{
    const auto value = group.valueForKey(key);
    return value ? value->asArray() : nullptr;
}

} // namespace

void EncapsulatedWriterToQLMX::writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command)
{
    m_write = command;
    writeRootValue(value);
}

void EncapsulatedWriterToQLMX::writeRootValue(const std::shared_ptr<JValue>& value)
{
    const auto root = value ? value->asObject() : nullptr;
    if (!root)
        return;
    for (const auto& [key, entry] : root->getContent()) {
        const auto group = entry ? entry->asObject() : nullptr;
        // Skipped before the heading, so such an entry leaves no trace, while an object with none
        // of the three arrays still gets its heading and empty line.
        if (!group)
            continue;
        writeComment(key);
        writeKeptArray(arrayOf(*group, QStringLiteral("kept")));
        writeRemovedArray(arrayOf(*group, QStringLiteral("removed")));
        writeMovedToTrashArray(arrayOf(*group, QStringLiteral("moved to trash")));
        writeNewLine();
    }
}

// The fields "!" and "/a/b" become "!\t/a/b\n"; without a command nothing is written.
void EncapsulatedWriterToQLMX::writeLine(const QStringList& fields)
{
    if (m_write)
        m_write(fields.join(QLatin1Char('\t')) + QLatin1Char('\n'));
}

void EncapsulatedWriterToQLMX::writeComment(const QString& key)
{
    writeLine({ QStringLiteral("*"), key });
}

void EncapsulatedWriterToQLMX::writeTextLines(const QString& mark, const std::shared_ptr<JArray>& array)
{
    if (!array)
        return;
    for (const auto& element : array->getContent()) {
        const QString text = textOf(element);
        if (!text.isNull())
            writeLine({ mark, text });
    }
}

void EncapsulatedWriterToQLMX::writeKeptArray(const std::shared_ptr<JArray>& array)
{
    writeTextLines(QStringLiteral("!"), array);
}

void EncapsulatedWriterToQLMX::writeRemovedArray(const std::shared_ptr<JArray>& array)
{
    writeTextLines(QStringLiteral("x"), array);
}

void EncapsulatedWriterToQLMX::writeMovedToTrashArray(const std::shared_ptr<JArray>& array)
{
    if (!array)
        return;
    for (const auto& element : array->getContent()) {
        const auto record = element ? element->asObject() : nullptr;
        if (!record)
            continue;
        const QString originalPath = textOf(record->valueForKey(QStringLiteral("original path")));
        // The original path is required: without it the whole record is dropped, even if its path
        // in the trash is known.
        if (originalPath.isNull())
            continue;
        QStringList fields { QStringLiteral("-"), originalPath };
        const QString pathInTrash = textOf(record->valueForKey(QStringLiteral("path in trash")));
        // Appended only when present, so a line has two or three fields and no trailing tab stands
        // for an unknown path.
        if (!pathInTrash.isNull())
            fields.append(pathInTrash);
        writeLine(fields);
    }
}

void EncapsulatedWriterToQLMX::writeNewLine()
{
    if (m_write)
        m_write(QStringLiteral("\n"));
}
