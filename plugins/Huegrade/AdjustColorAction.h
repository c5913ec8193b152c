#pragma once
/// \file AdjustColorAction.h
/// The hotkey action "Adjust Color...".

#include "Action.h"

namespace kalvex {

/// On Ctrl+M: opens the correction dialog while the scene has an active texture.
/// Thread-safety: GUI thread only.
class AdjustColorAction : public Action
{
public:
    AdjustColorAction();
    ~AdjustColorAction() override;

    /// Ctrl+M: the Ctrl bit 0x40000 and the key code of M.
    int DefaultHotkey() const override;
    void OnActivate(bool bRepeat) override;
};

} // namespace kalvex
