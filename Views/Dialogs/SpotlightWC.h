#pragma once

#include "Platform/UI/Widgets/TableView.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>

class QLabel;
class SpinningProgressIndicator;
class SpotlightWindow;

namespace Platform {
class Button;
class MetadataPredicate;
class MetadataQuery;
class Timer;
} // namespace Platform

// The document search balloon: next to the question button of a document
// type it searches the computer for files with the type's extensions and
// lists them by icon and name. The list refreshes every 5 s while the
// search gathers; the search stops when gathering ends, when the balloon
// closes, or when the user clicks elsewhere.
class SpotlightWC : public QObject, public Platform::TableViewDataSource, public Platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int Width = 360;
    static constexpr int Height = 300;
    static constexpr double RefreshInterval = 5.0;
    static inline const QString CellIdentifier = QStringLiteral("MainCell");

    static SpotlightWC* sharedController();
    ~SpotlightWC() override;

    // The point is the question button's top left corner in global
    // coordinates; the balloon stands above it, reaching to its left.
    void showControllerAtPosition(const QPoint& point, const QStringList& documentsTypes);
    void showControllerAtPosition(const QPoint& point);
    void startSpotlightSearchForTypes(const QStringList& types);
    void stopSearching();
    void updateResults();
    void hideItself();
    void closeButtonPressed() { hideItself(); }

    // One condition per extension: the name ends, in any case, with a dot
    // and the extension, which enters as a value and never as query text.
    static Platform::MetadataPredicate predicateForTypes(const QStringList& types);
    static QString titleForTypes(const QStringList& types);

    bool isShownBalloon() const;
    const QStringList& searchTypes() const { return m_searchTypes; }
    const Platform::MetadataQuery* metadataQuery() const { return m_metadataQuery.get(); }
    bool isRefreshing() const;
    SpotlightWindow* window() const { return m_window; }
    Platform::TableView* tableViewSpotlight() const { return m_tableViewSpotlight; }
    SpinningProgressIndicator* progressIndicator() const { return m_progressIndicator; }
    QLabel* labelNoResults() const { return m_labelNoResults; }
    QLabel* titleLabel() const { return m_titleLabel; }
    Platform::Button* closeButton() const { return m_closeButton; }

    qsizetype numberOfRowsInTableView(Platform::TableView& table) override;
    QWidget* viewForTableColumn(Platform::TableView& table, const QString& columnIdentifier, qsizetype row) override;

private:
    SpotlightWC();
    void layOut();
    void observeQuery();
    void invalidateTimer();

    SpotlightWindow* m_window = nullptr;
    Platform::TableView* m_tableViewSpotlight = nullptr;
    SpinningProgressIndicator* m_progressIndicator = nullptr;
    QLabel* m_labelNoResults = nullptr;
    QLabel* m_titleLabel = nullptr;
    Platform::Button* m_closeButton = nullptr;

    QStringList m_searchTypes;
    std::unique_ptr<Platform::MetadataQuery> m_metadataQuery;
    std::shared_ptr<Platform::Timer> m_timer;
    std::shared_ptr<int> m_queryObserver;
};
