/*
 * Keeps a character's control rig in three tables indexed by id: links, effectors and the
 * auxiliary nodes of each effector. Each setter also keeps a matching entry on the node itself,
 * made of the owner, the kind of slot and its ids, so the old entry is removed before a slot
 * changes and a new one is added after. ForgetNode works from the same kind and ids to clear a
 * slot without touching the node. FromPlug and ToPlug carry the rig between these tables and the
 * connections of a plug's properties, where a property's tag less 1000 is the id.
 */
#include "scene/KPqxControlSet.h"

#include "scene/KPqxCharacter.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The 44 effector names in effector-id order.
const char *const cEffectorNames[KPqxControlSet::cEffectorCount] = {
    "HipsEffector",
    "LeftAnkleEffector",
    "RightAnkleEffector",
    "LeftWristEffector",
    "RightWristEffector",
    "LeftKneeEffector",
    "RightKneeEffector",
    "LeftElbowEffector",
    "RightElbowEffector",
    "ChestOriginEffector",
    "ChestEndEffector",
    "LeftFootEffector",
    "RightFootEffector",
    "LeftShoulderEffector",
    "RightShoulderEffector",
    "HeadEffector",
    "LeftHipEffector",
    "RightHipEffector",
    "LeftHandEffector",
    "RightHandEffector",
    "LeftHandThumbEffector",
    "LeftHandIndexEffector",
    "LeftHandMiddleEffector",
    "LeftHandRingEffector",
    "LeftHandPinkyEffector",
    "LeftHandExtraFingerEffector",
    "RightHandThumbEffector",
    "RightHandIndexEffector",
    "RightHandMiddleEffector",
    "RightHandRingEffector",
    "RightHandPinkyEffector",
    "RightHandExtraFingerEffector",
    "LeftFootThumbEffector",
    "LeftFootIndexEffector",
    "LeftFootMiddleEffector",
    "LeftFootRingEffector",
    "LeftFootPinkyEffector",
    "LeftFootExtraFingerEffector",
    "RightFootThumbEffector",
    "RightFootIndexEffector",
    "RightFootMiddleEffector",
    "RightFootRingEffector",
    "RightFootPinkyEffector",
    "RightFootExtraFingerEffector",
};

// Says which table an entry's ids refer to. Setters, Reset and ForgetNode must agree on these
// values, since a node's entry is matched by kind and ids.
enum ELinkKind
{
    eLinkEntry = 1,
    eEffectorEntry = 2,
    eAuxiliaryEntry = 3
};

bool IsNodeId(int pNodeId)
{
    return pNodeId >= 0 && pNodeId < KPqxControlSet::cLinkCount;
}

bool IsEffectorId(int pEffectorId)
{
    return pEffectorId >= 0 && pEffectorId < KPqxControlSet::cEffectorCount;
}

// Callers count auxiliaries from 1, while the table and the node entries count from 0; index 1 is
// therefore slot 0.
bool IsAuxIndex(int pAuxIndex)
{
    return pAuxIndex >= 1 && pAuxIndex <= KPqxControlSet::cAuxiliaryCount;
}

/// The j-th node among the property's source objects, null past them.
KPqxNode *SourceNode(const KPqxProperty &pProperty, int pIndex)
{
    return pProperty.GetSrcObject<KPqxNode>(pIndex);
}

} // namespace

KPqxControlSet::KPqxControlSet(KPqxCharacter *pOwner)
    : mOwner(pOwner)
{
    RaiseInitialFlags();
}

KPqxControlSet::~KPqxControlSet()
{
    // Takes the entries off all nodes still held, so that none keeps a link naming this set's
    // slots.
    Reset();
}

// A null node is skipped, which lets the setters pass an empty slot or an empty new value without
// a test.
void KPqxControlSet::AddEntry(KPqxNode *pNode, int pLinkKind, int pId, int pSubId) const
{
    if (pNode)
        pNode->AddCharacterLink(mOwner, pLinkKind, pId, pSubId);
}

void KPqxControlSet::RemoveEntry(KPqxNode *pNode, int pLinkKind, int pId, int pSubId) const
{
    if (pNode)
        pNode->RemoveCharacterLink(mOwner, pLinkKind, pId, pSubId);
}

// Only raises flags and never lowers one, so it gives the initial state only on freshly defaulted
// effectors. Hips get both active flags, ankles also both candidate flags, and wrists translation
// alone, active and candidate.
void KPqxControlSet::RaiseInitialFlags()
{
    KPqxControlSetEffector &lHips = mEffectors[eHipsEffector];
    lHips.mTranslationActive = lHips.mRotationActive = true;
    for (int lId : {eLeftAnkleEffector, eRightAnkleEffector}) {
        KPqxControlSetEffector &lAnkle = mEffectors[lId];
        lAnkle.mTranslationActive = lAnkle.mRotationActive = true;
        lAnkle.mCandidateTranslationActive = lAnkle.mCandidateRotationActive = true;
    }
    for (int lId : {eLeftWristEffector, eRightWristEffector}) {
        KPqxControlSetEffector &lWrist = mEffectors[lId];
        lWrist.mTranslationActive = lWrist.mCandidateTranslationActive = true;
    }
}

bool KPqxControlSet::SetControlSetLink(int pNodeId, const KPqxControlSetLink &pLink)
{
    if (!IsNodeId(pNodeId))
        return false;
    KPqxControlSetLink &lLink = mLinks[pNodeId];
    // Has to come before the slot is overwritten, because the slot holds the only pointer here to
    // the old node.
    RemoveEntry(lLink.mNode, eLinkEntry, pNodeId, 0);
    // An empty link is a valid request to clear the slot and still returns true; false means only
    // that the id is out of range.
    if (pLink.IsEmpty()) {
        lLink.Reset();
        return true;
    }
    lLink = pLink;
    AddEntry(lLink.mNode, eLinkEntry, pNodeId, 0);
    return true;
}

bool KPqxControlSet::GetControlSetLink(int pNodeId, KPqxControlSetLink *pLink) const
{
    if (!IsNodeId(pNodeId) || mLinks[pNodeId].IsEmpty())
        return false;
    // With a null destination the call just answers whether the link is set.
    if (pLink)
        *pLink = mLinks[pNodeId];
    return true;
}

bool KPqxControlSet::SetEffector(int pEffectorId, const KPqxControlSetEffector &pEffector)
{
    if (!IsEffectorId(pEffectorId))
        return false;
    KPqxControlSetEffector &lEffector = mEffectors[pEffectorId];
    RemoveEntry(lEffector.mNode, eEffectorEntry, pEffectorId, 0);
    // Without a node nothing of the given effector is kept: its flags are dropped and the slot
    // returns to its default value.
    lEffector = pEffector.mNode ? pEffector : KPqxControlSetEffector();
    AddEntry(lEffector.mNode, eEffectorEntry, pEffectorId, 0);
    return true;
}

bool KPqxControlSet::GetEffector(int pEffectorId, KPqxControlSetEffector *pEffector) const
{
    if (!IsEffectorId(pEffectorId) || !mEffectors[pEffectorId].mNode)
        return false;
    if (pEffector)
        *pEffector = mEffectors[pEffectorId];
    return true;
}

// Unlike GetEffector, this returns the slot even when it has no node, so the initial flags can be
// read from it. An id out of range gives a default effector.
KPqxControlSetEffector KPqxControlSet::GetEffectorSlot(int pEffectorId) const
{
    return IsEffectorId(pEffectorId) ? mEffectors[pEffectorId] : KPqxControlSetEffector();
}

bool KPqxControlSet::SetEffectorAux(int pEffectorId, KPqxNode *pNode, int pAuxIndex)
{
    if (!IsEffectorId(pEffectorId) || !IsAuxIndex(pAuxIndex))
        return false;
    // A reference to the pointer in the table, so the assignment below changes the slot itself.
    // For effector 3 and index 1 it is mAuxiliaries[3][0], and the node's entry carries ids 3 and
    // 0. A null node empties the slot.
    KPqxNode *&lSlot = mAuxiliaries[pEffectorId][pAuxIndex - 1];
    RemoveEntry(lSlot, eAuxiliaryEntry, pEffectorId, pAuxIndex - 1);
    lSlot = pNode;
    AddEntry(lSlot, eAuxiliaryEntry, pEffectorId, pAuxIndex - 1);
    return true;
}

bool KPqxControlSet::GetEffectorAux(int pEffectorId, KPqxNode **pNode, int pAuxIndex) const
{
    if (!IsEffectorId(pEffectorId) || !IsAuxIndex(pAuxIndex) || !mAuxiliaries[pEffectorId][pAuxIndex - 1])
        return false;
    if (pNode)
        *pNode = mAuxiliaries[pEffectorId][pAuxIndex - 1];
    return true;
}

const char *KPqxControlSet::GetEffectorNodeName(int pEffectorId)
{
    return IsEffectorId(pEffectorId) ? cEffectorNames[pEffectorId] : nullptr;
}

// The match is exact and case-sensitive, and the position in the table is the id:
// "LeftKneeEffector" gives 5. A null name ends the loop before the first comparison and gives -1.
int KPqxControlSet::GetEffectorNodeId(const char *pName)
{
    for (int i = 0; pName && i < cEffectorCount; ++i)
        if (std::strcmp(pName, cEffectorNames[i]) == 0)
            return i;
    return -1;
}

void KPqxControlSet::Reset()
{
    mType = eControlSetNode;
    mLockTransform = false;
    mLockPick = false;
    // Links that hold only a name are emptied too: a plug applied after the reset carries no
    // names, and a name left behind would be written as a link the rig no longer has.
    for (int i = 0; i < cLinkCount; ++i) {
        RemoveEntry(mLinks[i].mNode, eLinkEntry, i, 0);
        mLinks[i].Reset();
    }
    for (int i = 0; i < cEffectorCount; ++i) {
        RemoveEntry(mEffectors[i].mNode, eEffectorEntry, i, 0);
        mEffectors[i] = KPqxControlSetEffector();
        for (int j = 0; j < cAuxiliaryCount; ++j) {
            // Uses the zero-based j as sub-id, the same value SetEffectorAux stored, so that the
            // entry matches.
            RemoveEntry(mAuxiliaries[i][j], eAuxiliaryEntry, i, j);
            mAuxiliaries[i][j] = nullptr;
        }
    }
    // Must follow the loop, which has just replaced every effector, flags included, with a default
    // one.
    RaiseInitialFlags();
}

bool KPqxControlSet::FromPlug(const KPqxControlSetPlug *pPlug)
{
    if (!pPlug)
        return false;
    // Slots for which the plug has no property or no connection thus end up empty instead of
    // keeping the previous rig.
    Reset();
    mType = pPlug->ControlSetType.Get();
    mUseAxis = pPlug->UseAxis.Get();
    for (int i = 0; i < pPlug->GetLinkPropertyCount(); ++i) {
        const KPqxProperty lProperty = pPlug->GetLinkProperty(i);
        // Tag 1003 means id 3. Tags below 1000 are skipped here, and ids past the end of the table
        // are refused by the setters.
        const int lId = lProperty.GetTag() - 1000;
        if (lId < 0)
            continue;
        KPqxControlSetLink lLink;
        lLink.mNode = lProperty.GetSrcObjectCount() > 0 ? SourceNode(lProperty, 0) : nullptr;
        SetControlSetLink(lId, lLink);
    }
    for (int i = 0; i < pPlug->GetEffectorPropertyCount(); ++i) {
        const KPqxProperty lProperty = pPlug->GetEffectorProperty(i);
        const int lId = lProperty.GetTag() - 1000;
        if (lId < 0)
            continue;
        const int lCount = lProperty.GetSrcObjectCount();
        for (int j = 0; j < lCount; ++j) {
            KPqxNode *lNode = SourceNode(lProperty, j);
            // The order of connections carries the meaning: source 0 is the effector's node, and
            // source j from 1 on is auxiliary j, already in the one-based form SetEffectorAux
            // expects. Sources beyond cAuxiliaryCount are refused there.
            if (j == 0) {
                KPqxControlSetEffector lEffector;
                lEffector.mNode = lNode;
                SetEffector(lId, lEffector);
            } else {
                SetEffectorAux(lId, lNode, j);
            }
        }
    }
    return true;
}

// Writes the type, the axis setting and the connected nodes; link names and effector flags do not
// go to the plug. The set itself stays unchanged.
bool KPqxControlSet::ToPlug(KPqxControlSetPlug *pPlug) const
{
    if (!pPlug)
        return false;
    pPlug->ControlSetType.Set(mType);
    pPlug->UseAxis.Set(mUseAxis);
    for (int i = 0; i < pPlug->GetLinkPropertyCount(); ++i) {
        KPqxProperty lProperty = pPlug->GetLinkProperty(i);
        // Old connections go first, even for a tag outside the table, so the property ends with
        // only what this set holds.
        lProperty.DisconnectAllSrcObject();
        const int lId = lProperty.GetTag() - 1000;
        if (IsNodeId(lId) && !mLinks[lId].IsEmpty() && mLinks[lId].mNode)
            lProperty.ConnectSrcObject(mLinks[lId].mNode);
    }
    for (int i = 0; i < pPlug->GetEffectorPropertyCount(); ++i) {
        KPqxProperty lProperty = pPlug->GetEffectorProperty(i);
        lProperty.DisconnectAllSrcObject();
        const int lId = lProperty.GetTag() - 1000;
        if (!IsEffectorId(lId))
            continue;
        // Connected before the auxiliaries because FromPlug takes the first source as the
        // effector's node.
        if (mEffectors[lId].mNode)
            lProperty.ConnectSrcObject(mEffectors[lId].mNode);
        for (KPqxNode *lAuxiliary : mAuxiliaries[lId])
            if (lAuxiliary)
                lProperty.ConnectSrcObject(lAuxiliary);
    }
    return true;
}

// Clears only the pointer and leaves the rest of the link or effector, such as its flags, as it
// was. It does not call RemoveEntry, so the node's own entries are left to the caller.
void KPqxControlSet::ForgetNode(const KPqxNode *pNode, int pLinkKind, int pId, int pSubId)
{
    if (!pNode)
        return;
    // The slot must still hold this very node; if it has since been given another, the call
    // changes nothing. The id checks come first in each condition because they guard the table
    // access after them.
    if (pLinkKind == eLinkEntry && IsNodeId(pId) && mLinks[pId].mNode == pNode)
        mLinks[pId].mNode = nullptr;
    else if (pLinkKind == eEffectorEntry && IsEffectorId(pId) && mEffectors[pId].mNode == pNode)
        mEffectors[pId].mNode = nullptr;
    else if (pLinkKind == eAuxiliaryEntry && IsEffectorId(pId) && pSubId >= 0 && pSubId < cAuxiliaryCount &&
             mAuxiliaries[pId][pSubId] == pNode)
        mAuxiliaries[pId][pSubId] = nullptr;
}

} // namespace pqxsdk_2012_0
