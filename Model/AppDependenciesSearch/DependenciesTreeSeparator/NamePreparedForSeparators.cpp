#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/NamePreparedForSeparators.h"

NamePreparedForSeparators::NamePreparedForSeparators(const QString& name)
    : m_originalName(name)
    , m_lowercaseName(name.toLower())
{
    QString component;
    for (qsizetype index = 0; index < m_lowercaseName.size();) {
        qsizetype length = 1;
        if (isAlphanumericAt(m_lowercaseName, index, &length)) {
            component += QStringView(m_lowercaseName).mid(index, length);
        } else {
            m_nameComponents << component;
            component.clear();
        }
        index += length;
    }
    m_nameComponents << component;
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
