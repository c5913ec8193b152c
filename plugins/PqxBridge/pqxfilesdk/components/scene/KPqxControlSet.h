#pragma once
/// \file KPqxControlSet.h
/// The rig that drives a character: for every character node it may name a control node, and
/// for each of 44 body effectors an effector node with five flags and up to 14 auxiliary
/// effector nodes. Every character owns exactly one. Each node stored here carries a
/// back-reference entry on itself (object the owning character; kind 1 link with the node id,
/// kind 2 effector with the effector id, kind 3 auxiliary effector with the effector id and
/// auxiliary index - 1 as sub id); the setters keep those entries, and a node that ends takes
/// itself out of the slots they name (`ForgetNode`).

#include "core/string/KString.h"
#include "scene/KPqxCharacterTables.h"

namespace pqxsdk_2012_0 {

class KPqxCharacter;
class KPqxControlSetPlug;
class KPqxNode;

/// The control-set types, also the entries of the plug's "ControlSetType": "Node", "FK IK",
/// "IK Only".
enum EControlSetType : int
{
    eControlSetNode,
    eControlSetFkIk,
    eControlSetIkOnly
};

/// The effector ids; their names are also the plug's effector property names.
enum EEffectorNodeId : int
{
    eHipsEffector = 0,
    eLeftAnkleEffector = 1,
    eRightAnkleEffector = 2,
    eLeftWristEffector = 3,
    eRightWristEffector = 4,
    eLeftKneeEffector = 5,
    eRightKneeEffector = 6,
    eLeftElbowEffector = 7,
    eRightElbowEffector = 8,
    eChestOriginEffector = 9,
    eChestEndEffector = 10,
    eLeftFootEffector = 11,
    eRightFootEffector = 12,
    eLeftShoulderEffector = 13,
    eRightShoulderEffector = 14,
    eHeadEffector = 15,
    eLeftHipEffector = 16,
    eRightHipEffector = 17,
    eLeftHandEffector = 18,
    eRightHandEffector = 19,
    eLeftHandThumbEffector = 20,
    eLeftHandIndexEffector = 21,
    eLeftHandMiddleEffector = 22,
    eLeftHandRingEffector = 23,
    eLeftHandPinkyEffector = 24,
    eLeftHandExtraFingerEffector = 25,
    eRightHandThumbEffector = 26,
    eRightHandIndexEffector = 27,
    eRightHandMiddleEffector = 28,
    eRightHandRingEffector = 29,
    eRightHandPinkyEffector = 30,
    eRightHandExtraFingerEffector = 31,
    eLeftFootThumbEffector = 32,
    eLeftFootIndexEffector = 33,
    eLeftFootMiddleEffector = 34,
    eLeftFootRingEffector = 35,
    eLeftFootPinkyEffector = 36,
    eLeftFootExtraFingerEffector = 37,
    eRightFootThumbEffector = 38,
    eRightFootIndexEffector = 39,
    eRightFootMiddleEffector = 40,
    eRightFootRingEffector = 41,
    eRightFootPinkyEffector = 42,
    eRightFootExtraFingerEffector = 43,
    eEffectorNodeCount = 44
};

/// The control node of one character node; empty when it has neither node nor name.
struct KPqxControlSetLink
{
    bool IsEmpty() const { return !mNode && mName.IsEmpty(); }
    void Reset()
    {
        mNode = nullptr;
        mName.Clear();
    }

    KPqxNode *mNode = nullptr;
    KString mName;
};

/// An effector node and its flags ("SHOW", "TACTIVE", "RACTIVE", "CANDIDATE_TACTIVE",
/// "CANDIDATE_RACTIVE"); set when the node is not null.
struct KPqxControlSetEffector
{
    KPqxNode *mNode = nullptr;
    bool mShow = true;
    bool mTranslationActive = false;
    bool mRotationActive = false;
    bool mCandidateTranslationActive = false;
    bool mCandidateRotationActive = false;
};

class KPqxControlSet
{
public:
    static constexpr int cLinkCount = eCharacterNodeCount;
    static constexpr int cEffectorCount = eEffectorNodeCount;
    /// Auxiliary effector slots per effector, numbered 1 to 14.
    static constexpr int cAuxiliaryCount = 14;

    /// Type "Node", axis use on, no lock, no link, no effector node, the initial flags raised.
    explicit KPqxControlSet(KPqxCharacter *pOwner);
    /// Resets, so that every node loses its entries.
    ~KPqxControlSet();
    KPqxControlSet(const KPqxControlSet &) = delete;
    KPqxControlSet &operator=(const KPqxControlSet &) = delete;

    KPqxCharacter *GetOwner() const { return mOwner; }

    /// "TYPE"; stored as given.
    int GetType() const { return mType; }
    void SetType(int pType) { mType = pType; }
    bool GetUseAxis() const { return mUseAxis; }
    void SetUseAxis(bool pUseAxis) { mUseAxis = pUseAxis; }
    /// "LOCK_XFORM".
    bool GetLockTransform() const { return mLockTransform; }
    void SetLockTransform(bool pLock) { mLockTransform = pLock; }
    /// "LOCK_PICK".
    bool GetLockPick() const { return mLockPick; }
    void SetLockPick(bool pLock) { mLockPick = pLock; }

    /// False for an id outside 0 to 192. Takes the old node's entry away; an empty link clears
    /// the slot, any other is stored (a name without node included) and its node gets an entry.
    bool SetControlSetLink(int pNodeId, const KPqxControlSetLink &pLink);
    /// False out of range and for an empty link; otherwise copies it into the output when given.
    bool GetControlSetLink(int pNodeId, KPqxControlSetLink *pLink = nullptr) const;
    /// False for an id outside 0 to 43. Takes the old node's entry away; an effector with a node
    /// is stored with its flags and the node gets an entry, one without clears the slot to the
    /// defaults (show on, the four active flags off).
    bool SetEffector(int pEffectorId, const KPqxControlSetEffector &pEffector);
    /// False out of range and when the slot has no node; otherwise copies it when asked.
    bool GetEffector(int pEffectorId, KPqxControlSetEffector *pEffector = nullptr) const;
    /// The slot as stored, with or without node (its flags included); the defaults out of range.
    KPqxControlSetEffector GetEffectorSlot(int pEffectorId) const;
    /// False for an id outside 0 to 43 or an index outside 1 to 14. Takes the old node's entry
    /// away, stores the node (null clears) and gives it an entry.
    bool SetEffectorAux(int pEffectorId, KPqxNode *pNode, int pAuxIndex = 1);
    /// False out of range or for an empty slot; otherwise the node when asked.
    bool GetEffectorAux(int pEffectorId, KPqxNode **pNode = nullptr, int pAuxIndex = 1) const;

    /// The effector's name; null outside 0 to 43.
    static const char *GetEffectorNodeName(int pEffectorId);
    /// The id of the effector of exactly that name; -1 for none or null.
    static int GetEffectorNodeId(const char *pName);

    /// Type "Node", no lock (axis use stays), every link emptied (those with only a name too),
    /// every effector and auxiliary slot cleared, each node's entry removed, then the initial
    /// flags raised again.
    void Reset();
    /// Resets, then takes the plug's type, axis use, link nodes and effector nodes: the first
    /// node source of an effector property is the effector (default flags), the later ones
    /// auxiliary effectors 1, 2, ... False for a null plug.
    bool FromPlug(const KPqxControlSetPlug *pPlug);
    /// Writes type and axis use to the plug and reconnects each of its node and effector
    /// properties to this set's nodes: the effector's node, then its auxiliary nodes in order.
    /// The flags and locks are not stored on a plug. False for a null plug.
    bool ToPlug(KPqxControlSetPlug *pPlug) const;

    /// For a node that is ending: empties the node pointer of the slot that its entry of the
    /// kind (1, 2 or 3), id and sub id names when that slot holds the node. The node's entries
    /// are left to it.
    void ForgetNode(const KPqxNode *pNode, int pLinkKind, int pId, int pSubId);

private:
    void RaiseInitialFlags();
    void AddEntry(KPqxNode *pNode, int pLinkKind, int pId, int pSubId) const;
    void RemoveEntry(KPqxNode *pNode, int pLinkKind, int pId, int pSubId) const;

    KPqxCharacter *mOwner;
    int mType = eControlSetNode;
    bool mUseAxis = true;
    bool mLockTransform = false;
    bool mLockPick = false;
    KPqxControlSetLink mLinks[cLinkCount];
    KPqxControlSetEffector mEffectors[cEffectorCount];
    /// Index [effector][auxiliary index - 1].
    KPqxNode *mAuxiliaries[cEffectorCount][cAuxiliaryCount] = {};
};

} // namespace pqxsdk_2012_0
