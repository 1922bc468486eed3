#pragma once

#include <QVariantMap>

#include <cstdint>

// Whoever keeps the recommendation that is due: its type (0 watch the
// Trash, 1 finish removing applications in the Trash, 2 remove leftovers)
// and the data that goes with it.
class RecommendationListenerProtocol {
public:
    virtual ~RecommendationListenerProtocol() = default;
    virtual void showAlertButtonForRecommendationType(int32_t type, const QVariantMap& info) = 0;
};
