#pragma once

#include <QIcon>
#include <QString>

#include <memory>

// One application of the close-before-removal question: its name and icon
// (a null icon when it has none).
class AppNameWithIcon {
public:
    static std::shared_ptr<AppNameWithIcon> initWithNameAndIcon(QString name, QIcon icon)
    {
        return std::make_shared<AppNameWithIcon>(std::move(name), std::move(icon));
    }
    AppNameWithIcon(QString name, QIcon icon)
        : m_name(std::move(name))
        , m_icon(std::move(icon))
    {
    }

    const QString& name() const { return m_name; }
    const QIcon& icon() const { return m_icon; }

private:
    const QString m_name;
    const QIcon m_icon;
};
