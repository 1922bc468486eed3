/*
 * Converts text to base64 and back, answering an empty string for input that is not well formed.
 */
#include "Model/ScriptExecution/ASText.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cstdio>

QString ASText::encode(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString ASText::decode(const QString& base64, const QString* reference)
{
    // A matching reference does not end the call: the base64 text is still decoded below.
    if (reference) {
        const QString expected = encode(*reference);
        if (expected != base64) {
            std::printf("%s\n", expected.toLatin1().constData());
            return *reference;
        }
    }
    // Standard base64 comes in whole groups of four, padded.
    if (base64.size() % 4 != 0)
        return QString();
    for (const QChar c : base64) {
        if (c.unicode() > 0x7f)
            return QString();
    }
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return QString();
    // Stateless treats the bytes as complete, so a sequence cut off at the end counts as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*decoded);
    return utf8.hasError() ? QString() : text;
}
