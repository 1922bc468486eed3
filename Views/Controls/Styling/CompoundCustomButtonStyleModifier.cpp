/*
 * Passes one style through its members in list order, whether they came in as shared pointers or
 * were copied from predefined edits.
 */
#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"

CompoundCustomButtonStyleModifier::CompoundCustomButtonStyleModifier(QList<Member> modifiers)
    : m_modifiers(std::move(modifiers))
{
}

CompoundCustomButtonStyleModifier::CompoundCustomButtonStyleModifier(
    std::initializer_list<CustomButtonStyleDefaultModifier> modifiers)
{
    // The initializer list's elements end with the call, so each is copied into an object of its
    // own.
    for (const CustomButtonStyleDefaultModifier& modifier : modifiers)
        m_modifiers.append(std::make_shared<CustomButtonStyleDefaultModifier>(modifier));
}

void CompoundCustomButtonStyleModifier::modify(CustomButtonStyle& style) const
{
    for (const Member& member : m_modifiers) {
        // The list constructor takes null members unchecked; they are skipped here.
        if (member)
            member->modify(style);
    }
}
