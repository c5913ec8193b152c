// The weight brush's strokes: the press, the patches and their vertex flood, smoothing,
// marquee vertices, the release with its undo record, undo and redo, and the flood.
#include "WeightPainter.h"

#include "AxisAlignedBoundingBox.h"
#include "Displayer.h"
#include "Geometry.h"
#include "Kernel.h"
#include "MeshChange.h"
#include "MirrorConfiguration.h"
#include "PosingOperation.h"
#include "Skeleton.h"
#include "SkeletonBlend.h"
#include "SkeletonReference.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "ViewPort.h"

#include <QtCore/QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kalvex {
namespace {

// Turns presses, patches, marquee vertices and floods into weight changes, and reverses them for
// undo and redo. BeginStroke clears the previous stroke and decides whether this press paints;
// AddPatch fixes the joint and radius and starts a vertex flood at the hit face, for which Tester
// measures, saves and paints each vertex. EndStroke hands the brush over as an operation, and
// ExecuteAndInvert later exchanges the saved values. A vertex has to be saved before it is
// painted, because the undo lists hold the values from before the change.
MeshBoneData *WeightsOf(const Mesh *pMesh)
{
    return pMesh ? dynamic_cast<MeshBoneData *>(pMesh->ChildByClass(MeshBoneData::StaticClass(), 0u)) : nullptr;
}

// Gives 0 for a missing joint, a parent that is no joint, or a parent index below 0, so 0 does not
// tell a root parent from none.
uint8_t ParentIndex(const Bone *pBone)
{
    const auto *pParent = pBone ? dynamic_cast<const Bone *>(pBone->Parent()) : nullptr;
    return pParent ? uint8_t(std::max(pParent->m_iIndex, 0)) : 0;
}

} // namespace

void WeightPainter::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    // Stored ahead of the marquee branch because ProcessMarqueeVertex takes the sign of its change
    // from it.
    m_eModifier = eModifier;
    if (MarqueeMode() != MarqueeBrush::Brush)
    {
        MarqueeBrush::BeginStroke(pMesh, eModifier, eTrigger);
        return;
    }
    m_iSide = 0;
    // A flag left over from a flood would make a committed stroke write to the joint weights
    // instead of the painted array.
    m_bFlooded = false;
    // Stays false until the press is known to paint. The early returns below rely on this:
    // AddPatch and EndStroke then do nothing.
    m_bStroke = false;
    m_bJoinRecord = false;
    // Between strokes anything may have changed the weights or the pose.
    ForgetPosedPositions();
    m_pWeights = nullptr;
    m_pSkeleton = nullptr;
    delete m_pChange;
    m_pChange = nullptr;
    m_iSavedCount = 0;
    m_aJoint[0] = m_aJoint[1] = m_aParentJoint[0] = m_aParentJoint[1] = 0;
    m_aNeighbourSum[0] = m_aNeighbourSum[1] = 0.0f;
    m_aNeighbourCount[0] = m_aNeighbourCount[1] = 0;
    if (!pMesh)
        return;
    // A click on another joint selects it and paints nothing.
    const Displayer *pDisplay = Skeleton::s_pDisplayer;
    Skeleton *pActive = Skeleton::s_pActiveSkeleton;
    // With no joint selected, a joint under the cursor counts as another one, so the press selects
    // it.
    if (Bone *pUnder = pDisplay ? pDisplay->BoneUnderCursor(false) : nullptr; pUnder && pActive && pUnder != pActive->m_pSelectedBone)
    {
        // The skeleton is itself a joint and is then its own owner; other joints name theirs.
        Skeleton *pOwner = dynamic_cast<Skeleton *>(pUnder) ? dynamic_cast<Skeleton *>(pUnder) : pUnder->m_pSkeleton;
        if (!pOwner)
            return;
        // The painted arrays belong to the joint selected so far, so they are committed before the
        // selection moves on.
        if (!IsLive())
            PosingOperation::DoCommitWeights(pOwner, false);
        if (pUnder->m_iIndex > 0)
            PosingOperation::DoSelectJoint(pOwner, pUnder->m_iIndex, true, MirrorConfig().MirrorMode() != 0);
        return;
    }
    m_bStroke = true;
    // The sign carries the direction: at strength 15 and full falloff a patch adds 0.015 to a
    // weight, or takes 0.015 away with modifier 2.
    m_fRate = eModifier == 2 ? -s_fRate : s_fRate;
    // Only the current mode's list is emptied; it has to start empty together with the saved
    // count, since SaveVertex uses that count as a position in it.
    if (IsLive())
        s_aSavedStates.clear();
    else
        s_aNewSavedStates.clear();
    m_pMesh = pMesh;
    m_pChange = pMesh->StartChange();
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    if (!WeightsOf(pMesh))
    {
        Skeleton::ByMesh(pMesh, true);
        pMesh->ChildByClass(MeshBoneData::StaticClass(), true);
        pMesh->ContentChanged();
        Kernel()->Redraw();
    }
    // Applies to subdivision levels only: the geometry's skeleton reference is told which level
    // was changed last.
    const auto *pLevel = dynamic_cast<const SubdivisionLevel *>(pMesh);
    if (const Geometry *pGeometry = pMesh->Geometry(); pLevel && pGeometry)
        if (auto *pReference = dynamic_cast<SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u)))
            pReference->SetLastModifiedLevelIndex(int(pLevel->Index()));
    // Only the painted level keeps joint weights; the removal is an undo step of its own,
    // which the stroke's record joins.
    m_bJoinRecord = PosingOperation::DoRemoveLevelWeights(pMesh, false);
    m_bMirrorPaint = m_bHasPartner = false;
    // Read afresh, since the calls above may have changed which skeleton is active.
    pActive = Skeleton::s_pActiveSkeleton;
    // The stroke remains open but paints nothing, because AddPatch needs a selected joint too.
    if (pActive && !pActive->m_pSelectedBone)
        return;
    if (pActive && pActive->m_pSelectedBone && !IsLive())
    {
        // ArrayIndex separates the sides only when both flags are set; otherwise patches from
        // either side go to array 0.
        m_bMirrorPaint = pDisplay && pDisplay->m_bMirror;
        m_bHasPartner = pActive->m_pSelectedBone->m_iMirrorIndex > 0;
        // Has to come before the first patch: PaintVertex skips vertices that lie past the end of
        // the painted array.
        if (MeshBoneData *pWeights = WeightsOf(pMesh))
            pWeights->InitializePaintedWeight(m_bMirrorPaint, m_bHasPartner);
    }
    m_pSkeleton = Skeleton::ByMesh(pMesh, true);
    m_pWeights = WeightsOf(pMesh);
    if (pActive && pActive->m_pSelectedBone)
        m_aJoint[0] = uint8_t(std::max(pActive->m_pSelectedBone->m_iIndex, 0));
}

void WeightPainter::AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                             float fStrengthFactor, AxisAlignedBoundingBox &cDirty)
{
    m_iSide = CurrentSample().m_bMirrored ? 1 : 0;
    // The undo list, the change record and the vertex marks all belong to the stroke's mesh, so a
    // hit on another mesh is ignored.
    if (!pPoint || pPoint->Mesh() != m_pMesh || !m_bStroke)
        return;
    m_vCenter[m_iSide] = cPosition;
    m_fRadius = fSize;
    m_fStrength = fRawStrength * fStrengthFactor;
    m_pBounds = &cDirty;
    const Store<float> &aFalloff = FalloffData();
    m_pFalloff = aFalloff.ItemCount() ? &aFalloff[0] : nullptr;
    m_iFalloffCount = int(aFalloff.ItemCount());
    if (!m_pChange)
        m_pChange = m_pMesh->StartChange();
    m_pSkeleton = Skeleton::ByMesh(m_pMesh, true);
    m_pWeights = WeightsOf(m_pMesh);
    const Skeleton *pActive = Skeleton::s_pActiveSkeleton;
    const Bone *pSelected = pActive ? pActive->m_pSelectedBone : nullptr;
    if (m_pWeights && m_pSkeleton && pSelected)
    {
        // The mirrored side paints the partner joint if there is one, and otherwise the selected
        // joint again.
        const Bone *pPainted = pSelected;
        if (m_iSide == 1 && pSelected->m_iMirrorIndex > 0)
            if (const Bone *pPartner = m_pSkeleton->Bone(uint8_t(pSelected->m_iMirrorIndex)))
                pPainted = pPartner;
        m_aJoint[m_iSide] = uint8_t(std::max(pPainted->m_iIndex, 0));
        m_aParentJoint[m_iSide] = ParentIndex(pPainted);
        // The marks are indexed by vertex; a different vertex count makes every one of them
        // meaningless, so they are built anew.
        if (m_aVertexMarks.size() != size_t(m_pWeights->VertexCount()))
        {
            m_aVertexMarks.assign(size_t(m_pWeights->VertexCount()), VertexMarks());
            ForgetPosedPositions();
        }
        // A new number makes every vertex count as unpainted for this patch, without a pass over
        // the marks.
        ++m_iPatch;
        m_pBlend = std::make_unique<detail::PaletteBlend>(*m_pSkeleton);
        const Geometry *pGeometry = m_pMesh->Geometry();
        m_pPlacement = pGeometry ? pGeometry->Transformation() : nullptr;
        Matrix mPlacement;
        mPlacement.SetIdentity();
        if (m_pPlacement)
            mPlacement = m_pPlacement->LocalToWorldMatrix();
        // Kept positions hold only for the same pose, placement and weights node. The matrix is
        // compared as well as the pointer, since the same transformation object may have moved.
        if (!m_pPosedBlend || !(*m_pPosedBlend == *m_pBlend) || m_pPlacement != m_pPosedPlacement ||
            std::memcmp(&mPlacement, &m_mPosedPlacement, sizeof(Matrix)) != 0 || m_pWeights != m_pPosedWeights)
            ForgetPosedPositions();
        m_pPosedPlacement = m_pPlacement;
        m_mPosedPlacement = mPlacement;
        m_pPosedWeights = m_pWeights;
        {
            BeginPass(m_aJoint[m_iSide]);
            // Clears the flag even if the enumeration throws; a stale one would leave later
            // painting with an outdated colour and ancestor list.
            const auto cEndPass = qScopeGuard([this] { m_bInPass = false; });
            m_pMesh->EnumerateVertices(pPoint->FaceIndex(), this);
        }
        // Kept for the comparison in the next patch. Moving it empties m_pBlend, so outside a
        // patch PosedPosition neither reads nor writes the marks.
        m_pPosedBlend = std::move(m_pBlend);
    }
    if (ViewPort *pView = Kernel()->ViewPort())
        pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
}

// A vertex is saved at its first touch only, so the record keeps the value from before the stroke.
// With three vertices saved, stroke ID 3 is new, while ID 1 is already in the list and its first
// value stays.
void WeightPainter::SaveVertex(Mesh *pMesh, unsigned iVertex, unsigned iFace)
{
    m_pChange->Add(iVertex, iFace, false);
    const int iStroke = int(pMesh->VertexStrokeID(iVertex));
    if (iStroke >= m_iSavedCount)
    {
        if (IsLive())
        {
            SavedVertexState s;
            s.Swap(m_pWeights, iVertex, iFace, m_iSide, true);
            s_aSavedStates.insert(std::min(qsizetype(m_iSavedCount), s_aSavedStates.size()), s);
        }
        else
        {
            NewSavedVertexState s;
            s.Swap(m_pWeights, iVertex, iFace, uint8_t(ArrayIndex()), true);
            // Inserted at the saved count and not appended, so that a vertex's stroke ID stays its
            // index. With three first records and one second-array record behind them, the next
            // vertex goes to index 3 and the extra record moves to 4.
            s_aNewSavedStates.insert(std::min(qsizetype(m_iSavedCount), s_aNewSavedStates.size()), s);
        }
        ++m_iSavedCount;
        return;
    }
    // Painted from both sides while they paint different joints: one record per array.
    if (!IsLive() && m_aJoint[0] != m_aJoint[1] && iStroke < s_aNewSavedStates.size())
    {
        NewSavedVertexState &cFirst = s_aNewSavedStates[iStroke];
        // Bit 1 shows that both arrays are already saved. A vertex first saved with flag 0 and
        // then reached from side 1 gets a new record with flags 3, and its first record becomes 2;
        // bit 0 still names the array of each.
        if (!(cFirst.m_iSide & 2) && (cFirst.m_iSide & 1) != m_iSide)
        {
            NewSavedVertexState s;
            s.Swap(m_pWeights, iVertex, iFace, uint8_t(m_iSide | 2), true);
            cFirst.m_iSide |= 2;
            s_aNewSavedStates.append(s);
        }
    }
}

// Answers whether the vertex lies inside the patch, and paints it on the first positive answer. A
// vertex already painted by this patch still answers true, so the enumeration can go on past it.
bool WeightPainter::Tester(Mesh *pMesh, unsigned iVertex, unsigned iFace)
{
    if (!m_pWeights || !m_pSkeleton || iVertex >= m_pWeights->VertexCount() || !m_pChange)
        return false;
    // A vertex this patch painted into the painted arrays kept its weights, and so its posed
    // position: it is still inside.
    const bool bDirect = IsLive() || m_bFlooded;
    // Does not hold for direct painting, where the new weights may have moved the posed vertex;
    // there the distance is measured again first.
    if (!bDirect && iVertex < m_aVertexMarks.size() && m_aVertexMarks[iVertex].m_iPatch == m_iPatch)
        return true;
    const Vector p = PosedPosition(pMesh, iVertex);
    const float d = (p - m_vCenter[m_iSide]).Length();
    if (d > m_fRadius)
        return false;
    if (iVertex < m_aVertexMarks.size())
    {
        uint32_t &iPatch = m_aVertexMarks[iVertex].m_iPatch;
        if (iPatch == m_iPatch)
            return true;
        // Marked only once found inside, so a vertex that was too far away is not taken for a
        // painted one.
        iPatch = m_iPatch;
    }
    SaveVertex(pMesh, iVertex, iFace);
    if (m_pBounds)
        m_pBounds->Extend(p);
    float fFalloff = 1.0f;
    if (m_pFalloff && m_iFalloffCount > 0)
    {
        // Scales the distance to a table index: with 100 entries and radius 5, distance 2.5 reads
        // entry 50, and distance 5 would give 100 and is held at 99. A radius of 0 reads entry 0
        // and avoids the division.
        const int h = m_fRadius > 0.0f ? std::min(int(d / m_fRadius * float(m_iFalloffCount)), m_iFalloffCount - 1) : 0;
        fFalloff = m_pFalloff[h];
    }
    PaintVertex(pMesh, iVertex, iFace, m_fRate * m_fStrength * fFalloff);
    m_pWeights->UpdateVertex(iVertex, iFace);
    return true;
}

// The kept position is used only if the key is current and the weight record is byte for byte the
// one it was blended from. Otherwise it is computed and, during a patch on the stroke mesh, kept.
Vector WeightPainter::PosedPosition(Mesh *pMesh, unsigned iVertex)
{
    VertexMarks *pMarks = m_pBlend && pMesh == m_pMesh && iVertex < m_aVertexMarks.size() ? &m_aVertexMarks[iVertex] : nullptr;
    const MeshBoneData::VertexData &cRecord = m_pWeights->m_aVertexData.at(qsizetype(iVertex));
    // Live painting changes the weights, and with them the posed position.
    if (pMarks && pMarks->m_iPosedKey == m_iPosedKey && std::memcmp(&pMarks->m_cBlended, &cRecord, sizeof(cRecord)) == 0)
        return pMarks->m_vPosed;
    Vector p = (m_pBlend ? m_pBlend->Blend(cRecord.m_aBones, cRecord.m_aWeights) : m_pSkeleton->VertexTransformation(cRecord))
                   .Transform(pMesh->VertexPosition(iVertex), 1.0f);
    // The joints act in the mesh's own space, so the placement in the world comes after the blend.
    if (m_pPlacement)
        p = m_pPlacement->TransformToWorld(p, 1.0f);
    if (pMarks)
    {
        pMarks->m_vPosed = p;
        pMarks->m_cBlended = cRecord;
        pMarks->m_iPosedKey = m_iPosedKey;
    }
    return p;
}

void WeightPainter::ForgetPosedPositions()
{
    // Key 0 marks a position never kept; on wrapping every mark starts again.
    if (++m_iPosedKey == 0)
    {
        for (VertexMarks &cMarks : m_aVertexMarks)
            cMarks.m_iPosedKey = 0;
        m_iPosedKey = 1;
    }
}

// Needs m_pWeights set beforehand, as the ancestors come from it. The caller has to clear
// m_bInPass when its pass ends.
void WeightPainter::BeginPass(uint8_t iJoint)
{
    m_bInPass = true;
    m_cJointColor = Bone::BoneColor();
    m_aAncestors = m_pWeights ? m_pWeights->AncestorsOf(iJoint) : MeshBoneData::JointChain();
    m_iAncestorsOf = iJoint;
}

void WeightPainter::ProcessAdjacentVertex(unsigned iVertex, unsigned)
{
    if (!m_pWeights)
        return;
    // Sums are kept per side for the joint of that side; PaintVertex clears them before it starts
    // the enumeration.
    m_aNeighbourSum[m_iSide] += m_pWeights->VertexWeight(iVertex, m_aJoint[m_iSide], false, false);
    ++m_aNeighbourCount[m_iSide];
}

// Works out the new weight v from the old weight w and writes it to the joint weights or to the
// painted array. The limiting step also turns a NaN into 0, because its comparison with 0 is
// false.
void WeightPainter::PaintVertex(Mesh *pMesh, unsigned iVertex, unsigned iFace, float fAmount)
{
    if (!m_pWeights || iVertex >= m_pWeights->VertexCount())
        return;
    const int i = ArrayIndex();
    const uint8_t j = m_aJoint[m_iSide];
    const bool bDirect = IsLive() || m_bFlooded;
    QVector<float> &aPainted = m_pWeights->m_aPaintedWeights[i];
    if (!bDirect && int(iVertex) >= aPainted.size())
        return;
    const float w = bDirect ? m_pWeights->VertexWeight(iVertex, j, true, false) : aPainted[int(iVertex)];
    float v = 0.0f;
    if (m_cSmooth.Value())
    {
        m_aNeighbourSum[m_iSide] = 0.0f;
        m_aNeighbourCount[m_iSide] = 0;
        // Calls back ProcessAdjacentVertex for the neighbours. With three of them summing to 1.8,
        // an old weight of 0.2 and an amount of 0.5, the weight goes halfway to the average of 0.6
        // and becomes 0.4.
        pMesh->EnumerateAdjacentVertices(this, iVertex, iFace);
        // A vertex without neighbours keeps its weight.
        v = m_aNeighbourCount[m_iSide] > 0
                ? (m_aNeighbourSum[m_iSide] / float(m_aNeighbourCount[m_iSide]) - w) * fAmount + w
                : w;
    }
    else
        v = w + fAmount;
    // Skinning accepts weights in 0 … 1 only, smoothed or painted.
    v = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    const kalvex::Color cJoint = m_bInPass ? m_cJointColor : Bone::BoneColor();
    // Direct painting passes on the difference left after limiting: 0.9 plus 0.3 is held at 1, so
    // the change is 0.1. The painted array takes the new value itself.
    if (bDirect)
    {
        // The prepared ancestors fit one joint only; marquee vertices painted outside a pass take
        // the other call.
        if (m_bInPass && m_iAncestorsOf == j)
            m_pWeights->PaintWeight(iVertex, j, v - w, m_aAncestors);
        else
            m_pWeights->PaintWeight(iVertex, j, v - w);
        m_pWeights->UpdateColor(iVertex, true, cJoint);
    }
    else
    {
        aPainted[int(iVertex)] = v;
        m_pWeights->UpdateColor(iVertex, false, cJoint);
    }
}

void WeightPainter::ProcessMarqueeVertex(unsigned iVertex, unsigned iFace, float fFalloff)
{
    if (!m_pWeights || iVertex >= m_pWeights->VertexCount() || !m_pChange || !m_pMesh)
        return;
    SaveVertex(m_pMesh, iVertex, iFace);
    // The falloff is the whole amount, without rate or strength: at 1 a single visit takes any
    // weight to 1, or to 0 with modifier 2, unless smoothing is on.
    PaintVertex(m_pMesh, iVertex, iFace, m_eModifier == 2 ? -fFalloff : fFalloff);
    m_pWeights->UpdateVertex(iVertex, iFace);
}

void WeightPainter::EndStroke()
{
    if (MarqueeMode() != MarqueeBrush::Brush)
    {
        MarqueeBrush::EndStroke();
        return;
    }
    if (!m_bStroke)
        return;
    m_pPosedBlend.reset();
    // The patches have already changed the weights. The flag makes ExecuteAndInvert leave them
    // alone during recording, where an exchange would take the stroke back at once, and lets
    // SerializeStates write the list.
    m_bRecording = true;
    Kernel()->DoOperation(this, m_bJoinRecord);
    m_bJoinRecord = false;
    m_bRecording = false;
    if (m_pChange)
    {
        m_pChange->Finish(false, false);
        delete m_pChange;
        m_pChange = nullptr;
    }
    // Only live strokes have changed the joint weights by now. Joint 0 is left out, and a partner
    // equal to the first joint is not stored twice.
    if (IsLive() && Skeleton::s_pActiveSkeleton && m_pWeights)
    {
        if (m_aJoint[0] != 0)
            m_pWeights->StoreParentWeights(m_aJoint[0], m_aParentJoint[0]);
        if (m_aJoint[1] != 0 && m_aJoint[1] != m_aJoint[0])
            m_pWeights->StoreParentWeights(m_aJoint[1], m_aParentJoint[1]);
    }
    m_bStroke = false;
}

// Serves undo and redo alike: after the exchange the lists hold the values just replaced, so the
// next call goes the other way.
bool WeightPainter::ExecuteAndInvert()
{
    Skeleton *pSkeleton = m_pMesh ? Skeleton::ByMesh(m_pMesh, false) : nullptr;
    MeshBoneData *pWeights = WeightsOf(m_pMesh);
    if (!m_pMesh || !pSkeleton || !pWeights)
        return false;
    const auto fCheckEmpty = [&] {
        if (Bone *pSelected = pSkeleton->m_pSelectedBone; pSelected && pSelected->m_iIndex > 0)
            pSelected->CheckEmpty();
    };
    if (m_bRecording)
    {
        fCheckEmpty();
        return true;
    }
    if (!pSkeleton->m_pSelectedBone)
        pSkeleton->m_pSelectedBone = pSkeleton;
    else if (pSkeleton->m_pSelectedBone == pSkeleton)
        pSkeleton->m_pSelectedBone = nullptr;
    bool bSkipped = false;
    const auto fInside = [&](const VertexState &s) {
        // A level re-made since the stroke holds fewer vertices.
        const bool bInside = s.m_iVertex < pWeights->VertexCount();
        // Stays set after the first vertex out of range, so the message below is logged once and
        // not per vertex.
        bSkipped = bSkipped || !bInside;
        return bInside;
    };
    if (IsLive() || m_bFlooded)
    {
        // A vertex occurs once in this list, so the order of the exchanges does not matter.
        for (SavedVertexState &s : s_aSavedStates)
            if (fInside(s))
            {
                s.Swap(pWeights, s.m_iVertex, s.m_iFace, s.m_iSide, false);
                pWeights->UpdateVertex(s.m_iVertex, s.m_iFace);
            }
        const Displayer *pDisplay = Skeleton::s_pDisplayer;
        pSkeleton->SelectBone(pSkeleton->m_pSelectedBone, pDisplay && pDisplay->m_bMirror);
    }
    else if (!s_aNewSavedStates.isEmpty())
    {
        const kalvex::Color cJoint = Bone::BoneColor();
        for (NewSavedVertexState &s : s_aNewSavedStates)
            if (fInside(s))
            {
                // The stored flags go back in as they are; Swap finds the painted array from bit
                // 0.
                s.Swap(pWeights, s.m_iVertex, s.m_iFace, s.m_iSide, false);
                pWeights->UpdateColor(s.m_iVertex, false, cJoint);
                pWeights->UpdateVertex(s.m_iVertex, s.m_iFace);
            }
    }
    if (bSkipped)
        Kernel()->Log(QStringLiteral("Weights: vertices past the level's vertex count are skipped\n"));
    pWeights->ContentChanged();
    fCheckEmpty();
    Kernel()->Redraw();
    return true;
}

// The strength and facing arguments are not used: the amount is always a full step of 1 up or
// down.
void WeightPainter::Flood(Mesh *pMesh, float, bool)
{
    MeshBoneData *pWeights = WeightsOf(pMesh);
    Skeleton *pSkeleton = pMesh ? Skeleton::ByMesh(pMesh, false) : nullptr;
    if (!pWeights || !pSkeleton)
        return;
    m_pMesh = pMesh;
    m_pWeights = pWeights;
    m_pSkeleton = pSkeleton;
    if (!pSkeleton->m_pSelectedBone)
        pSkeleton->m_pSelectedBone = pSkeleton;
    m_aJoint[m_iSide] = uint8_t(std::max(pSkeleton->m_pSelectedBone->m_iIndex, 0));
    m_aParentJoint[m_iSide] = ParentIndex(pSkeleton->m_pSelectedBone);
    // Comes before the records are saved, so that undoing the flood returns to the committed
    // weights and not to those before them.
    if (!IsLive())
        PosingOperation::DoCommitWeights(pSkeleton, false);
    // One record per vertex, replacing whatever the shared list held; the index is the vertex
    // number itself.
    s_aSavedStates.resize(int(pWeights->VertexCount()));
    SavedVertexState *pStates = s_aSavedStates.data();
    for (unsigned v = 0; v < pWeights->VertexCount(); ++v)
        pStates[v].Swap(pWeights, v, 0, m_iSide, true);
    // Set before painting, so that PaintVertex changes the joint weights even in committed mode.
    // It stays set afterwards, which makes the undo record use the whole-record list until the
    // next brush stroke clears it.
    m_bFlooded = true;
    if (m_aJoint[m_iSide] != 0)
        pWeights->StoreParentWeights(m_aJoint[m_iSide], m_aParentJoint[m_iSide]);
    // One step reaches the end of the range from any weight: 0.3 plus 1 is held at 1, and 0.3
    // minus 1 at 0.
    const float fAmount = m_bInverted.Value() ? -1.0f : 1.0f;
    {
        BeginPass(m_aJoint[m_iSide]);
        const auto cEndPass = qScopeGuard([this] { m_bInPass = false; });
        for (unsigned v = 0; v < pWeights->VertexCount(); ++v)
            PaintVertex(pMesh, v, 0, fAmount);
    }
    pWeights->ContentChanged();
}

} // namespace kalvex
