/*
 * Copies one sculpt layer between meshes in three stages that share a per-vertex buffer.
 * Preprocess creates the target layer and sizes the buffer, Sample fills the entry of one target
 * vertex, and Finish writes the filled entries into the layer. Preprocess has to run first, since
 * the other two use the target level and layer it stores. The target layer gets no vertex data
 * until Finish.
 */
#include "Layer3DSampler.h"

#include "AttributeTransfer.h"

#include "Error.h"
#include "LayerMeshData.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"

#include <algorithm>

namespace kalvex {

namespace {

[[noreturn]] void RaiseLayerError(const char *pText, uint32_t iLine)
{
    throw new Error(QString::fromLatin1(pText), Error::ecGeneral, "Layer3DSampler::Preprocess",
                    "plugins/Bakeworks/AttributeTransfer", iLine);
}

} // namespace

void Layer3DSampler::Preprocess()
{
    // The type is tested at level 0 alone; Sample later reads four corners per face through
    // QuadIndex.
    if (m_pSourceLevel->Index() == 0 && m_pSourceLevel->Type() != Topology::typeQuad)
        RaiseLayerError("Layers on non-quad levels not supported yet", __LINE__);
    Geometry &cTarget = *m_cTransfer.m_pTarget.Value();
    if (cTarget.LevelCount() == 0)
        RaiseLayerError("No subdivision levels on target mesh", __LINE__);
    // The mapped level is clamped to the finest one the target has: a mapped level 5 on a target
    // with 3 levels becomes level 2. The subtraction cannot wrap, because a count of 0 has already
    // raised.
    const unsigned iLevel = std::min(m_cTransfer.MapSrcLevelToDstLevel(m_pSourceLevel->Index()), cTarget.LevelCount() - 1);
    m_pTargetLevel = cTarget.Level(iLevel);
    m_pTargetLayer = m_pTargetLevel ? m_pTargetLevel->AddLayer() : nullptr;
    if (!m_pTargetLayer)
        RaiseLayerError("Could not create sculpt layer", __LINE__);
    m_pTargetLayer->SetName(m_pSourceLayer->Name());
    SubdivisionLevel *pActive = cTarget.ActiveLevel();
    cTarget.SetActiveLevel(m_pTargetLevel);
    m_pTargetLayer->SetTransparency(m_pSourceLayer->Transparency());
    m_pTargetLayer->SetVisible(m_pSourceLayer->Visible());
    cTarget.SetActiveLevel(pActive);
    m_cTransfer.m_aCreatedLayers.Add(m_pTargetLayer);
    m_aEntries.assign(m_pTargetLevel->VertexCount(), Entry());
}

void Layer3DSampler::Sample(const SurfacePoint &cPoint, unsigned iVertex)
{
    if (iVertex >= m_aEntries.size())
        return;
    // The layer's level minus the level the point lies on. A layer on level 3 and a point on level
    // 1 give 2; a negative result means the layer's level is the coarser one, and the point is
    // carried up to the parent face.
    const int d = int(m_pSourceLevel->Index()) - int(cPoint.Mesh() == m_pSourceLevel ? m_pSourceLevel->Index()
                                                                                       : m_cTransfer.WorkingSourceLevel()->Index());
    const Vector cCoordinates = cPoint.FaceCoordinates();
    SubFace c;
    if (d < 0)
        c = SubFaceToParentFace(cPoint.FaceIndex(), cCoordinates.x, cCoordinates.y, unsigned(-d));
    else
    {
        c = FaceCoordinatesToSubFace(cCoordinates.x, cCoordinates.y, unsigned(d));
        // A face has 4^d descendants, numbered consecutively: with d = 2, face 5 starts at 80, and
        // the sub-face's own number is added to that.
        c.m_iFace += cPoint.FaceIndex() << (2 * d);
    }
    Vector aOffsets[4];
    float aMasks[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool bAny = false;
    for (unsigned j = 0; j < 4; ++j)
    {
        const unsigned iEntry = m_pSourceLayer->LayerVertexIndex(m_pSourceLevel->QuadIndex(c.m_iFace, j), false);
        if (iEntry >= m_pSourceLayer->VertexCount())
            continue;
        aOffsets[j] = m_pSourceLayer->VertexDelta(iEntry);
        aMasks[j] = m_pSourceLayer->VertexMask(iEntry);
        bAny = true;
    }
    // With none of the four corners in the layer the entry stays unsampled, and Finish then
    // creates no layer vertex for it.
    if (!bAny)
        return;
    Entry &e = m_aEntries[iVertex];
    e.m_fMask = Bilinear(aMasks[0], aMasks[1], aMasks[2], aMasks[3], c.m_fU, c.m_fV);
    e.m_cOffset = Bilinear(aOffsets[0], aOffsets[1], aOffsets[2], aOffsets[3], c.m_fU, c.m_fV);
    e.m_bSampled = true;
}

void Layer3DSampler::Finish()
{
    for (unsigned i = 0; i < m_aEntries.size(); ++i)
        if (m_aEntries[i].m_bSampled)
        {
            const unsigned m = m_pTargetLayer->LayerVertexIndex(i, true);
            m_pTargetLayer->SetVertexData(m, i, m_aEntries[i].m_fMask);
            m_pTargetLayer->SetVertexDelta(m, i, m_aEntries[i].m_cOffset, true);
        }
    m_pTargetLayer->FinishChanges();
    if (!m_pSourceLayer->Visible())
        return;
    // An offset of 2 with mask 0.5 and transparency 0.5 moves the vertex back by 0.5.
    const float t = m_pTargetLayer->Transparency();
    for (unsigned e = 0; e < m_pTargetLayer->VertexCount(); ++e)
    {
        const unsigned v = m_pTargetLayer->MeshVertexIndex(e);
        if (v < m_pTargetLevel->VertexCount())
            m_pTargetLevel->SetVertexPosition(
                v, m_pTargetLevel->VertexPosition(v) - m_pTargetLayer->VertexDelta(e) * (m_pTargetLayer->VertexMask(e) * t));
    }
}

} // namespace kalvex
