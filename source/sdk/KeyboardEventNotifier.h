#pragma once
/// \file KeyboardEventNotifier.h
/// The short-lived node that the main window broadcasts through the kernel for every key event.

#include "Node.h"

#include <cstdint>

namespace kalvex {

/// One key press or release. The main window points the kernel's `m_pKeyboardEvent` at a
/// notifier and then back to null; listeners link an
/// `AttributePointer<KeyboardEventNotifier>` of their own to that attribute.
class KeyboardEventNotifier : public virtual Node
{
    KALVEX_DECLARE_CLASS(KeyboardEventNotifier)

public:
    KeyboardEventNotifier();
    /// Copies kind, key and modifiers; the copy is a node of its own.
    KeyboardEventNotifier(const KeyboardEventNotifier &cOther);
    KeyboardEventNotifier &operator=(const KeyboardEventNotifier &cOther);
    ~KeyboardEventNotifier() override;

    int32_t m_iKind = 0;      ///< 0 key pressed, 1 key released
    int32_t m_iKey = 0;       ///< the Qt key code
    int32_t m_iModifiers = 0; ///< the Qt keyboard modifier flags
};

} // namespace kalvex
