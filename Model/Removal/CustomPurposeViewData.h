/*
 * Keeps what the setters were last given and returns it through the PurposeViewData getters,
 * computing nothing itself.
 */
#pragma once

#include "Model/Removal/PurposeViewData.h"

// The title-area data as a plain value.
class CustomPurposeViewData : public PurposeViewData {
public:
    QString purposeText() const override { return m_purposeText; }
    void setPurposeText(QString text) { m_purposeText = std::move(text); }
    std::optional<uint64_t> selectedSize() const override { return m_selectedSize; }
    void setSelectedSize(std::optional<uint64_t> size) { m_selectedSize = size; }
    bool isSizeCalculated() const override { return m_isSizeCalculated; }
    void setIsSizeCalculated(bool calculated) { m_isSizeCalculated = calculated; }

private:
    QString m_purposeText = QStringLiteral("");
    // Empty means that no size has been set, which is not the same as a size of zero.
    std::optional<uint64_t> m_selectedSize;
    // Independent of the size: setSelectedSize leaves it alone, so a caller sets both.
    bool m_isSizeCalculated = false;
};
