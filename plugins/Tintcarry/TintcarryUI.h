#pragma once
/// \file TintcarryUI.h
/// The option panel of the Tint Carry component in the extraction dialog.

#include "Bakeworks/ComponentUI.h"

namespace kalvex {

class Tintcarry;

/// The common sections of a map panel and the editors of "channel" and "layerindex".
/// Thread-safety: GUI thread only.
class TintcarryUI : public ::ComponentUI
{
public:
    explicit TintcarryUI(Tintcarry *pComponent);
    ~TintcarryUI() override;

    /// Builds the root widget.
    void Initialize() override;
    QWidget *RootWidget() override { return m_pRoot; }

private:
    QWidget *m_pRoot = nullptr;
    Tintcarry *m_pTintcarry = nullptr;
};

} // namespace kalvex
