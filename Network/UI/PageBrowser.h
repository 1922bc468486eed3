#pragma once

#include <QTextBrowser>
#include <QUrl>

// Shows a downloaded page (simple HTML and pictures) without running
// anything: a text browser that reads only files inside the page's own
// folder, no larger than a page needs, and that follows no link by itself.
// Every click on a link reaches linkRequested with the absolute address,
// for the window to decide.
class PageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    static constexpr qint64 kMaxResourceBytes = 8LL * 1024 * 1024;

    explicit PageBrowser(QWidget* parent = nullptr);

    // Shows the page file; its folder becomes the one the page may read
    // from. False when the file cannot be shown.
    bool loadPageFile(const QUrl& fileUrl);
    // Shows a text with no folder to read from.
    void loadHtmlText(const QString& html);

    // Whether a file address lies inside the folder of the page shown (no
    // link on the way leads out of it).
    bool isInsidePageFolder(const QUrl& url) const;
    const QString& pageFolder() const { return m_folder; }

    QVariant loadResource(int type, const QUrl& name) override;

signals:
    void linkRequested(const QUrl& url);

private:
    // The canonical path of a file inside the page folder; empty otherwise.
    QString pathInsidePageFolder(const QUrl& url) const;

    QString m_folder;
};
