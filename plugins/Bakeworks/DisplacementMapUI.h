#pragma once
// The option panel of a displacement map and of a vector displacement map.

#include "ComponentUI.h"

namespace kalvex {
class DisplacementMap;
} // namespace kalvex

/// The vector form names the vector map, offers its "space" and hides the locator choice
/// (a vector map always uses the subdivision locator) except in test mode; the height form
/// offers "normalizetosearchdistance", editable only with the ray caster.
/// Thread-safety: GUI thread only.
class DisplacementMapUI : public ComponentUI
{
    Q_OBJECT

public:
    DisplacementMapUI(kalvex::DisplacementMap *pComponent, bool bVector);
    ~DisplacementMapUI() override;

    /// Builds the root widget.
    void Initialize() override;
    QWidget *RootWidget() override { return m_pRoot; }

    bool IsVector() const { return m_bVector; }

private:
    QWidget *m_pRoot = nullptr;
    kalvex::DisplacementMap *m_pMap = nullptr;
    const bool m_bVector;
};
