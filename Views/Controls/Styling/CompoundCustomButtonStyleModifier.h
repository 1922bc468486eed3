#pragma once

#include "Views/Controls/Styling/CustomButtonStyleModifier.h"
#include "Views/Controls/Styling/CustomButtonStyleDefaultModifier.h"

#include <QList>

#include <initializer_list>
#include <memory>

// An ordered list of modifiers run one after the other over the same style:
// a later one overwrites what an earlier one set in the same field.
class CompoundCustomButtonStyleModifier : public CustomButtonStyleModifier {
public:
    using Member = std::shared_ptr<const CustomButtonStyleModifier>;

    CompoundCustomButtonStyleModifier() = default;
    explicit CompoundCustomButtonStyleModifier(QList<Member> modifiers);
    // The convenience form: predefined edits, held in the same order.
    CompoundCustomButtonStyleModifier(std::initializer_list<CustomButtonStyleDefaultModifier> modifiers);

    const QList<Member>& modifiers() const { return m_modifiers; }
    void modify(CustomButtonStyle& style) const override;

private:
    QList<Member> m_modifiers;
};
