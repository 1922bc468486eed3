#pragma once

// What the applications list highlights, what it holds as selected and
// what the right-hand pane shows must be one item (or none for all three).

#include "Model/AppsList/AppsListEntry.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListDataDisplayController.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Main/AppsListVC.h"

#include <string>

#include <QPoint>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace ViewsTestSupport {

inline std::string nameOf(const std::shared_ptr<AppsListEntry>& item)
{
    return item ? "\"" + item->displayName().toStdString() + "\"" : std::string("none");
}

// Empty when the three agree, else what each of them shows.
inline std::string paneAndListMismatch(ApplicationsVC& screen)
{
    AppsListVC& list = *screen.appsListVC();
    const auto highlighted
        = list.dataDisplayController()->appItemAtRowIndex(list.appContainersOutlineView()->selectedRow());
    const auto held = list.getSelectedAppItem();
    const auto shown = screen.appDependenciesVC()->selectedAppItem();
    if (highlighted == held && held == shown)
        return {};
    return "highlighted " + nameOf(highlighted) + ", selected " + nameOf(held) + ", the pane shows " + nameOf(shown);
}

// A click in the middle of the row, as the user selects it.
inline void clickRowOfList(AppsListVC& list, qsizetype row)
{
    AppsListOutlineView& outline = *list.appContainersOutlineView();
    outline.scrollRowToVisible(row);
    const QRectF rect = outline.rectOfRow(row);
    const QPoint point(int(rect.center().x()), int(rect.center().y()) - outline.verticalScrollBar()->value());
    QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, point);
}

} // namespace ViewsTestSupport
