#pragma once
// Small services that every part of the layer panel reads.

#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"

namespace GUI::LayerPanel {

inline kalvex::detail::InterfaceServices &PanelServices()
{
    return kalvex::detail::InterfaceServices::Current();
}

/// The preference "showlayermask"; off without preferences.
inline bool ShowLayerMask()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences && pPreferences->showlayermask.Value();
}

/// The main window's status line: type 1 yellow, 2 red.
inline void Status(const QString &sText, int iType)
{
    kalvex::detail::ApplicationServices::Current().SetStatus(sText, iType);
}

/// Shows in red a refusal that the active sculpt layer's lock to another level than the active
/// one caused, and remembers it for `TakeBackLockWarning`.
void ShowLockWarning(const QString &sText);
/// Clears the status line when it still shows the remembered refusal and its cause is gone:
/// the geometry has no active sculpt layer, or the layer is locked to the active level.
void TakeBackLockWarning(const kalvex::Geometry *pGeometry);

/// Takes back the undo step stored last, as an undo does; nothing without undo buffers.
void UndoLastStep();

} // namespace GUI::LayerPanel
