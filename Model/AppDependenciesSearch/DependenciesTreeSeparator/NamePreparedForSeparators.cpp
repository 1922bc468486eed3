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
    bool separated = false;
    for (qsizetype index = 0; index < m_lowercaseName.size();) {
        qsizetype length = 1;
        if (!isAlphanumericAt(m_lowercaseName, index, &length)) {
            addComponent(componentStart, index);
            componentStart = index + length;
            separated = true;
        }
        index += length;
    }
    addComponent(componentStart, m_lowercaseName.size());
    // A name of letters and digits alone is its one component.
    m_alphanumericName
        = separated || m_lowercaseName.isEmpty() ? m_nameComponents.join(QString()) : m_nameComponents.constFirst();
}

QString NamePreparedForSeparators::alphanumericNameOf(const QString& name)
{
    QString folded;
    folded.reserve(name.size());
    for (const QChar character : name) {
        const char16_t unit = character.unicode();
        if (unit >= 0x80)
            return NamePreparedForSeparators(name).alphanumericName();
        if (unit >= u'A' && unit <= u'Z')
            folded += QChar(char16_t(unit + (u'a' - u'A')));
        else if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'))
            folded += character;
    }
    return folded;
}

std::shared_ptr<NamePreparedForSeparators> NamePreparedForSeparators::initWithName(const QString& name)
{
    return std::make_shared<NamePreparedForSeparators>(name);
}

bool NamePreparedForSeparators::isAlphanumericAt(const QString& text, qsizetype index, qsizetype* length)
{
    const QChar character = text.at(index);
    if (character.unicode() < 0x80) {
        // Names are mostly plain ASCII: letters and digits there are these.
        *length = 1;
        const char16_t unit = character.unicode();
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9');
    }
    char32_t codePoint = character.unicode();
    *length = 1;
    if (character.isHighSurrogate() && index + 1 < text.size() && text.at(index + 1).isLowSurrogate()) {
        codePoint = QChar::surrogateToUcs4(character, text.at(index + 1));
        *length = 2;
    }
    // A combining mark belongs to the letter before it: a decomposed "é" is
    // no separator.
    return QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}
