#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace Platform {

// The views of an outline that no row shows now, kept by identifier for
// the next row that asks for one of that identifier; a registered factory
// makes a new one when none is kept. A view given back stays where it is,
// shown, until hidePooledViews: a reload gives most of its views straight
// back to the rows, and hiding and showing them again cost more than the
// reload itself.
class ReusableViewPool {
public:
    using ViewFactory = std::function<QWidget*()>;

    void registerViewFactory(const QString& identifier, ViewFactory factory);
    // A kept view of that identifier (one inside preferredParent first, as
    // it needs no new parent), prepared for reuse; else a new one from the
    // factory; none when there is no factory.
    QWidget* makeViewWithIdentifier(const QString& identifier, const QWidget* preferredParent);
    // Keeps a new view of that identifier from its factory, hidden inside
    // parent, so that a later row takes it instead of making one.
    void makeViewAhead(const QString& identifier, QWidget* parent);
    // Keeps the view for a later row; a view without an identifier, which
    // nobody can ask for again, is deleted.
    void recycleView(QWidget* view);
    // Hides the views given back since the last call and still kept.
    void hidePooledViews();

    static void setViewIdentifier(QWidget* view, const QString& identifier);
    static QString viewIdentifier(const QWidget* view);

private:
    QWidget* makeNewView(const QString& identifier) const;

    QHash<QString, ViewFactory> m_factories;
    QHash<QString, QList<QPointer<QWidget>>> m_pool;
    // Views came back still shown.
    bool m_hidePooledViews = false;
};

} // namespace Platform
