// Removing the finest level of a geometry.

#include "mesh/XGeometry.h"

#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/Layer3D.h"
#include "subdivision/XSubdivisionLevel.h"

namespace kalvex {

namespace {

/// A refusal: a critical box, after which the interrupted gesture must not go on.
void Refuse(const QString &sText)
{
    detail::ApplicationServices::Current().MessageBox(Kernel::mtCritical, ApplicationTitle(), sText);
    detail::InterfaceServices::Current().SetMouseButtonHeld(false);
}

} // namespace

bool XGeometry::RemoveHighestLevel()
{
    XSubdivisionLevel *pHighest = GetHighestLevel();
    if (!pHighest)
        return false;
    const XSubdivisionLevel *pActive = GetActiveLevel();
    if (pActive && pActive->ID() == pHighest->ID())
    {
        Refuse(tr("You cannot remove the active level!"));
        return false;
    }
    // Hidden: active and mapped, but not visible. Removing the level would lose those faces'
    // shape for good, as the level below does not show them.
    constexpr unsigned char iHiddenBits = Topology::stateActive | Topology::stateMapped | Topology::stateVisible;
    constexpr unsigned char iHidden = Topology::stateActive | Topology::stateMapped;
    for (unsigned f = 0; f < pHighest->FaceCount(); ++f)
        if ((pHighest->FaceState(f) & iHiddenBits) == iHidden)
        {
            Refuse(tr("Error: The highest level cannot be deleted because one or more of its faces are hidden.\n"
                      "Please unhide these faces, step down, and try again."));
            return false;
        }

    if (XSubdivisionLevel *pBelow = pHighest->LevelBelow())
        pBelow->m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
    for (XLayer *pLayer = m_pFirstLayer; pLayer; pLayer = pLayer->m_pNext)
        if (auto *pSculptLayer = dynamic_cast<Layer3D *>(pLayer))
            pSculptLayer->RemoveLevelData(pHighest);
    delete pHighest;
    return true;
}

} // namespace kalvex
