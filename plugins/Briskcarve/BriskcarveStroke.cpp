// A stroke's frame: beginning it, binding the mesh under the brush, and ending it with one
// undo step for every mesh it touched.
#include "Briskcarve.h"
#include "PatchMap.h"

#include "Error.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "SubdivisionLevel.h"
#include "Transformation.h"

#include <omp.h>

#include <algorithm>

namespace kalvex {

namespace {

/// A patch map that does not fit its level: not ten entries per face, or an entry that is
/// neither a face of the level nor "none" (faces deleted since, or a corrupt file).
bool PatchMapFits(const PatchMap &cMap, const Mesh &cLevel)
{
    const unsigned iFaces = cLevel.FaceCount();
    if (iFaces == 0 || cMap.EntryCount() != iFaces * PatchMap::s_iEntriesPerFace)
        return false;
    // Every stroke checks the whole table, ten entries a face of the base level: on every
    // thread for large levels.
    const uint32_t *pEntries = cMap.m_aFaceNeighbours.Items();
    const int64_t iEntries = int64_t(cMap.EntryCount());
    unsigned iStray = 0;
#pragma omp parallel for schedule(static) reduction(| : iStray) if (iFaces >= unsigned(PatchMap::s_iParallelFaces))
    for (int64_t i = 0; i < iEntries; ++i)
        iStray |= unsigned(pEntries[i] != PatchMap::s_iNone) & unsigned(pEntries[i] >= iFaces);
    return iStray == 0;
}

} // namespace

bool Briskcarve::s_bTeamsFollowFreeCores = true;
bool Briskcarve::s_bPatchStartBoxes = true;

int Briskcarve::DabThreads(int iFreeCoresCap)
{
    const int iThreads = std::max(1, omp_get_max_threads());
    // One of the free cores is left over: a team that takes every free core waits at each
    // pass for whichever of its threads the system holds back for a time slice, and on a
    // machine with one or two cores free that costs more than the second thread saves.
    return iFreeCoresCap > 0 ? std::min(iThreads, std::max(1, iFreeCoresCap - 1)) : iThreads;
}

void Briskcarve::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    if (eTrigger != 0)
    {
        // A mesh still bound would stay locked for good if it were only forgotten.
        ReleaseMesh();
        return;
    }

    m_iPlaneDabCount = -1;
    m_iStrokeTeam = 1;
    m_cWalk.m_cStartBoxes.NewStroke();
    m_cWalk.m_cRecorded.NewStroke();
    m_iFreeCoresCap = s_bTeamsFollowFreeCores ? m_cFreeCores.Sample() : 0;
    for (int s = 0; s < 2; ++s)
    {
        m_fPlaneDistance[s] = 0.0f;
        m_vPlaneNormal[s] = Vector(0.0f, 0.0f, 0.0f);
        m_vPlanePoint[s] = Vector(0.0f, 0.0f, 0.0f);
    }

    m_fStrengthSign = 1.0f;
    m_fPlaneOffsetSign = 1.0f;
    if (int(eModifier) == 2)
    {
        if (m_bPlane)
            m_fPlaneOffsetSign = -1.0f;
        else if (!m_bSmooth)
            m_fStrengthSign = -1.0f;
    }

    const Store<float> &aFalloff = FalloffData();
    m_pFalloffTable = aFalloff.ItemCount() ? &aFalloff[0] : nullptr;
    m_fFalloffScale = float(aFalloff.ItemCount()) - 1.0f;

    m_bStamp = IsMaskEnabled(mtActive);
    m_bStampTiled = IsMaskTiled(mtActive);
    Image *pImage = MaskImage(mtActive);
    if (m_bStamp && (!pImage || !pImage->Data(-1, false)))
        Kernel()->HUDMessageShow(tr("Please choose a stamp image first,\notherwise the brush will take no effect."),
                                 Kernel::hmMessage);
    m_bVectorStamp = m_bStamp && IsVectorStampName(MaskName(mtActive));
    RefreshStampCache();
    m_bStampUsable = !m_bStamp || (pImage && m_pStampImage == pImage && m_pStampData);

    if (pMesh)
        SetMesh(pMesh);
    m_bBusy = true;
}

void Briskcarve::SetMesh(Mesh *pMesh)
{
    ReleaseMesh();
    if (!pMesh || !pMesh->Lock(this))
        return;
    auto *pLevel = dynamic_cast<SubdivisionLevel *>(pMesh);
    if (!pLevel)
    {
        // The lock was taken for a level; nothing else may keep it.
        pMesh->Unlock();
        throw new Error(QStringLiteral("Invalid mesh specified"), Error::ecGeneral, "Briskcarve::SetMesh",
                        "Briskcarve", __LINE__);
    }
    MeshChange *pChange = pLevel->StartChange();
    if (!pChange)
    {
        // Without a change record no move could be undone: the brush stays unbound.
        pLevel->Unlock();
        return;
    }
    m_pLevel = pLevel;
    m_aChanges.Add(pChange);
    // Record indices start afresh on a new change; identifiers of the last mesh mean nothing.
    m_aDabIDs.clear();

    m_bFrozenVertices = pLevel->FrozenVertexCount() != 0;
    m_pLayerData = pLevel->ActiveLayer();
    m_bActiveLayer = m_pLayerData != nullptr;

    Geometry *pGeometry = pLevel->Geometry();
    Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr;
    const Vector cScale = pTransformation ? pTransformation->Scale() : Vector(1.0f, 1.0f, 1.0f);
    const float fY = cScale.y / cScale.x;
    const float fZ = cScale.z / cScale.x;
    m_bNonUniformScale = !(fY >= 0.99f && fY <= 1.01f && fZ >= 0.99f && fZ <= 1.01f);
    if (m_bNonUniformScale)
    {
        const Matrix cToWorld = pTransformation->LocalToWorldMatrix();
        for (int r = 0; r < 4; ++r)
            m_pDab[11 + r] = HWVector(cToWorld(r, 0), cToWorld(r, 1), cToWorld(r, 2), cToWorld(r, 3));
    }
    if (cScale.x * cScale.y * cScale.z == 0.0f)
        m_pDab[4] = HWVector(Vector(1.0f, 1.0f, 1.0f));
    else
        m_pDab[4] = HWVector(Vector(1.0f / (cScale.x * cScale.x), 1.0f / (cScale.y * cScale.y),
                                    1.0f / (cScale.z * cScale.z)));

    if (pLevel->Type() == Topology::typeQuad && pGeometry)
    {
        SubdivisionLevel *pBase = pGeometry->Level(0);
        m_pPatchMapLevel = pBase && pBase->Type() == Topology::typeQuad ? pBase : pGeometry->Level(1);
        if (m_pPatchMapLevel)
        {
            const ClassDesc *pClass = PatchMap::StaticClass();
            m_pPatchMap = dynamic_cast<PatchMap *>(m_pPatchMapLevel->ChildByClass(pClass, true));
            if (m_pPatchMap && !PatchMapFits(*m_pPatchMap, *m_pPatchMapLevel))
            {
                m_pPatchMapLevel->DeleteChildByClass(pClass);
                m_pPatchMap = dynamic_cast<PatchMap *>(m_pPatchMapLevel->ChildByClass(pClass, true));
            }
        }
    }

    m_bFastRender = true;
    m_aRenderers.Clear();
    for (unsigned i = 0;; ++i)
    {
        auto *pRenderer = dynamic_cast<MeshRenderer *>(pLevel->ChildByClass(MeshRenderer::StaticClass(), i));
        if (!pRenderer)
            break;
        m_aRenderers.Add(pRenderer);
        if (pRenderer->LODLevel() == 0.0f)
            m_bFastRender = false;
    }
}

void Briskcarve::EndStroke()
{
    m_bBusy = false;
    ReleaseMesh();
    // Also without a bound level (a lock refused in mid-stroke): the records are this
    // stroke's and become its own undo step, not part of a later, unrelated one.
    for (unsigned i = 0; i < m_aChanges.ItemCount(); ++i)
    {
        m_aChanges[i]->Finish(true, i != 0);
        delete m_aChanges[i];
    }
    m_aChanges.Clear();
    m_aDabIDs.clear();
    m_bCoarseWarningShown = false;
}

} // namespace kalvex
