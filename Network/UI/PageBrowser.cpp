/*
 * Shows a local page and limits what it can read to the page's own folder. Addresses are turned
 * into canonical paths and compared with m_folder, which is set before setSource() because that
 * call already reads through loadResource(). Clicks are resolved and signalled, not followed,
 * except for jumps within the page.
 */
#include "Network/UI/PageBrowser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

PageBrowser::PageBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QUrl absolute = source().isValid() ? source().resolved(link) : link;
        // A bare fragment such as "#top" has no path of its own and only scrolls.
        if (absolute.scheme() == QLatin1String("file") && link.path().isEmpty() && link.hasFragment()) {
            scrollToAnchor(link.fragment());
            return;
        }
        emit linkRequested(absolute);
    });
}

bool PageBrowser::loadPageFile(const QUrl& fileUrl)
{
    const QFileInfo file(fileUrl.toLocalFile());
    if (!fileUrl.isLocalFile() || !file.isFile())
        return false;
    m_folder = QFileInfo(file.canonicalFilePath()).absolutePath();
    setSource(fileUrl, QTextDocument::HtmlResource);
    // The page sets its own margins.
    document()->setDocumentMargin(0);
    return true;
}

void PageBrowser::loadHtmlText(const QString& html)
{
    m_folder.clear();
    setSource(QUrl());
    setHtml(html);
    document()->setDocumentMargin(0);
}

QString PageBrowser::pathInsidePageFolder(const QUrl& url) const
{
    if (m_folder.isEmpty() || !url.isLocalFile())
        return {};
    const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // The added slash keeps out neighbours: for /tmp/page, the path /tmp/page2/a.png does not
    // match. A file that does not exist has an empty canonical path and is refused too.
    if (canonical.isEmpty() || !canonical.startsWith(m_folder + QLatin1Char('/')))
        return {};
    return canonical;
}

bool PageBrowser::isInsidePageFolder(const QUrl& url) const
{
    return !pathInsidePageFolder(url).isEmpty();
}

QVariant PageBrowser::loadResource(int, const QUrl& name)
{
    const QUrl absolute = source().isValid() ? source().resolved(name) : name;
    const QString path = pathInsidePageFolder(absolute);
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxResourceBytes || !file.open(QIODevice::ReadOnly))
        return {};
    // Capped again in case the file grew after its size was checked.
    return file.read(kMaxResourceBytes);
}
