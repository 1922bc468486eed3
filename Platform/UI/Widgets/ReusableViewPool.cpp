/*
 * Hands out widgets by identifier, from a list of kept ones or from a registered factory. Each
 * view carries its identifier as a dynamic property, written when the factory makes it and read
 * back when it is recycled, so the pool needs no table of the views in use. Kept views are held
 * through QPointer, because their parent widgets own them and may delete them at any time.
 * Recycling sets a flag that the next hidePooledViews call uses up.
 */
#include "Platform/UI/Widgets/ReusableViewPool.h"

#include "Platform/UI/Widgets/TableCellView.h"
#include "Platform/UI/Widgets/TableRowView.h"

#include <utility>

namespace Platform {

namespace {

const char* const IdentifierProperty = "briskoViewIdentifier";

} // namespace

void ReusableViewPool::registerViewFactory(const QString& identifier, ViewFactory factory)
{
    m_factories.insert(identifier, std::move(factory));
}

void ReusableViewPool::setViewIdentifier(QWidget* view, const QString& identifier)
{
    if (view)
        view->setProperty(IdentifierProperty, identifier);
}

QString ReusableViewPool::viewIdentifier(const QWidget* view)
{
    return view ? view->property(IdentifierProperty).toString() : QString();
}

QWidget* ReusableViewPool::makeNewView(const QString& identifier) const
{
    const auto factory = m_factories.constFind(identifier);
    // Catches an unknown identifier as well as one registered with an empty std::function, whose
    // call would throw.
    if (factory == m_factories.constEnd() || !*factory)
        return nullptr;
    QWidget* view = (*factory)();
    setViewIdentifier(view, identifier);
    return view;
}

QWidget* ReusableViewPool::makeViewWithIdentifier(const QString& identifier, const QWidget* preferredParent)
{
    QList<QPointer<QWidget>>& pool = m_pool[identifier];
    // Drops views deleted along with their parents, so that the search below can dereference each
    // entry.
    pool.removeIf([](const QPointer<QWidget>& view) { return view.isNull(); });
    // Without a match for the parent the most recently kept view is taken; an empty list gives -1
    // and leads to the factory.
    qsizetype found = pool.size() - 1;
    if (preferredParent) {
        for (qsizetype index = pool.size() - 1; index >= 0; --index) {
            if (pool.at(index)->parentWidget() == preferredParent) {
                found = index;
                break;
            }
        }
    }
    if (found >= 0) {
        QWidget* view = pool.takeAt(found);
        if (auto* rowView = qobject_cast<TableRowView*>(view))
            rowView->prepareForReuse();
        else if (auto* cell = qobject_cast<TableCellView*>(view))
            cell->prepareForReuse();
        return view;
    }
    return makeNewView(identifier);
}

void ReusableViewPool::makeViewAhead(const QString& identifier, QWidget* parent)
{
    QWidget* view = makeNewView(identifier);
    if (!view)
        return;
    // Hidden until a row takes it, also when the outline is shown.
    view->setParent(parent);
    view->hide();
    m_pool[identifier].append(view);
}

void ReusableViewPool::recycleView(QWidget* view)
{
    if (!view)
        return;
    const QString identifier = viewIdentifier(view);
    // deleteLater keeps the view alive until control is back in the event loop, so a caller still
    // working with it is not cut off.
    if (identifier.isEmpty()) {
        view->hide();
        view->deleteLater();
        return;
    }
    m_pool[identifier].append(view);
    m_hidePooledViews = true;
}

void ReusableViewPool::hidePooledViews()
{
    if (!std::exchange(m_hidePooledViews, false))
        return;
    for (const QList<QPointer<QWidget>>& pool : std::as_const(m_pool)) {
        for (const QPointer<QWidget>& view : pool) {
            // isHidden, not isVisible: a view inside a hidden parent is not visible either, but
            // would appear with that parent unless hidden itself.
            if (view && !view->isHidden())
                view->hide();
        }
    }
}

} // namespace Platform
