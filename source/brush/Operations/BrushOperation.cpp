/*
 * Runs one brush operation over the points of a stroke or over a whole mesh. ProcessPoint takes a
 * hit, finds or adds a target entry for its mesh, notes the side touched and adds a dab to the
 * stroke record; Flood replaces the targets with a single mesh. When a class brush is set, both
 * hand the work to it instead, for points through the shared stroke sample. The current target
 * points into the target list, so the two have to change together, and destroying the operation
 * ends the change on the meshes still listed.
 */
#include "brush/Operations/BrushOperation.h"

#include "Camera.h"
#include "StampConfiguration.h"
#include "SurfacePoint.h"
#include "Error.h"
#include "Geometry.h"
#include "PickHit.h"
#include "Transformation.h"
#include "sdk/BrushOperation.h"
#include "brush/Brush.h"
#include "brush/Operations/NormalAverager.h"
#include "brush/Stamp.h"
#include "brush/Operations/StrokeRecord.h"
#include "mesh/LayerLevel.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/StoreGrowth.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Operations {

// A mesh without an owning transformation is taken to lie in world space already.
kalvex::Matrix LocalToWorld(const kalvex::Mesh *pMesh)
{
    if (const kalvex::Transformation *pTransformation = kalvex::detail::OwnerTransformation(pMesh))
        return pTransformation->LocalToWorldMatrix();
    kalvex::Matrix cIdentity;
    return cIdentity.SetIdentity();
}

// A lock on the geometry that owns the mesh counts as much as one on the mesh itself.
bool IsLockedLevel(kalvex::Mesh *pMesh)
{
    if (pMesh->Locked())
        return true;
    const kalvex::Geometry *pGeometry = pMesh->Geometry();
    return pGeometry && pGeometry->Locked();
}

namespace {

/// One draw of the C library's generator scaled to 0 to 32767, whatever its own range is (the
/// stamp's variations are defined on that range).
int Draw32767()
{
    return int(unsigned(std::rand()) / ((unsigned(RAND_MAX) + 1u) / 32768u));
}

/// The mesh's active sculpt-layer level, or null.
LayerLevel *ActiveLayerLevel(kalvex::Mesh *pMesh)
{
    // The cast also gives null when the active layer is of another type.
    return dynamic_cast<LayerLevel *>(pMesh->ActiveLayer());
}

} // namespace

// The cast selects the settings constructor; a bare nullptr would fit the Brush overload equally
// well.
BrushOperation::BrushOperation() : BrushOperation(static_cast<const ToolSettings *>(nullptr), nullptr, 0)
{
}

BrushOperation::BrushOperation(const ToolSettings *pTool, StrokeRecord *pStrokeRecord, int iModifier)
    : m_pStrokeRecord(pStrokeRecord), m_bHasTool(pTool != nullptr), m_iStrokeModifier(iModifier)
{
    if (pTool)
        m_cTool = *pTool;
    m_cWorldMatrix.SetIdentity();
}

// The settings are copied, but the pointer to the entry is kept too, so the entry has to outlive
// its use here. Without an entry the operation keeps default settings and counts as having no
// tool.
BrushOperation::BrushOperation(const Brush *pToolEntry, StrokeRecord *pStrokeRecord, int iModifier)
    : BrushOperation(static_cast<const ToolSettings *>(nullptr), pStrokeRecord, iModifier)
{
    m_pToolEntry = pToolEntry;
    if (!pToolEntry)
        return;
    m_bHasTool = true;
    m_cTool = SettingsOf(*pToolEntry);
    m_iDirection = pToolEntry->m_iDirection;
}

BrushOperation::ToolSettings BrushOperation::SettingsOf(const Brush &cToolEntry)
{
    ToolSettings cSettings;
    cSettings.m_iOperationType = cToolEntry.m_iOperationType;
    cSettings.m_bScreenSpace = cToolEntry.m_bScreenSpace;
    cSettings.m_bJoinDabs = cToolEntry.m_bJoinDabs;
    cSettings.m_bProjectThrough = cToolEntry.m_bProjectThrough;
    return cSettings;
}

BrushOperation::~BrushOperation()
{
    for (const std::unique_ptr<TargetInfo> &pTarget : m_aTargets)
        if (auto *pMesh = dynamic_cast<XMesh *>(pTarget->m_pMesh))
            pMesh->EndChange();
}

BrushOperation::TargetInfo &BrushOperation::AddTarget(kalvex::Mesh *pMesh, LayerLevel *pLayerLevel)
{
    // Each target is allocated separately, so references and m_pCurrentTarget stay valid when the
    // vector grows and moves its pointers.
    m_aTargets.push_back(std::make_unique<TargetInfo>(pMesh, pLayerLevel));
    return *m_aTargets.back();
}

void BrushOperation::DeleteTargets()
{
    m_aTargets.clear();
    // Clearing the list destroyed the target this pointed to.
    m_pCurrentTarget = nullptr;
}

BrushOperation::TargetInfo *BrushOperation::FindOrAddTarget(kalvex::Mesh *pMesh)
{
    // The search starts at the newest entry, so a stroke that stays on one mesh finds it at the
    // first step.
    for (auto it = m_aTargets.rbegin(); it != m_aTargets.rend(); ++it)
        if ((*it)->m_pMesh == pMesh)
            return it->get();
    try
    {
        return &AddTarget(pMesh, ActiveLayerLevel(pMesh));
    }
    catch (kalvex::Error *pError)
    {
        // Running out of memory is turned into null, which makes ProcessPoint refuse the point;
        // other errors travel on to the caller. The error is caught by pointer and has to be
        // discarded when it is not rethrown.
        if (pError->Code() != kalvex::Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return nullptr;
    }
}

// Keeps at most one segment per side. A later dab on the same side changes nothing, so the segment
// keeps the face of the first one.
void BrushOperation::EnsureSideSegment(int iSide, unsigned iFace)
{
    kalvex::Store<SegmentInfo> &aSegments = m_pCurrentTarget->m_aSegments;
    for (uint32_t i = 0; i < aSegments.ItemCount(); ++i)
        if (aSegments[i].m_iSide == iSide)
            return;
    const uint32_t iIndex = aSegments.ItemCount();
    // The entry is written only if the store could grow; index iIndex does not exist before that.
    if (kalvex::detail::ExtendStore(aSegments, iIndex))
        aSegments[iIndex] = {iSide, -1, int32_t(iFace)};
}

void BrushOperation::ProcessClassBrushPoint(const kalvex::PickHit &cPoint, float fSize, float fStrength,
                                            const kalvex::Vector &cOffset, int iSide)
{
    kalvex::SurfacePoint cSurface;
    cSurface.Fill(cPoint.m_pMesh, cPoint.m_iFace, cPoint.LocalPosition(), false);
    cSurface.m_cLocalNormal = cPoint.m_cNormal;

    // The stamp varies the strength of each dab by up to ± its jitter in powers of 2. The
    // interaction code draws that variation when it places the stamp; without it (no stamp
    // placed by it) the point draws its own.
    kalvex::detail::InterfaceServices &cInterface = kalvex::detail::InterfaceServices::Current();
    const Stamp *pStamp = cInterface.StampEntry();
    const kalvex::StampConfiguration &cStamp = m_pClassBrush->StampConfig();
    float fStampFactor = 1.0f;
    // With a strength jitter of 1 the point's own draw gives a factor from 0.5 to 2. The factor
    // stays 1 when no stamp is in use.
    if (pStamp && pStamp->m_bInUse && pStamp->m_bImageLoaded)
        fStampFactor = pStamp->m_fStrengthFactor;
    else if (pStamp && pStamp->m_bInUse && cStamp.m_bRandomize)
        fStampFactor = std::pow(2.0f, (float(Draw32767()) / 32767.0f * 2.0f - 1.0f) * cStamp.m_fStrengthJitter);

    kalvex::BrushOperation::StrokeSample &cSample = kalvex::BrushOperation::CurrentSample();
    // The sample now points to a local object. It must be cleared before this method returns,
    // since the shared sample lives on.
    cSample.m_pSurfacePoint = &cSurface;
    cSample.m_cPosition = cPoint.m_cPosition + cOffset;
    cSample.m_fSize = fSize;
    cSample.m_bMirrored = cPoint.m_iPass != 0;
    cSample.m_fStrengthFactor = m_pClassBrush->BrushStrength() * fStampFactor;
    cSample.m_fRawStrength = fStrength;
    cSample.m_pOperation = this;
    // A side of -1 is recorded as side 1, because the sample holds an unsigned side.
    cSample.m_iSide = iSide == -1 ? 1u : unsigned(iSide);
    // A stamp placed per point draws itself; otherwise the brush takes the move.
    if (!(pStamp && pStamp->m_bImageLoaded && pStamp->m_bInUse && pStamp->m_bPerPoint))
    {
        const kalvex::detail::PointerValues cPointer = cInterface.CurrentPointerValues();
        m_pClassBrush->MouseMove(cPointer.m_fX, cPointer.m_fY, cPointer.m_fPressure, cPointer.m_fTilt, m_cDirtyBox);
    }
    cSample.m_pSurfacePoint = nullptr;
    // The dab is recorded after the brush has moved, so during MouseMove the record still ends
    // with the dab before this one.
    if (m_pStrokeRecord)
        m_pStrokeRecord->AddDab(int(cSample.m_iSide), cPoint.m_pMesh, cPoint.m_iFace, cPoint.LocalPosition(),
                                cPoint.m_cNormal, fSize, fStrength, false);
}

bool BrushOperation::ProcessPoint(const kalvex::PickHit &cPoint, float fSize, float fStrength,
                                  const kalvex::Vector &cOffset, int iSide)
{
    m_bFlood = false;
    m_bFacing = false;
    XMesh *pMesh = cPoint.m_pMesh;
    if (!pMesh || cPoint.m_iFace >= pMesh->FaceCount())
        return false;
    // A class brush needs none of the target bookkeeping below, so the point is finished here.
    if (m_pClassBrush)
    {
        ProcessClassBrushPoint(cPoint, fSize, fStrength, cOffset, iSide);
        return true;
    }
    if (m_bRespectsLocks && IsLockedLevel(pMesh))
        return false;
    m_pActiveLayerLevel = ActiveLayerLevel(pMesh);
    SetApplied(true);

    m_pCurrentTarget = FindOrAddTarget(pMesh);
    if (!m_pCurrentTarget)
        return false;
    const int iPointSide = cPoint.m_iPass;
    // A negative pass is filed under side 0.
    EnsureSideSegment(std::max(iPointSide, 0), cPoint.m_iFace);

    const kalvex::Vector cPosition = cPoint.LocalPosition();
    kalvex::Vector cAveragedNormal;
    const int iType = m_cTool.m_iOperationType;
    // Averaging is done just for direction 1 with these operation types. A temporary sphere record
    // limits it to the area of this dab; in other cases the default vector goes into the record.
    if (m_iDirection == 1 && (iType == 1 || iType == 7 || iType == 17))
    {
        StrokeRecord cSphere;
        cSphere.SetSphere(cPosition, fSize);
        NormalAverager cAverager(pMesh, m_bHasTool ? &m_cTool : nullptr, &cSphere, cPoint.m_iFace);
        cAveragedNormal = cAverager.AveragedNormal();
    }

    if (m_pStrokeRecord)
    {
        // Dabs are joined only when m_bJoinDabs is set and m_bProjectThrough is not; otherwise
        // each dab restarts the record.
        const bool bRestart = !m_cTool.m_bJoinDabs || m_cTool.m_bProjectThrough;
        m_pStrokeRecord->AddDab(iPointSide, pMesh, cPoint.m_iFace, cPosition + cOffset, cAveragedNormal, fSize, fStrength,
                                bRestart);
        m_cWorldMatrix = LocalToWorld(pMesh);
        // A dab closer than one size to its predecessor widens the capsule's far end to its
        // own size, so that slow strokes do not narrow between dabs.
        StrokeRecord &cRecord = *m_pStrokeRecord;
        // With size 2 and a distance of 0.5 the previous dab takes size 2 and the current
        // strength; at a distance of 3 it keeps its own.
        if (fSize > (cRecord.m_cCurrent.m_cPosition - cRecord.m_cPrevious.m_cPosition).Length())
        {
            cRecord.m_cPrevious.m_fSize = fSize;
            cRecord.m_cPrevious.m_fStrength = fStrength;
        }
    }
    return true;
}

void BrushOperation::Flood(kalvex::Mesh *pMesh, bool bFacing)
{
    m_bFlood = true;
    m_bFacing = bFacing;
    if (!pMesh)
        return;
    if (m_pClassBrush)
    {
        m_pClassBrush->Flood(pMesh, m_pClassBrush->BrushStrength(), bFacing);
        return;
    }
    if (bFacing)
    {
        // The eye position is brought into the mesh's local space, with weight 1 because it is a
        // point and must take the translation. Without a camera it stays at the default vector.
        m_cEyePosition = kalvex::Vector();
        if (const kalvex::Camera *pCamera = detail::ActiveCamera())
        {
            m_cEyePosition = pCamera->Position();
            if (const kalvex::Transformation *pTransformation = kalvex::detail::OwnerTransformation(pMesh))
                m_cEyePosition = pTransformation->TransformToLocal(m_cEyePosition, 1.0f);
        }
    }
    if (m_bRespectsLocks && IsLockedLevel(pMesh))
        return;
    m_pActiveLayerLevel = ActiveLayerLevel(pMesh);
    SetApplied(true);

    // The flooded mesh becomes the only target.
    std::unique_ptr<TargetInfo> pTarget = std::make_unique<TargetInfo>(pMesh, ActiveLayerLevel(pMesh));
    // The new target was built before this line, so a failed allocation leaves the old targets in
    // place.
    m_aTargets.clear();
    m_aTargets.push_back(std::move(pTarget));
    // The old current target was destroyed with the list, so the pointer is set to the new entry
    // at once.
    m_pCurrentTarget = m_aTargets.back().get();
}

} // namespace Operations
