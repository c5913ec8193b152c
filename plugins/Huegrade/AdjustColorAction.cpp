/*
 * Offers the layer correction dialog as a hotkey action, and ignores the activation while there is
 * no scene or the scene has no active texture.
 */
#include "AdjustColorAction.h"

#include "AdjustColor.h"
#include "Kernel.h"
#include "Scene.h"

namespace kalvex {

AdjustColorAction::AdjustColorAction()
{
    SetName(QStringLiteral("Adjust Color..."));
}

AdjustColorAction::~AdjustColorAction() = default;

int AdjustColorAction::DefaultHotkey() const
{
    return 0x40000 + 0x4D;
}

void AdjustColorAction::OnActivate(bool)
{
    Scene *pScene = Kernel()->Scene();
    if (pScene && pScene->ActiveTexture())
        OpenAdjustColor();
}

} // namespace kalvex
