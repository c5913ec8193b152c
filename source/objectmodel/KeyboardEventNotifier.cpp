/*
 * Carries the kind, key and modifiers of a keyboard event as a node.
 */
#include "KeyboardEventNotifier.h"

namespace kalvex {

KeyboardEventNotifier::KeyboardEventNotifier()
{
    LoadTemplate(QString(), false);
}

// Copies just these three values; the Node base starts fresh instead of taking over the source's
// state.
KeyboardEventNotifier::KeyboardEventNotifier(const KeyboardEventNotifier &cOther)
    : Node(), m_iKind(cOther.m_iKind), m_iKey(cOther.m_iKey), m_iModifiers(cOther.m_iModifiers)
{
}

KeyboardEventNotifier &KeyboardEventNotifier::operator=(const KeyboardEventNotifier &cOther)
{
    m_iKind = cOther.m_iKind;
    m_iKey = cOther.m_iKey;
    m_iModifiers = cOther.m_iModifiers;
    return *this;
}

KeyboardEventNotifier::~KeyboardEventNotifier() = default;

} // namespace kalvex
