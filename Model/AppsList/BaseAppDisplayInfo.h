#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <memory>

class AppDependencyItem;

// What the applications list shows about one application item. Every field
// may be read and written; a null date or string means "none". The item
// rewrites it whenever its related files change.
class BaseAppDisplayInfo {
public:
    BaseAppDisplayInfo() = default;
    virtual ~BaseAppDisplayInfo() = default;

    virtual QDateTime creationDate() const { return m_creationDate; }
    virtual void setCreationDate(const QDateTime& date) { m_creationDate = date; }

    // The application's main bundle among its related files.
    virtual std::shared_ptr<AppDependencyItem> mainBundleDependencyItem() const { return m_mainBundleDependencyItem; }
    virtual void setMainBundleDependencyItem(const std::shared_ptr<AppDependencyItem>& item)
    {
        m_mainBundleDependencyItem = item;
    }

    virtual bool isLeftover() const { return m_isLeftover; }
    virtual void setIsLeftover(bool leftover) { m_isLeftover = leftover; }

    virtual QString pathToIcon() const { return m_pathToIcon; }
    virtual void setPathToIcon(const QString& path) { m_pathToIcon = path; }

    virtual QString displayName() const { return m_displayName; }
    virtual void setDisplayName(const QString& name) { m_displayName = name; }

    // The name of the bundle's executable.
    virtual QString binaryName() const { return m_binaryName; }
    virtual void setBinaryName(const QString& name) { m_binaryName = name; }

    virtual QDateTime lastAccessDate() const { return m_lastAccessDate; }
    virtual void setLastAccessDate(const QDateTime& date) { m_lastAccessDate = date; }

    // A leftover shows the leftover image; otherwise the icon file (or the
    // workspace's icon of the file, an application's own icon) at
    // pathToIcon; without one the generic document icon.
    virtual QImage loadIcon() const;
    // The same for the given values; reads files, on any thread.
    static QImage iconOf(bool leftover, const QString& pathToIcon);

    // Name of the image a leftover shows, a resource of the main bundle.
    static QString leftoverIconName();

private:
    QDateTime m_creationDate;
    std::shared_ptr<AppDependencyItem> m_mainBundleDependencyItem;
    bool m_isLeftover = true;
    QString m_pathToIcon;
    QString m_displayName;
    QString m_binaryName;
    QDateTime m_lastAccessDate;
};
