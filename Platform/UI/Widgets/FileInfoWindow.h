#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace Platform {

// The information window of a file, folder or application: what the Mac's
// file manager shows for its "Show Info" service. One window per path; a
// second request brings the open one forward.
class FileInfoWindow : public QWidget {
    Q_OBJECT
public:
    // Opens (or brings forward) the window of the path; none for a path
    // that does not exist.
    static FileInfoWindow* showInfoForPath(const QString& path);
    // The window of the path that is open now, if any.
    static FileInfoWindow* windowForPath(const QString& path);

    const QString& path() const { return m_path; }
    // The rows shown, "Label: value", in order.
    QStringList shownRows() const;

private:
    explicit FileInfoWindow(const QString& path);
    void addRow(const QString& label, const QString& value);

    QString m_path;
    QList<QPair<QLabel*, QLabel*>> m_rows;
};

} // namespace Platform
