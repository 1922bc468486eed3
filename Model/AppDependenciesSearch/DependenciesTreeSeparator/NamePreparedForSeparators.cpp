#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"

NamePreparedForSeparators::NamePreparedForSeparators(const QString& name)
    : m_originalName(name)
    , m_lowercaseName(name.toLower())
{
    // Each component is the run of letters and digits before the next
    // other character; an empty run stays an empty (null) component.
    const auto addComponent = [this](qsizetype from, qsizetype to) {
        m_nameComponents << (to > from ? m_lowercaseName.mid(from, to - from) : QString());
    };
    qsizetype componentStart = 0;
    for (qsizetype index = 0; index < m_lowercaseName.size();) {
        qsizetype length = 1;
        if (!isAlphanumericAt(m_lowercaseName, index, &length)) {
            addComponent(componentStart, index);
            componentStart = index + length;
        }
        index += length;
    }
    addComponent(componentStart, m_lowercaseName.size());
    m_alphanumericName = m_nameComponents.join(QString());
}

std::shared_ptr<NamePreparedForSeparators> NamePreparedForSeparators::initWithName(const QString& name)
{
    return std::make_shared<NamePreparedForSeparators>(name);
}

bool NamePreparedForSeparators::isAlphanumericAt(const QString& text, qsizetype index, qsizetype* length)
{
    const QChar character = text.at(index);
    char32_t codePoint = character.unicode();
    *length = 1;
    if (character.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        codePoint = QChar::surrogateToUcs4(character, text.at(index + 1));
        *length = 2;
    }
    return QChar::isLetterOrNumber(codePoint);
}
