#pragma once
// The option panel of the ambient-occlusion map in the extraction dialog.

#include "Bakeworks/ComponentUI.h"

namespace kalvex {

class AOBakerComponent;

/// The common sections of a map panel and the editors of the occlusion settings the user
/// sets (quality, darkness, contrast, tolerance, back lights, custom depth).
/// Thread-safety: GUI thread only.
class AOBakerUI : public ::ComponentUI
{
public:
    explicit AOBakerUI(AOBakerComponent *pComponent);
    ~AOBakerUI() override;

    /// Builds the root widget.
    void Initialize() override;
    QWidget *RootWidget() override { return m_pRoot; }

private:
    QWidget *m_pRoot = nullptr;
    AOBakerComponent *m_pOcclusion = nullptr;
};

} // namespace kalvex
