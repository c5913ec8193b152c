// A sculpt layer's effect on the mesh: fading, hiding, locking to a level, merging another
// layer's offsets in and baking masks and transparency into the offsets.
#include "mesh/Layer3D.h"

#include "Error.h"
#include "LogFile.h"
#include "objectmodel/ApplicationServices.h"
#include "foundation/ApplicationVersion.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/InterfaceServices.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <deque>
#include <vector>

using kalvex::detail::ApplicationServices;
using kalvex::detail::InterfaceServices;

namespace {

/// The transparency an ancestor last applied to the mesh; a plain layer applies its own.
float AppliedTransparency(const XLayer *pLayer)
{
    // While a sculpt layer passes a change down, its m_fTransparency is already the new value and
    // m_fAppliedTransparency still the old one, so children can work out the difference. For a
    // plain layer both products get the same factor.
    const auto *pSculpt = dynamic_cast<const Layer3D *>(pLayer);
    return pSculpt ? pSculpt->m_fAppliedTransparency : pLayer->m_fTransparency;
}

void RefusalBox(const QString &sText)
{
    ApplicationServices::Current().MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(), sText);
    InterfaceServices::Current().SetMouseButtonHeld(false);
}

} // namespace

kalvex::LayerContainer *Layer3D::Container() const
{
    return m_pGeometry ? static_cast<XLayerContainer *>(m_pGeometry) : nullptr;
}

/// Whether the level is the active level of its geometry (the layer's, else the level's).
static bool IsActiveLevelOf(const Layer3D &cLayer, XSubdivisionLevel *pLevel)
{
    kalvex::XGeometry *pGeometry = cLayer.m_pGeometry;
    if (!pGeometry)
        pGeometry = dynamic_cast<kalvex::XGeometry *>(pLevel->Geometry());
    // False when neither the layer nor the level leads to a geometry; both callers then refuse the
    // change and leave the mesh alone.
    return pGeometry && pGeometry->GetActiveLevel() == pLevel;
}

void Layer3D::ChangeTransparency(float fValue, bool bUpdateMesh, bool bForce)
{
    // Children are called with their own unchanged value when a parent fades, so without bForce
    // this test would end the pass before their vertices move.
    if (fValue == m_fTransparency && !bForce)
        return;
    XSubdivisionLevel *pLock = m_pLock.Value();
    // A level that cannot be locked leaves the layer unchanged. Past this point every return must
    // unlock it again.
    if (pLock && !pLock->Lock(nullptr))
        return;

    // The layer reaches the mesh with its transparency times those of its ancestors; the
    // ancestors' applied values are what the mesh shows now.
    float fNewProduct = 1.0f, fOldProduct = 1.0f;
    for (const XLayer *pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
    {
        fNewProduct *= pAncestor->m_fTransparency;
        fOldProduct *= AppliedTransparency(pAncestor);
    }
    // The mesh gets only the difference between the new and the old effect. If a parent fades from
    // 1 to 0.5 over a child of 0.8, the child is called with 0.8 and gets 0.8 × 0.5 − 0.8 × 1 =
    // −0.4, which takes off half of what it showed.
    const float fChange = fValue * fNewProduct - m_fTransparency * fOldProduct;

    if (pLock && bUpdateMesh && Visible())
    {
        if (!IsActiveLevelOf(*this, pLock))
        {
            RefusalBox(QCoreApplication::translate("Layer3D", "Locked layers can be adjusted on the active level only!"));
            pLock->Unlock();
            return;
        }
        pLock->ApplyLayerChange(FindLayerLevel(pLock), fChange);
    }

    // The order matters: the old value stays in m_fAppliedTransparency until the children have
    // run, since they read it as this layer's old factor and m_fTransparency as the new one.
    // Setting it to fValue before the loop would give them a change of zero.
    m_fAppliedTransparency = m_fTransparency;
    m_fTransparency = fValue;
    // Each entry keeps a copy of the layer's transparency, which BakeTransparency multiplies into
    // the offsets.
    for (LayerLevel *pEntry = m_pLevelData; pEntry; pEntry = pEntry->m_pNext)
        pEntry->m_fTransparency = fValue;
    for (XLayer *pChild = m_pFirstChild; pChild; pChild = pChild->m_pNext)
        pChild->ChangeTransparency(pChild->m_fTransparency, bUpdateMesh, true);
    m_fAppliedTransparency = fValue;
    if (pLock)
        pLock->Unlock();
}

void Layer3D::SetVisible(bool bVisible)
{
    if (bVisible == TreeNode::Visible())
        return;
    float fEffective = m_fTransparency;
    for (const XLayer *pAncestor = m_pParent; pAncestor; pAncestor = pAncestor->m_pParent)
        fEffective *= AppliedTransparency(pAncestor);

    if (XSubdivisionLevel *pLock = m_pLock.Value())
    {
        // A refusal returns before the flag changes, so a layer whose offsets were not moved keeps
        // its old visibility.
        if (!IsActiveLevelOf(*this, pLock))
        {
            RefusalBox(QCoreApplication::translate("Layer3D", "The current layer is locked to level %1, and can only be "
                                                              "adjusted when the model is set to that level.")
                           .arg(pLock->Index()));
            return;
        }
        // Hiding takes the offsets off, showing puts them back.
        pLock->ApplyLayerChange(FindLayerLevel(pLock), TreeNode::Visible() ? -fEffective : fEffective);
    }
    // Must follow the mesh change, whose sign comes from the flag's old value: a layer of 0.5
    // under a parent of 0.8 is hidden with −0.4 and shown again with +0.4.
    TreeNode::SetVisible(bVisible);
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
}

bool Layer3D::LockToLevel(XSubdivisionLevel *pLevel)
{
    XSubdivisionLevel *pLock = m_pLock.Value();
    // An existing lock is never replaced or cleared here: a null level also ends in the message
    // and false when the layer is locked.
    if (pLock && pLock != pLevel)
    {
        InterfaceServices::Current().ShowHUDMessage(InterfaceServices::s_iHUDLockedLayer, QString::number(pLock->Index()),
                                                    pLevel ? QString::number(pLevel->Index()) : QString(), QString());
        return false;
    }
    if (pLock)
        return true;
    m_pLock.SetValue(pLevel, kalvex::Attribute::tfSilent);
    kalvex::detail::LayerPanelServices::Current().RebuildLayerLists();
    kalvex::detail::LayerPanelServices::Current().RefreshCombinedLayerDialog(0);
    return true;
}

unsigned Layer3D::LockedLevelIndex() const
{
    const XSubdivisionLevel *pLock = m_pLock.Value();
    return pLock ? pLock->Index() : ~0u;
}

void Layer3D::BakeTransparency()
{
    for (LayerLevel *pEntry = m_pLevelData; pEntry; pEntry = pEntry->m_pNext)
    {
        for (uint32_t i = 0; i < pEntry->m_iRecordCount; ++i)
        {
            LayerLevel::VertexData &cRecord = pEntry->m_aRecords[i];
            // What a record adds to the mesh is offset × mask × transparency, so folding both
            // factors in and setting them to 1 keeps the product. An offset of 2 with mask 0.5 and
            // transparency 0.4 becomes 0.4 with 1 and 1.
            cRecord.m_vDelta = cRecord.m_vDelta * (cRecord.m_fMask * pEntry->m_fTransparency);
            cRecord.m_fMask = 1.0f;
        }
        pEntry->m_fTransparency = 1.0f;
    }
    m_fTransparency = 1.0f;
}

namespace {

using VertexData = LayerLevel::VertexData;
using RecordStore = kalvex::Store<VertexData>;

/// The number of source records whose vertex the target has no record for, walking both in
/// ascending vertex order.
uint32_t CountMissing(const LayerLevel &cTarget, const LayerLevel &cSource)
{
    // t never moves back, so one pass is enough, but both lists must be ascending. With target
    // vertices 2, 5, 9 and source vertices 2, 3, 9, 12, the vertices 3 and 12 are missing and the
    // answer is 2.
    uint32_t iMissing = 0, t = 0;
    for (uint32_t s = 0; s < cSource.m_iRecordCount; ++s)
    {
        const uint32_t iVertex = cSource.m_aRecords[s].m_iVertex;
        while (t < cTarget.m_iRecordCount && cTarget.m_aRecords[t].m_iVertex < iVertex)
            ++t;
        if (t == cTarget.m_iRecordCount || cTarget.m_aRecords[t].m_iVertex != iVertex)
            ++iMissing;
    }
    return iMissing;
}

/// Held by value in a container, so the store is destroyed as exactly what it is.
struct MergedRecords
{
    RecordStore m_aRecords{"layerlevel extend tmp"};
};

/// Adds a store of exactly that many records to the list; null when memory is refused.
RecordStore *SizedStore(std::deque<MergedRecords> &aStores, uint32_t iCount)
{
    RecordStore &cStore = aStores.emplace_back().m_aRecords;
    try
    {
        // Refused memory can show up as false or as a thrown out-of-memory error; both end in
        // null, and other errors go on to the caller.
        if (cStore.SetItemCount(iCount, false))
            return &cStore;
    }
    catch (kalvex::Error *pError)
    {
        if (pError->Code() != kalvex::Error::ecOutOfMemory)
            throw;
        pError->Discard();
    }
    return nullptr;
}

} // namespace

bool Layer3D::MergeFrom(XLayer *pGivenSource, float fFactor)
{
    const auto *pSource = dynamic_cast<const Layer3D *>(pGivenSource);
    // A source that is no sculpt layer has no offsets to add, which counts as success.
    if (!pSource)
        return true;

    // All memory first: a refusal leaves every entry as it was, so a later retry cannot
    // count a pair twice.
    struct Pair
    {
        LayerLevel *m_pTarget;
        const LayerLevel *m_pSource;
        uint32_t m_iMissing;
        RecordStore *m_pMerged;
    };
    std::vector<Pair> aPairs;
    std::deque<MergedRecords> aMergedStores; // stable addresses for the pairs' pointers
    // Entries pair up by position, not by level, so both lists must run in the same order. The
    // walk stops at the end of the shorter list.
    for (LayerLevel *pTarget = m_pLevelData, *pFrom = pSource->m_pLevelData; pTarget && pFrom;
         pTarget = pTarget->m_pNext, pFrom = pFrom->m_pNext)
    {
        Pair cPair{pTarget, pFrom, CountMissing(*pTarget, *pFrom), nullptr};
        if (cPair.m_iMissing != 0)
        {
            // Summed in 64 bits because a 32-bit sum could wrap to a small count: 4,000,000,000 +
            // 300,000,000 would become 5,032,704, and the merge would write past the store.
            if (uint64_t(pTarget->m_iRecordCount) + cPair.m_iMissing >= uint64_t(~0u))
                return false;
            cPair.m_pMerged = SizedStore(aMergedStores, pTarget->m_iRecordCount + cPair.m_iMissing);
            if (!cPair.m_pMerged)
                return false;
        }
        aPairs.push_back(cPair);
    }

    for (Pair &cPair : aPairs)
    {
        LayerLevel &cTarget = *cPair.m_pTarget;
        const LayerLevel &cFrom = *cPair.m_pSource;
        // Null when the target already has a record for each source vertex; the offsets are then
        // added in place and nothing is copied.
        VertexData *pOut = cPair.m_pMerged ? cPair.m_pMerged->Items() : nullptr;
        uint32_t t = 0;
        for (uint32_t s = 0; s < cFrom.m_iRecordCount; ++s)
        {
            const VertexData &r = cFrom.m_aRecords[s];
            // The source's mask goes into the offset here, which is why a new record starts with
            // mask 1. The source entry's transparency is not applied; a caller that wants it must
            // include it in fFactor.
            const kalvex::Vector vAdd = r.m_vDelta * (fFactor * r.m_fMask);
            while (t < cTarget.m_iRecordCount && cTarget.m_aRecords[t].m_iVertex < r.m_iVertex)
            {
                if (pOut)
                    *pOut++ = cTarget.m_aRecords[t];
                ++t;
            }
            if (t < cTarget.m_iRecordCount && cTarget.m_aRecords[t].m_iVertex == r.m_iVertex)
            {
                // t stays on this record, so the sum is copied to the merged store later, by the
                // loop above or the one after the last source record, and another source record of
                // the same vertex adds to it too.
                cTarget.m_aRecords[t].m_vDelta = cTarget.m_aRecords[t].m_vDelta + vAdd;
                continue;
            }
            // Reached only for vertices that CountMissing counted, as both walks compare alike, so
            // pOut is not null here. Changing one walk means changing the other.
            VertexData cNew;
            cNew.m_vDelta = vAdd;
            cNew.m_fMask = 1.0f;
            cNew.m_iVertex = r.m_iVertex;
            *pOut++ = cNew;
        }
        if (!pOut)
            continue;
        // Copies what is left from t on, including a last matched record. Targets 2, 5, 9 and
        // sources 2, 3, 9, 12 give 2, 3, 5, 9, 12: still ascending, and 3 + 2 records fill the
        // store exactly.
        for (; t < cTarget.m_iRecordCount; ++t)
            *pOut++ = cTarget.m_aRecords[t];
        cTarget.m_aRecords = *cPair.m_pMerged;
        // Raised only after the copying, whose loops are bounded by the old count.
        cTarget.m_iRecordCount += cPair.m_iMissing;
        kalvex::detail::DialogServices::Current().RefreshSceneInfo();
        kalvex::utils::LogFile::Log(QStringLiteral("Layer extended, vertex count: %1\n").arg(cTarget.m_iRecordCount));
    }
    return true;
}
