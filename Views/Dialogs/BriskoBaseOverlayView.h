#pragma once

#include "Views/Dialogs/OverlayView.h"

#include "Views/Details/AttributedTextField.h"

#include <QPointer>

// The view of a slide of the guided tour: the dimming with a hole over
// every highlight rectangle among its direct subviews, and the hint on the
// tour's shortcut beside the applications list, whose rectangle it keeps
// under `appsListViewKey` without cutting a hole for it.
class BriskoBaseOverlayView : public OverlayView {
    Q_OBJECT
public:
    static QString appsListViewKey() { return QStringLiteral("BriskoBaseOverlayView::appsListViewKey"); }
    // The hint's distance from the view's leading edge until the list
    // places it, and from the view's trailing edge.
    static constexpr double kShortcutLeading = 10;
    static constexpr double kShortcutTrailing = 100;

    explicit BriskoBaseOverlayView(QWidget* parent = nullptr);

    void setRect(const QRectF& rect, const QString& key) override;
    bool shouldHighlightRectForKey(const QString& key) const override;

    AttributedTextField* shortcutTextField() const { return m_shortcutTextField; }
    // The constants of the hint's top and leading constraints.
    double shortcutLabelTopConstraint() const { return m_shortcutTop; }
    double shortcutLabelLeadingConstraint() const { return m_shortcutLeading; }

protected:
    QList<QRectF> rectsToCut() const override;
    void resizeEvent(QResizeEvent* event) override;
    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void awakeFromNib();
    void placeShortcutLabel();

    QPointer<AttributedTextField> m_shortcutTextField;
    double m_shortcutTop = 0;
    double m_shortcutLeading = kShortcutLeading;
};
