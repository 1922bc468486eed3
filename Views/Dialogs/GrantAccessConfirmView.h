#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace Platform {
class OpenPanel;
}

// The clickable band of the folder-access screens: filled light blue and
// edged at top and bottom, the pointing hand over all of it. A press or a
// drag on it goes no further; the release asks for the open panel. Also
// the parts both screens make alike: their texts, the folder's icon and the
// panel that chooses the folder.
class GrantAccessConfirmView : public QWidget {
    Q_OBJECT
public:
    explicit GrantAccessConfirmView(QWidget* parent = nullptr);

    static constexpr int kIconSize = 128;

    // A label showing a marked-up text in the screen's colours.
    static QLabel* makeMarkupLabel(QWidget* parent, bool wraps);
    static void setMarkup(QLabel& label, const QString& markup, const class MarkupTextBridge& bridge);
    // The workspace icon of the folder at 128 x 128 points, shown.
    static void showFolderIcon(QLabel& imageView, const QString& path);
    // The word on the band, in the screens' blue, letting clicks through.
    QLabel* makeConfirmLabel(const QString& text);
    // Observes the screen's notification, handing over its "Path".
    static void observeFolderAdded(
        const std::shared_ptr<int>& token, const QString& name, QWidget* screen, std::function<void(QString)> added);
    // The alert about a wrong folder as a sheet of the screen's window; its
    // OK offers the panel again.
    static void showWrongPathAlert(QWidget& screen, const QString& message, const QString& button,
        const QString& informative, std::function<void()> again);
    // A panel that chooses one folder, starting in `directory`.
    static std::shared_ptr<Platform::OpenPanel> makeFolderPanel(
        const QString& message, const QString& prompt, const QString& directory);

protected:
    virtual void confirmClicked() = 0;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
