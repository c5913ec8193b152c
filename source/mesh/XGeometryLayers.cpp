// The geometry's sculpt layers: making, deleting, choosing the active one and the layer data
// that the exported interface hands out.
#include "mesh/XGeometry.h"

#include "Error.h"
#include "Kernel.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "subdivision/XSubdivisionLevel.h"

#include <new>

namespace kalvex {

namespace {

// A layer counts as within itself, and a null layer is within nothing, so an unset mirror layer
// needs no test by the caller.
bool IsWithinLayer(const XLayer *pLayer, const XLayer *pAncestor)
{
    for (; pLayer; pLayer = pLayer->m_pParent)
        if (pLayer == pAncestor)
            return true;
    return false;
}

} // namespace

unsigned XGeometry::LayerCount() const
{
    return XLayerContainer::LayerCount();
}

LayerMeshData *XGeometry::LayerData(unsigned iIndex, const SubdivisionLevel *pLevel) const
{
    const auto *pLayer = dynamic_cast<const Layer3D *>(Layer(iIndex));
    const auto *pConcrete = dynamic_cast<const XSubdivisionLevel *>(pLevel);
    // Data is handed out for the locked level alone; an unlocked layer has a null lock, which
    // never equals pConcrete, and so yields null.
    if (!pLayer || !pConcrete || pLayer->m_pLock.Value() != pConcrete)
        return nullptr;
    return pLayer->FindLayerLevel(pConcrete);
}

LayerMeshData *XGeometry::LayerData(const QString &sName) const
{
    for (unsigned i = 0; i < LayerCount(); ++i)
    {
        XLayer *pLayer = Layer(i);
        if (!pLayer || pLayer->Name() != sName)
            continue;
        // The first layer with the name decides: if it is no Layer3D the answer is null, even when
        // a later sculpt layer has the same name.
        const auto *pSculpt = dynamic_cast<const Layer3D *>(pLayer);
        return pSculpt ? pSculpt->FindLayerLevel(pSculpt->m_pLock.Value()) : nullptr;
    }
    return nullptr;
}

Layer3D *XGeometry::CreateSculptLayer(Layer3D *pAfter, Layer3D *pSource)
{
    Layer3D *pLayer = Layer3D::Create(this, pSource);
    // A failed creation leaves the stack as it was.
    if (pLayer)
        InsertLayer(pLayer, pAfter);
    return pLayer;
}

void XGeometry::DeleteSculptLayer(Layer3D *pLayer)
{
    if (!pLayer)
        return;
    // A layer without a lock passes this test whichever level is active.
    if (XSubdivisionLevel *pLock = pLayer->m_pLock.Value(); pLock && pLock != GetActiveLevel())
    {
        detail::ApplicationServices::Current().MessageBox(Kernel::mtCritical, ApplicationTitle(),
                                                          tr("Layer can be deleted on the locked level only!"));
        detail::InterfaceServices::Current().SetMouseButtonHeld(false);
        return;
    }
    // The layer's children go with it; a mirror layer among them must not be left behind.
    if (IsWithinLayer(m_pMirrorLayer, pLayer))
        m_pMirrorLayer = nullptr;
    // This has to follow the mirror test, which reads the parent links of layers that are deleted
    // here.
    DeleteLayer(pLayer);
}

void XGeometry::SetActiveLayer(kalvex::Layer *pLayer)
{
    // A layer of another class casts to null, which leaves the geometry without an active sculpt
    // layer.
    SetActiveSculptLayer(dynamic_cast<Layer3D *>(pLayer));
}

void XGeometry::SetActiveSculptLayer(Layer3D *pLayer)
{
    XLayerContainer::SetActiveLayer(pLayer);
    const Preferences *pPreferences = Kernel()->Preferences();
    const bool bShowMask = pPreferences && pPreferences->showlayermask.Value();
    for (XSubdivisionLevel *pLevel = GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
    {
        // A null layer clears the pointer on every level, so none keeps data of the former layer.
        LayerLevel *pData = pLayer ? pLayer->FindLayerLevel(pLevel) : nullptr;
        pLevel->m_pActiveLayer = pData;
        // The level's data pointer is already switched at this point; the preference decides just
        // whether renderers are told and the mask is shown.
        if (!bShowMask)
            continue;
        for (MeshRenderer *pRenderer : pLevel->m_aRenderers)
            pRenderer->OnMeshChange();
        if (pData)
            pData->ShowMaskOnLevel();
    }
}

} // namespace kalvex
