#pragma once

#include "Core/JWriter.h"

#include <QString>

// Writes a tree as indented JSON (the removal logs): object keys in the
// order of their sort orders, every value a JSON string.
class WriterToJSON : public JWriter {
public:
    // The text added to the line prefix per level; null writes no indentation.
    const QString& getIndentation() const { return m_indentation; }
    void setIndentation(const QString& indentation) { m_indentation = indentation; }

    void writeValue(const std::shared_ptr<JValue>& value, const WriteCommand& command) override;

private:
    QString m_indentation = QStringLiteral("  ");
};
