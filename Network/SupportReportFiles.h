#pragma once

#include <QString>
#include <QStringList>

// The diagnostic reports written for messages to the maker's support in
// this run, each "report.txt" in a fresh temporary folder of its own. A
// report handed to a mail program stays while the program runs (the mail
// program may read it only when the message is sent, and it ends with the
// program, in the program's sandbox); it goes with its folder when the
// program ends, or at once when no mail program took the message. Main
// thread only.
class SupportReportFiles {
public:
    static SupportReportFiles& shared();

    // The report stays until the program ends.
    void keep(const QString& reportPath);
    // The file and then its folder, once empty; nothing else is touched.
    void remove(const QString& reportPath);
    // Every report kept (what the end of the program does).
    void removeAll();
    const QStringList& kept() const { return m_kept; }

private:
    SupportReportFiles();

    QStringList m_kept;
};
