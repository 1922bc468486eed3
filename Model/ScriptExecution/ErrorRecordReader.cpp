/*
 * Turns raw output bytes into a list of errors with a small state machine. feed() cuts the bytes
 * into lines, holding back the first bytes of a break that may be split between two calls;
 * endLine() then decides whether a line ends a record, starts one or belongs to the open record's
 * message. Both work on the same line buffer and record state, so pieces must be fed in output
 * order, and finish() must come last to close what is still open.
 */
#include "Model/ScriptExecution/ErrorRecordReader.h"

#include "Model/ScriptExecution/BashTaskExecutionResult.h"

#include <QString>

namespace {

// A message of kMaxMessageLength UTF-16 units takes at most three bytes a
// unit.
constexpr qsizetype kMaxMessageBytes = 3 * qsizetype(ErrorRecordReader::kMaxMessageLength);

// Takes an optional sign and then at least one ASCII digit: "-1743" passes, while "", "+" and "1
// 2" do not. The range is left to recordNumber().
bool isDecimal(const QByteArray& text)
{
    qsizetype i = 0;
    if (!text.isEmpty() && (text.front() == '+' || text.front() == '-'))
        ++i;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (text.at(i) < '0' || text.at(i) > '9')
            return false;
    }
    return true;
}

} // namespace

// m_endLine is built from the member, not from the moved-from parameter, so m_marker must stay
// declared before it in the class.
ErrorRecordReader::ErrorRecordReader(QByteArray marker)
    : m_marker(std::move(marker))
    , m_endLine(m_marker + "TQERROREND")
{
}

void ErrorRecordReader::feed(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (!m_pendingBreak.isEmpty()) {
            // NEL is C2 85; U+2028 and U+2029 are E2 80 A8 and E2 80 A9.
            const auto lead = static_cast<unsigned char>(m_pendingBreak.front());
            if (lead == 0xC2 && byte == 0x85) {
                m_pendingBreak.clear();
                endLine();
                continue;
            }
            if (lead == 0xE2 && m_pendingBreak.size() == 1 && byte == 0x80) {
                m_pendingBreak.append(char(byte));
                continue;
            }
            if (lead == 0xE2 && m_pendingBreak.size() == 2 && (byte == 0xA8 || byte == 0xA9)) {
                m_pendingBreak.clear();
                endLine();
                continue;
            }
            // The held bytes were ordinary text after all. The current byte is still to be judged
            // below, as it may itself begin a break: E2 C2 85 keeps E2 and then ends the line.
            const QByteArray held = std::exchange(m_pendingBreak, QByteArray());
            for (const char c : held)
                appendToLine(c);
        }
        if (byte >= 0x0A && byte <= 0x0D)
            endLine();
        else if (byte == 0xC2 || byte == 0xE2)
            m_pendingBreak.append(char(byte));
        else
            appendToLine(char(byte));
    }
}

void ErrorRecordReader::appendToLine(char byte)
{
    // Counted even when the byte is not stored, so that endLine() can tell a cut line from a whole
    // one.
    ++m_lineLength;
    // What the line can be: a record line or an end line (the marker and a
    // few bytes), or, inside a record, a message line up to what the
    // message still takes.
    qsizetype keep = m_marker.size() + kMaxRecordLineLength + 1;
    if (m_inRecord && !m_messageFull)
        keep = std::max(keep, kMaxMessageBytes - m_message.size() + 1);
    if (m_line.size() < keep)
        m_line.append(byte);
}

void ErrorRecordReader::endLine()
{
    const bool marked = !m_marker.isEmpty() && m_line.startsWith(m_marker);
    if (marked && m_inRecord && m_lineLength == m_endLine.size() && m_line == m_endLine) {
        endRecord();
    } else if (const std::optional<qint64> number = marked ? recordNumber() : std::nullopt) {
        // The open record is closed first so that isFull() counts it: after the 1000th, no new
        // record begins and the lines that follow are dropped.
        if (m_inRecord)
            endRecord();
        if (!isFull())
            beginRecord(*number);
    } else if (m_inRecord && !m_messageFull) {
        // Lines are joined by line feeds; leading empty lines are dropped.
        if (!m_message.isEmpty())
            m_message.append('\n');
        m_message.append(m_line);
        // A line that was cut short also fills the message; otherwise later lines would be joined
        // on as if nothing had been lost.
        if (m_message.size() >= kMaxMessageBytes || m_line.size() < m_lineLength) {
            m_message.truncate(kMaxMessageBytes);
            m_messageFull = true;
        }
    }
    m_line.clear();
    m_lineLength = 0;
}

std::optional<qint64> ErrorRecordReader::recordNumber() const
{
    if (m_lineLength > m_marker.size() + kMaxRecordLineLength)
        return std::nullopt;
    const QByteArray rest = m_line.mid(m_marker.size());
    if (!rest.startsWith("TQERROR;"))
        return std::nullopt;
    QList<QByteArray> pieces;
    for (const QByteArray& piece : rest.split(';')) {
        if (!piece.isEmpty())
            pieces.append(piece);
    }
    // "TQERROR;1;-1743" gives three pieces and the value -1743. A number beyond 64 bits fails in
    // toLongLong(), and the line is then message text if a record is open.
    if (pieces.size() != 3 || pieces.at(1) != "1" || !isDecimal(pieces.at(2)))
        return std::nullopt;
    bool ok = false;
    const QByteArray digits = pieces.at(2).startsWith('+') ? pieces.at(2).mid(1) : pieces.at(2);
    const qint64 value = digits.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

void ErrorRecordReader::beginRecord(qint64 number)
{
    m_inRecord = true;
    m_number = number;
    m_message.clear();
    m_messageFull = false;
}

void ErrorRecordReader::endRecord()
{
    m_inRecord = false;
    QString message = QString::fromUtf8(m_message);
    // The byte limit lets 196608 ASCII bytes through, three times the limit in UTF-16 units, so
    // the decoded text is cut again.
    message.truncate(kMaxMessageLength);
    m_message.clear();
    m_errors.append(Platform::Error(
        BashTaskExecutionResult::ErrorDomain, m_number, { { Platform::Error::LocalizedDescriptionKey, message } }));
}

std::optional<QList<Platform::Error>> ErrorRecordReader::finish()
{
    const QByteArray held = std::exchange(m_pendingBreak, QByteArray());
    for (const char c : held)
        appendToLine(c);
    endLine();
    // Output may stop before the end line; the open record still counts.
    if (m_inRecord)
        endRecord();
    if (m_errors.isEmpty())
        return std::nullopt;
    return std::exchange(m_errors, {});
}
