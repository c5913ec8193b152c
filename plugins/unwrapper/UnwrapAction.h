#pragma once
// The hotkey action that flattens an unflattened scene and unflattens a flattened one.

#include "Action.h"

namespace kalvex {

/// Named "Flatten to UV Space", on Alt+T. Other plug-ins find it by class name and switch it
/// off while the scene must not be flattened.
/// Thread-safety: GUI thread only.
class UnwrapAction : public Action
{
    KALVEX_DECLARE_CLASS(UnwrapAction)

public:
    UnwrapAction();
    ~UnwrapAction() override;

    /// Alt+T.
    int DefaultHotkey() const override;
    bool IsEnabled() const override { return m_bEnabled; }
    void SetEnabled(bool bEnabled) override { m_bEnabled = bEnabled; }
    void OnActivate(bool bRepeat) override;

    bool m_bEnabled = true;
};

} // namespace kalvex
