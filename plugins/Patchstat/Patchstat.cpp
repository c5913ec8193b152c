#include "Patchstat.h"

#include "PatchstatPreferences.h"
#include "Shadercoat/CgProgram.h"

#include "Kernel.h"
#include "RenderTarget.h"
#include "Texture.h"

namespace kalvex {

Patchstat *Patchstat::s_pPatchstat = nullptr;

Patchstat::Patchstat()
    : Node(QStringLiteral("Patchstat"), QString()), m_cFrameEvent(this, QString()), m_cSymmetryEvent(this, QString()),
      m_cGeometryAddedEvent(this, QString()), m_cGeometryRemovedEvent(this, QString()),
      m_cLayerAddedEvent(this, QString()), m_cLayerRemovedEvent(this, QString()),
      m_bForceRefresh(this, QStringLiteral("ForceRefreshVisibleTiles")),
      m_pKeyboard(this, QStringLiteral("KeyboardEvent"))
{
    // Outside test mode tiles are always loaded whole, and the choice is not offered.
    PatchstatPreferences::Register();
    if (!Kernel()->IsTestModeOn() && PatchstatPreferences::s_cLoadProxyTexture)
    {
        PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetVisible(false);
        PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute->SetValue(false, Attribute::tfSilent);
    }
    m_cPrevCameraMatrix.SetIdentity();

    class Kernel *pKernel = kalvex::Kernel();
    m_cFrameEvent.Connect(pKernel->m_eRedrawBegin);
    m_cSymmetryEvent.Connect(pKernel->m_eSymmetryChanged);
    m_cGeometryAddedEvent.Connect(pKernel->m_eGeometryAdded);
    m_cGeometryRemovedEvent.Connect(pKernel->m_eGeometryRemoved);
    m_cLayerAddedEvent.Connect(pKernel->m_ePaintLayerAdded);
    m_cLayerRemovedEvent.Connect(pKernel->m_ePaintLayerRemoved);
    m_pKeyboard.SetVisible(false);
    m_pKeyboard.Connect(pKernel->m_pKeyboardEvent);
    m_bForceRefresh.SetValue(false, Attribute::tfSilent);
}

Patchstat::~Patchstat()
{
    delete m_pVertexProgram;
    delete m_pFragmentProgram;
    delete m_pRenderTarget;
    delete m_pColorTexture;
    delete m_pDepthTexture;
}

void Patchstat::Initializer()
{
    s_pPatchstat = new Patchstat();
    s_pPatchstat->SetName(QStringLiteral("Patchstat"));
}

void Patchstat::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return;
    if (&cAttribute == &m_bForceRefresh)
        RedrawBuffer();
}

void Patchstat::OnEvent(const EventGate &)
{
}

void Patchstat::LoadTiles(Store<TileInfo> &, Store<HistogramEntry> &)
{
}

const MirrorEntry *Patchstat::MirrorTableEntry(unsigned iGeometryID) const
{
    const auto it = m_mMirrorTable.constFind(iGeometryID);
    return it == m_mMirrorTable.constEnd() ? nullptr : &*it;
}

} // namespace kalvex
