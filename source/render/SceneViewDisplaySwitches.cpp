// The view's named display switches and its heads-up display.
#include "render/SceneView.h"

#include "render/CameraPictureDrawing.h"
#include "render/DisplayMenuChecks.h"
#include "render/HUD.h"
#include "render/XCamera.h"

#include <array>
#include <utility>

namespace kalvex {
namespace {

// Flips the switch, redraws the whole view and shows the switch in the Display menu.
void FlipDisplaySwitch(SceneView &cView, bool &bSwitch)
{
    // Flipped first, so that both the redraw and the menu update see the new value.
    bSwitch = !bSwitch;
    // The request marks the picture as outdated; with update() alone, paintGL could show the last
    // output texture, still drawn with the old switch.
    if (XCamera *pCamera = cView.Camera())
        pCamera->RequestRedraw();
    cView.update();
    // The hook may be unset, and the switch then works without a menu.
    if (detail::s_fUpdateDisplayMenuChecks)
        detail::s_fUpdateDisplayMenuChecks();
}

} // namespace

void SceneView::ToggleLight()
{
    FlipDisplaySwitch(*this, m_bLight);
}

void SceneView::ToggleCubeDisplay()
{
    FlipDisplaySwitch(*this, m_bShowCube);
}

void SceneView::ToggleSelectionHighlight()
{
    FlipDisplaySwitch(*this, m_bSelectionHighlight);
}

void SceneView::SetStencilShown(bool bShown)
{
    detail::SetStencilAllowed(*this, bShown);
}

bool SceneView::RunNamedFunction(const QString &sName)
{
    // Names are matched exactly, case included. A new named function needs an entry here and a
    // matching array size.
    static const std::array<std::pair<const char *, void (SceneView::*)()>, 3> s_aNamedFunctions = {{
        {"Toggle light", &SceneView::ToggleLight},
        {"Toggle cube display", &SceneView::ToggleCubeDisplay},
        {"Toggle selection highlight", &SceneView::ToggleSelectionHighlight},
    }};
    for (const auto &[pName, pFunction] : s_aNamedFunctions)
        if (sName == QLatin1String(pName))
        {
            (this->*pFunction)();
            return true;
        }
    return false;
}

HUD *SceneView::HeadsUpDisplay()
{
    if (!m_pHUD)
    {
        // Built on the first request, so a view that shows no messages has none; paintGL checks
        // the pointer for that reason.
        m_pHUD = new HUD(this);
        m_pHUD->setParent(this);
    }
    return m_pHUD;
}

} // namespace kalvex
