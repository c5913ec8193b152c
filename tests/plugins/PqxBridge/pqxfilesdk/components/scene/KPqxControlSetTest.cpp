// The control set of a character: its defaults, setters and the nodes' back-references, reset,
// nodes that end, and the control-set plug with the copies between the two.
#include "core/documents/KPqxScene.h"
#include "scene/KPqxCharacter.h"
#include "scene/KPqxControlSet.h"
#include "scene/KPqxControlSetPlug.h"
#include "scene/KPqxNode.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_control_set_test {

/// One back-reference entry of a node.
struct Entry
{
    // The character that holds the node, not the node itself. Entries compare it by address, so
    // the same slot in two characters gives two different entries.
    KPqxObject *mObject;
    // 1 for a link, 2 for an effector, 3 for an auxiliary node of an effector.
    int mKind;
    // A link id when the kind is 1, an effector id when it is 2 or 3. The same number can
    // therefore mean two different slots.
    int mId;
    // Counts auxiliary nodes from 0 while the set's own calls count them from 1: a node stored
    // with index 7 has sub 6 here. Links and effectors have 0.
    int mSub;
    bool operator==(const Entry &pOther) const
    {
        return mObject == pOther.mObject && mKind == pOther.mKind && mId == pOther.mId && mSub == pOther.mSub;
    }
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Entry. The
// object is not printed: two entries that differ only in their character look alike in a failure
// message.
void PrintTo(const Entry &pEntry, std::ostream *pStream)
{
    *pStream << "{kind " << pEntry.mKind << ", id " << pEntry.mId << ", sub " << pEntry.mSub << "}";
}

// Keeps the node's own order, and the tests compare whole vectors. An entry too many, one missing
// or two swapped all fail the comparison.
std::vector<Entry> EntriesOf(const KPqxNode *pNode)
{
    std::vector<Entry> lEntries;
    for (int i = 0; i < pNode->GetCharacterLinkCount(); ++i) {
        Entry lEntry{};
        pNode->GetCharacterLink(i, &lEntry.mObject, &lEntry.mKind, &lEntry.mId, &lEntry.mSub);
        lEntries.push_back(lEntry);
    }
    return lEntries;
}

/// Show and the four active flags as letters, '-' where off: "S" show, "T" translation,
/// "R" rotation, "t" and "r" the candidate ones.
std::string Flags(const KPqxControlSetEffector &pEffector)
{
    // Each flag has a fixed place, so a string shows at once which one is wrong. The effector that
    // Fill stores, hidden and with only rotation active, reads "--R--".
    std::string lFlags;
    lFlags += pEffector.mShow ? 'S' : '-';
    lFlags += pEffector.mTranslationActive ? 'T' : '-';
    lFlags += pEffector.mRotationActive ? 'R' : '-';
    lFlags += pEffector.mCandidateTranslationActive ? 't' : '-';
    lFlags += pEffector.mCandidateRotationActive ? 'r' : '-';
    return lFlags;
}

/// The flags every effector has after construction and reset.
std::string InitialFlags(int pId)
{
    // Differs from a default-built effector, which reads "S----" for every id. The hips, ankles
    // and wrists are the slots where a test can tell a reset from a slot that was merely cleared.
    switch (pId) {
    case eHipsEffector:
        return "STR--";
    case eLeftAnkleEffector:
    case eRightAnkleEffector:
        return "STRtr";
    case eLeftWristEffector:
    case eRightWristEffector:
        return "ST-t-";
    default:
        return "S----";
    }
}

KPqxControlSetEffector EffectorOn(KPqxNode *pNode)
{
    // Leaves the flags as the default constructor sets them: shown, with nothing active.
    KPqxControlSetEffector lEffector;
    lEffector.mNode = pNode;
    return lEffector;
}

KPqxControlSetLink LinkTo(KPqxNode *pNode, const char *pName = "")
{
    // Node and name are independent. A name with a null node still fills a slot; only a link with
    // neither empties it.
    KPqxControlSetLink lLink;
    lLink.mNode = pNode;
    lLink.mName = pName;
    return lLink;
}

// Gives each test a fresh scene with one character, whose control set is the one under test. The
// manager comes from the base class, which is built first and so is ready for the initialisers
// here.
class PqxControlSet : public ManagedObjects
{
protected:
    PqxControlSet()
        : mScene(KPqxScene::Create(mManager, "scene"))
        , mCharacter(KPqxCharacter::Create(mScene, "character"))
    {
    }
    ~PqxControlSet() override
    {
        // The base destructor still runs after this body, so the pointer is cleared to leave it no
        // destroyed manager to reach.
        mManager->Destroy();
        mManager = nullptr;
    }

    KPqxNode *Node(const char *pName) { return KPqxNode::Create(mScene, pName); }
    // Returns a reference into the character, so it must not be used once a test has destroyed
    // mCharacter.
    KPqxControlSet &Set() { return mCharacter->GetControlSet(); }
    /// A state of the set apart from every default.
    void Fill(KPqxControlSet &pSet, KPqxNode *pLink, KPqxNode *pEffector, KPqxNode *pAuxiliary)
    {
        // Gives one entry to each node: kind 1 to pLink, kind 2 to pEffector and kind 3 with sub
        // 13 to pAuxiliary. Tests that count entries rely on this.
        pSet.SetType(eControlSetFkIk);
        pSet.SetUseAxis(false);
        pSet.SetLockTransform(true);
        pSet.SetLockPick(true);
        pSet.SetControlSetLink(eCharacterLeftHand, LinkTo(pLink, "hand"));
        // Fills a slot without any node, so a reset that only walked the nodes would leave this
        // link behind.
        pSet.SetControlSetLink(eCharacterHead, LinkTo(nullptr, "head only"));
        KPqxControlSetEffector lEffector = EffectorOn(pEffector);
        lEffector.mShow = false;
        lEffector.mRotationActive = true;
        pSet.SetEffector(eLeftKneeEffector, lEffector);
        // 14 is the highest auxiliary index the set accepts; 15 is refused. Using the last one
        // shows whether loops over the auxiliary nodes reach the end.
        pSet.SetEffectorAux(eLeftKneeEffector, pAuxiliary, 14);
    }
    /// Every slot empty and every effector at its initial flags; no lock, type "Node".
    void ExpectReset(const KPqxControlSet &pSet)
    {
        // The axis use is left out on purpose of this check: Reset keeps it, so each caller states
        // the value it expects.
        EXPECT_EQ(pSet.GetType(), eControlSetNode);
        EXPECT_FALSE(pSet.GetLockTransform());
        EXPECT_FALSE(pSet.GetLockPick());
        for (int i = 0; i < KPqxControlSet::cLinkCount; ++i)
            EXPECT_FALSE(pSet.GetControlSetLink(i)) << "link " << i;
        // An effector without a node still has flags. GetEffector only reports whether there is a
        // node, so the flags are read through GetEffectorSlot.
        for (int i = 0; i < KPqxControlSet::cEffectorCount; ++i) {
            EXPECT_FALSE(pSet.GetEffector(i)) << "effector " << i;
            EXPECT_EQ(Flags(pSet.GetEffectorSlot(i)), InitialFlags(i)) << "effector " << i;
            // Auxiliary indices run from 1 up to and including cAuxiliaryCount; index 0 is
            // refused.
            for (int j = 1; j <= KPqxControlSet::cAuxiliaryCount; ++j)
                EXPECT_FALSE(pSet.GetEffectorAux(i, nullptr, j)) << "effector " << i << " aux " << j;
        }
    }

    // Must stay declared before mCharacter. Members are initialised in the order of declaration,
    // and the character is created in this scene.
    KPqxScene *mScene;
    KPqxCharacter *mCharacter;
};

TEST_F(PqxControlSet, ANewSetHasNoNodesAndTheInitialFlags)
{
    EXPECT_EQ(Set().GetOwner(), mCharacter);
    // Checked here because ExpectReset does not look at it. A new set uses the axis.
    EXPECT_TRUE(Set().GetUseAxis());
    ExpectReset(Set());
}

TEST_F(PqxControlSet, LinksStoreANameWithoutNode)
{
    KPqxControlSet &lSet = Set();
    ASSERT_TRUE(lSet.SetControlSetLink(5, LinkTo(nullptr, "RightUpLegCtrl")));
    // Starts with a node and a name that are not in the slot. The getter has to overwrite both,
    // the node with null as well, or the stale values would show below.
    KPqxControlSetLink lLink = LinkTo(Node("stale"), "stale");
    ASSERT_TRUE(lSet.GetControlSetLink(5, &lLink));
    EXPECT_EQ(lLink.mNode, nullptr);
    EXPECT_EQ(lLink.mName, "RightUpLegCtrl");
    // An empty link clears the slot.
    ASSERT_TRUE(lSet.SetControlSetLink(5, KPqxControlSetLink()));
    EXPECT_FALSE(lSet.GetControlSetLink(5));
}

TEST_F(PqxControlSet, IdsOutsideTheTablesChangeNothing)
{
    // Each table is probed right at its edges: link ids end at 192 and effector ids at 43, so 193
    // and 44 are the first ones refused.
    KPqxControlSet &lSet = Set();
    KPqxNode *lNode = Node("n");
    EXPECT_FALSE(lSet.SetControlSetLink(-1, LinkTo(lNode)));
    EXPECT_FALSE(lSet.SetControlSetLink(193, LinkTo(lNode)));
    EXPECT_FALSE(lSet.GetControlSetLink(193));
    EXPECT_FALSE(lSet.SetEffector(-1, EffectorOn(lNode)));
    EXPECT_FALSE(lSet.SetEffector(44, EffectorOn(lNode)));
    EXPECT_FALSE(lSet.GetEffector(44));
    // In order: an auxiliary index past the end, an effector id past the end, index 0 although
    // counting starts at 1, and a negative effector id.
    const std::pair<int, int> lBadAux[] = {{0, 15}, {44, 1}, {0, 0}, {-1, 1}};
    for (const auto &[lId, lIndex] : lBadAux) {
        EXPECT_FALSE(lSet.SetEffectorAux(lId, lNode, lIndex)) << lId << "," << lIndex;
        EXPECT_FALSE(lSet.GetEffectorAux(lId, nullptr, lIndex)) << lId << "," << lIndex;
    }
    // A refused store must not leave half its work: neither a filled slot nor an entry on the node
    // that points to a slot which does not exist.
    EXPECT_EQ(lNode->GetCharacterLinkCount(), 0);
    ExpectReset(lSet);
}

// Runs the same three steps on a link, an effector and an auxiliary slot: store one node, replace
// it with another, then clear. After each step the slot and the entries of both nodes have to
// agree.
TEST_F(PqxControlSet, SettersMoveTheNodesEntries)
{
    KPqxControlSet &lSet = Set();
    KPqxNode *a = Node("a");
    KPqxNode *b = Node("b");
    struct Case
    {
        const char *mWhat;
        int mKind;
        int mId;
        int mSub;
        // Puts a node into the slot under test, or empties the slot when given null. Returns what
        // the setter returns.
        std::function<bool(KPqxNode *)> mStore;
        // Gives the node in the slot, or null when the getter reports the slot empty.
        std::function<KPqxNode *()> mRead;
    };
    // The lambdas hold lSet by reference, so the table can only be used inside this test. The
    // auxiliary case stores at index 7 and expects sub 6, which pins down the step from counting
    // by 1 to counting by 0.
    const Case lCases[] = {
        {"link", 1, eCharacterLeftHand, 0,
         [&](KPqxNode *n) { return lSet.SetControlSetLink(eCharacterLeftHand, LinkTo(n)); },
         [&] {
             KPqxControlSetLink lLink;
             return lSet.GetControlSetLink(eCharacterLeftHand, &lLink) ? lLink.mNode : nullptr;
         }},
        {"effector", 2, eChestEndEffector, 0,
         [&](KPqxNode *n) { return lSet.SetEffector(eChestEndEffector, EffectorOn(n)); },
         [&] {
             KPqxControlSetEffector lEffector;
             return lSet.GetEffector(eChestEndEffector, &lEffector) ? lEffector.mNode : nullptr;
         }},
        {"auxiliary", 3, eHeadEffector, 6,
         [&](KPqxNode *n) { return lSet.SetEffectorAux(eHeadEffector, n, 7); },
         [&] {
             KPqxNode *lNode = nullptr;
             return lSet.GetEffectorAux(eHeadEffector, &lNode, 7) ? lNode : nullptr;
         }},
    };
    // Every case ends with both nodes free of entries, so the next one can again expect exactly
    // one entry and not a growing list.
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        const Entry lEntry{mCharacter, lCase.mKind, lCase.mId, lCase.mSub};
        ASSERT_TRUE(lCase.mStore(a));
        EXPECT_EQ(lCase.mRead(), a);
        EXPECT_EQ(EntriesOf(a), std::vector<Entry>{lEntry});
        ASSERT_TRUE(lCase.mStore(b));
        EXPECT_EQ(lCase.mRead(), b);
        // Replacing a node has to take the entry off the old one too. Otherwise a would go on
        // naming a slot that now holds b.
        EXPECT_TRUE(EntriesOf(a).empty());
        EXPECT_EQ(EntriesOf(b), std::vector<Entry>{lEntry});
        ASSERT_TRUE(lCase.mStore(nullptr));
        EXPECT_EQ(lCase.mRead(), nullptr);
        EXPECT_TRUE(EntriesOf(b).empty());
    }
    // A stored effector keeps its flags; one without node clears the slot to the defaults.
    KPqxControlSetEffector lEffector = EffectorOn(a);
    lEffector.mShow = false;
    lEffector.mCandidateRotationActive = true;
    ASSERT_TRUE(lSet.SetEffector(eHipsEffector, lEffector));
    EXPECT_EQ(Flags(lSet.GetEffectorSlot(eHipsEffector)), "----r");
    lEffector.mNode = nullptr;
    ASSERT_TRUE(lSet.SetEffector(eHipsEffector, lEffector));
    // Clearing gives the flags of a default-built effector, not the initial ones of this slot: the
    // hips would read "STR--" after a reset.
    EXPECT_EQ(Flags(lSet.GetEffectorSlot(eHipsEffector)), "S----");
}

TEST_F(PqxControlSet, ResetRemovesEveryEntryAndKeepsTheAxisUse)
{
    KPqxControlSet &lSet = Set();
    KPqxNode *a = Node("a");
    KPqxNode *b = Node("b");
    KPqxNode *c = Node("c");
    Fill(lSet, a, b, c);
    // Puts a into a second slot, so it has one entry of kind 1 and one of kind 3. Reset must
    // remove both, not just the first it finds.
    lSet.SetEffectorAux(eHipsEffector, a, 1);
    ASSERT_EQ(a->GetCharacterLinkCount(), 2);
    lSet.Reset();
    ExpectReset(lSet);
    // Fill turned the axis use off, while a new set has it on. Still being off shows that Reset
    // did not touch it.
    EXPECT_FALSE(lSet.GetUseAxis());
    for (KPqxNode *lNode : {a, b, c})
        EXPECT_EQ(lNode->GetCharacterLinkCount(), 0) << lNode->GetName();
}

TEST_F(PqxControlSet, ANodeThatEndsLeavesItsSlots)
{
    KPqxControlSet &lSet = Set();
    KPqxNode *a = Node("a");
    KPqxNode *b = Node("b");
    KPqxNode *c = Node("c");
    KPqxNode *lKept = Node("kept");
    Fill(lSet, a, b, c);
    // A second auxiliary node on the same effector, one that outlives the others. It shows that
    // only the slots of the ended nodes are emptied.
    lSet.SetEffectorAux(eLeftKneeEffector, lKept, 1);
    a->Destroy();
    b->Destroy();
    c->Destroy();

    KPqxControlSetLink lLink;
    // Only the node leaves the link. The slot still counts as filled because its name is left.
    ASSERT_TRUE(lSet.GetControlSetLink(eCharacterLeftHand, &lLink)) << "the name stays";
    EXPECT_EQ(lLink.mNode, nullptr);
    EXPECT_EQ(lLink.mName, "hand");
    EXPECT_FALSE(lSet.GetEffector(eLeftKneeEffector));
    EXPECT_FALSE(lSet.GetEffectorAux(eLeftKneeEffector, nullptr, 14));
    KPqxNode *lNode = nullptr;
    // Index 1 stays index 1 although the effector's own node and auxiliary 14 are gone. Auxiliary
    // nodes do not move up and do not depend on the effector having a node.
    EXPECT_TRUE(lSet.GetEffectorAux(eLeftKneeEffector, &lNode, 1));
    EXPECT_EQ(lNode, lKept);
    EXPECT_EQ(EntriesOf(lKept), (std::vector<Entry>{{mCharacter, 3, eLeftKneeEffector, 0}}));

    // The character that ends first takes its entries off the nodes still there.
    mCharacter->Destroy();
    // Covers the other direction of the link: without this cleanup the node would keep an entry
    // pointing to a destroyed character.
    EXPECT_EQ(lKept->GetCharacterLinkCount(), 0);
}

TEST_F(PqxControlSet, EffectorNames)
{
    // Samples the table at both ends, ids 0 and 43, and in between. Each pair is looked up by id
    // and by name, so the two directions cannot drift apart here.
    const std::pair<int, const char *> lNames[] = {{0, "HipsEffector"},
                                                   {5, "LeftKneeEffector"},
                                                   {9, "ChestOriginEffector"},
                                                   {19, "RightHandEffector"},
                                                   {25, "LeftHandExtraFingerEffector"},
                                                   {43, "RightFootExtraFingerEffector"}};
    for (const auto &[lId, lName] : lNames) {
        EXPECT_STREQ(KPqxControlSet::GetEffectorNodeName(lId), lName);
        EXPECT_EQ(KPqxControlSet::GetEffectorNodeId(lName), lId);
    }
    // An id outside the table gives a null name and an unknown name gives -1, so callers have to
    // check before they use either.
    EXPECT_EQ(KPqxControlSet::GetEffectorNodeName(44), nullptr);
    EXPECT_EQ(KPqxControlSet::GetEffectorNodeName(-1), nullptr);
    // The lookup needs the whole name in its exact case: neither a lower-case spelling nor the
    // beginning "Hips" finds id 0.
    EXPECT_EQ(KPqxControlSet::GetEffectorNodeId("hipseffector"), -1);
    EXPECT_EQ(KPqxControlSet::GetEffectorNodeId("Hips"), -1);
    EXPECT_EQ(KPqxControlSet::GetEffectorNodeId(nullptr), -1);
}

TEST_F(PqxControlSet, ANewPlugHasItsPropertiesInOrder)
{
    EXPECT_EQ(KPqxControlSetPlug::Create(static_cast<KPqxObject *>(nullptr), "plug"), nullptr);
    KPqxControlSetPlug *lPlug = KPqxControlSetPlug::Create(mScene, "plug");
    ASSERT_NE(lPlug, nullptr);
    // Create also adds the plug to the scene's list; no separate call is needed.
    EXPECT_EQ(mScene->GetControlSetPlugCount(), 1);
    EXPECT_EQ(mScene->GetControlSetPlug(0), lPlug);
    const KStringList lFlags = lPlug->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "ControlSetPlug");
    EXPECT_EQ(lPlug->GetLastErrorID(), -1);

    std::vector<std::string> lNames;
    // Walks the properties in the order they were added. The index checks below depend on that
    // order, so adding a property to the plug shifts all that follow it.
    for (KPqxProperty p = lPlug->GetFirstProperty(); p.IsValid(); p = lPlug->GetNextProperty(p))
        lNames.push_back(p.GetName().BufferConst());
    // Three general properties, 173 for links and 44 for effectors, 220 in all. The 173 are the
    // 193 link ids less the 20 from 70 to 89.
    ASSERT_EQ(lNames.size(), 3u + 173u + 44u);
    EXPECT_EQ(lNames[0], "UseAxis");
    EXPECT_EQ(lNames[1], "ControlSetType");
    EXPECT_EQ(lNames[2], "Character");
    EXPECT_EQ(lNames[3], "Hips");
    EXPECT_EQ(lNames[3 + 69], "RightFloorContact");
    EXPECT_EQ(lNames[3 + 70], "LeftFingerBase") << "ids 70 to 89 have no property";
    EXPECT_EQ(lNames[3 + 172], "RightShoulderExtra");
    EXPECT_EQ(lNames[3 + 173], "HipsEffector");
    EXPECT_EQ(lNames.back(), "RightFootExtraFingerEffector");
    // Node properties in id order without 70 to 89, then the effectors in id order, each named
    // after its entry.
    int lExpectedId = 0;
    // The index and the id run together up to 69. At index 70 the id jumps to 90, so index 172,
    // the last one, stands for id 192.
    for (int i = 0; i < lPlug->GetLinkPropertyCount(); ++i, ++lExpectedId) {
        if (lExpectedId == 70)
            lExpectedId = 90;
        const KPqxProperty lProperty = lPlug->GetLinkProperty(i);
        // The tag carries the real id, not the position: the property at index 70 has tag 1090.
        EXPECT_EQ(lProperty.GetTag(), 1000 + lExpectedId);
        const char *lName = nullptr;
        ASSERT_TRUE(KPqxCharacter::GetNodeNameFromNodeId(lExpectedId, lName));
        EXPECT_EQ(lProperty.GetName(), lName);
        EXPECT_EQ(lNames[3 + i], lName);
    }
    // One past the last id, as the loop steps once more at its end. It proves that the 173
    // properties reach the end of the link table.
    EXPECT_EQ(lExpectedId, 193);
    for (int i = 0; i < lPlug->GetEffectorPropertyCount(); ++i) {
        // Effector tags start at 1000 just as link tags do: "Hips" and "HipsEffector" both have
        // 1000. A tag alone does not tell which property it is.
        EXPECT_EQ(lPlug->GetEffectorProperty(i).GetTag(), 1000 + i);
        EXPECT_EQ(lNames[3 + 173 + i], KPqxControlSet::GetEffectorNodeName(i));
    }

    EXPECT_TRUE(lPlug->UseAxis.Get());
    EXPECT_EQ(lPlug->ControlSetType.Get(), 0);
    ASSERT_EQ(lPlug->ControlSetType.GetEnumCount(), 3);
    EXPECT_EQ(lPlug->ControlSetType.GetEnumValue(0), "Node");
    EXPECT_EQ(lPlug->ControlSetType.GetEnumValue(1), "FK IK");
    EXPECT_EQ(lPlug->ControlSetType.GetEnumValue(2), "IK Only");
    EXPECT_EQ(lPlug->Character.GetPropertyDataType().GetName(), "object");

    const std::pair<const char *, int> lTags[] = {{"Hips", 1000},
                                                  {"Reference", 1067},
                                                  {"RightFloorContact", 1069},
                                                  {"LeftFingerBase", 1090},
                                                  {"LeftShoulderExtra", 1191},
                                                  {"HipsEffector", 1000},
                                                  {"RightFootExtraFingerEffector", 1043}};
    for (const auto &[lName, lTag] : lTags) {
        const KPqxProperty lProperty = lPlug->FindProperty(lName);
        ASSERT_TRUE(lProperty.IsValid()) << lName;
        EXPECT_EQ(lProperty.GetTag(), lTag) << lName;
        EXPECT_EQ(lProperty.GetPropertyDataType().GetName(), "object") << lName;
    }
    for (const char *lMissing : {"HipsTranslation", "Props0", "RightHandFloorContact"})
        EXPECT_FALSE(lPlug->FindProperty(lMissing).IsValid()) << lMissing;
    ASSERT_EQ(lPlug->GetLinkPropertyCount(), 173);
    ASSERT_EQ(lPlug->GetEffectorPropertyCount(), 44);
    EXPECT_EQ(lPlug->GetLinkProperty(14).GetName(), "LeftHand");
    EXPECT_EQ(lPlug->GetEffectorProperty(43).GetTag(), 1043);
    // An index past the end gives an invalid property, so a caller can test IsValid without
    // checking the count first.
    EXPECT_FALSE(lPlug->GetLinkProperty(173).IsValid());

    // A clone has the same set, once.
    for (int lType : {0, 1}) {
        auto *lClone = KPqxCast<KPqxControlSetPlug>(lPlug->Clone(lType));
        ASSERT_NE(lClone, nullptr) << lType;
        // Equal counts show that cloning does not add the properties a second time on top of those
        // the clone already has.
        EXPECT_EQ(lClone->GetPropertyCount(), lPlug->GetPropertyCount()) << lType;
        EXPECT_EQ(lClone->GetLinkPropertyCount(), 173) << lType;
        EXPECT_EQ(lClone->GetEffectorProperty(43).GetTag(), 1043) << lType;
        // The properties reached through the clone's list must belong to the clone. If they still
        // belonged to the source, writing through them would change the wrong plug.
        EXPECT_EQ(lClone->GetEffectorProperty(43).GetPqxObject(), lClone) << lType;
        EXPECT_TRUE(lClone->UseAxis.Get()) << lType;
    }
}

TEST_F(PqxControlSet, APlugReplacesTheSet)
{
    KPqxControlSet &lSet = Set();
    // Gives the set links, locks and nodes beforehand, so the checks below can tell replacing from
    // merging.
    Fill(lSet, Node("old link"), Node("old effector"), Node("old aux"));
    KPqxControlSetPlug *lPlug = KPqxControlSetPlug::Create(mScene, "plug");
    KPqxNode *lHand = Node("hand");
    KPqxNode *lHips = Node("hips");
    KPqxNode *lExtra = Node("extra");
    lPlug->ControlSetType.Set(eControlSetIkOnly);
    lPlug->UseAxis.Set(true);
    ASSERT_TRUE(lPlug->FindProperty("LeftHand").ConnectSrcObject(lHand));
    KPqxProperty lHipsEffector = lPlug->FindProperty("HipsEffector");
    // The order of connecting decides the role: the first source becomes the effector's node, the
    // next one auxiliary 1.
    ASSERT_TRUE(lHipsEffector.ConnectSrcObject(lHips));
    ASSERT_TRUE(lHipsEffector.ConnectSrcObject(lExtra));

    ASSERT_TRUE(lSet.FromPlug(lPlug));
    EXPECT_EQ(lSet.GetType(), eControlSetIkOnly);
    EXPECT_TRUE(lSet.GetUseAxis());
    // Fill had set this lock. It is off now because reading a plug starts from a reset set and a
    // plug carries no locks.
    EXPECT_FALSE(lSet.GetLockTransform());
    KPqxControlSetLink lLink;
    ASSERT_TRUE(lSet.GetControlSetLink(14, &lLink));
    EXPECT_EQ(lLink.mNode, lHand);
    EXPECT_TRUE(lLink.mName.IsEmpty());
    EXPECT_FALSE(lSet.GetControlSetLink(eCharacterHead)) << "the old links are gone";
    EXPECT_EQ(EntriesOf(lHand), (std::vector<Entry>{{mCharacter, 1, 14, 0}}));

    KPqxControlSetEffector lEffector;
    ASSERT_TRUE(lSet.GetEffector(eHipsEffector, &lEffector));
    EXPECT_EQ(lEffector.mNode, lHips);
    // A slot filled from a plug gets default flags, so the hips lose their initial "STR--".
    EXPECT_EQ(Flags(lEffector), "S----");
    KPqxNode *lAux = nullptr;
    ASSERT_TRUE(lSet.GetEffectorAux(eHipsEffector, &lAux, 1));
    EXPECT_EQ(lAux, lExtra);
    EXPECT_EQ(EntriesOf(lExtra), (std::vector<Entry>{{mCharacter, 3, eHipsEffector, 0}}));
    // Starts at 1 to pass over the hips, which have id 0. Effectors with nothing connected keep
    // their initial flags instead of the default ones.
    for (int i = 1; i < KPqxControlSet::cEffectorCount; ++i) {
        EXPECT_FALSE(lSet.GetEffector(i)) << i;
        EXPECT_EQ(Flags(lSet.GetEffectorSlot(i)), InitialFlags(i)) << i;
    }
    EXPECT_FALSE(lSet.GetEffectorAux(eLeftKneeEffector, nullptr, 14));
    // A null plug is refused with false.
    EXPECT_FALSE(lSet.FromPlug(nullptr));
}

TEST_F(PqxControlSet, PlugRoundTripKeepsNodesNotFlags)
{
    KPqxControlSet &lSet = Set();
    KPqxNode *lHips = Node("hips");
    KPqxNode *lReference = Node("reference");
    KPqxNode *lProp = Node("prop");
    KPqxNode *lKnee = Node("knee");
    KPqxNode *lKneeAux1 = Node("knee aux 1");
    KPqxNode *lKneeAux2 = Node("knee aux 2");
    KPqxNode *lWristAux1 = Node("wrist aux 1");
    KPqxNode *lWristAux2 = Node("wrist aux 2");
    lSet.SetType(eControlSetFkIk);
    lSet.SetUseAxis(false);
    // Set only to show that it is missing from the copy later.
    lSet.SetLockPick(true);
    lSet.SetControlSetLink(eCharacterHips, LinkTo(lHips, "hips"));
    lSet.SetControlSetLink(eCharacterReference, LinkTo(lReference));
    lSet.SetControlSetLink(eCharacterProps0, LinkTo(lProp));
    lSet.SetControlSetLink(eCharacterSpine, LinkTo(nullptr, "name only"));
    KPqxControlSetEffector lKneeEffector = EffectorOn(lKnee);
    lKneeEffector.mRotationActive = true;
    lSet.SetEffector(eLeftKneeEffector, lKneeEffector);
    lSet.SetEffectorAux(eLeftKneeEffector, lKneeAux1, 1);
    lSet.SetEffectorAux(eLeftKneeEffector, lKneeAux2, 2);
    // An effector without node but with auxiliary nodes.
    lSet.SetEffectorAux(eRightWristEffector, lWristAux1, 1);
    lSet.SetEffectorAux(eRightWristEffector, lWristAux2, 2);

    KPqxControlSetPlug *lPlug = KPqxControlSetPlug::Create(mScene, "plug");
    ASSERT_TRUE(lSet.ToPlug(lPlug));
    EXPECT_EQ(lPlug->ControlSetType.Get(), eControlSetFkIk);
    EXPECT_FALSE(lPlug->UseAxis.Get());
    EXPECT_EQ(lPlug->FindProperty("Reference").GetSrcObject(), lReference);
    EXPECT_EQ(lPlug->FindProperty("Spine").GetSrcObjectCount(), 0);
    // The knee itself and its two auxiliary nodes, all on the one property.
    EXPECT_EQ(lPlug->FindProperty("LeftKneeEffector").GetSrcObjectCount(), 3);

    // Reading into a second character leaves the first set filled, so the nodes in both can be
    // checked for one entry per character.
    KPqxCharacter *lOther = KPqxCharacter::Create(mScene, "other");
    KPqxControlSet &lCopy = lOther->GetControlSet();
    ASSERT_TRUE(lCopy.FromPlug(lPlug));
    EXPECT_EQ(lCopy.GetType(), eControlSetFkIk);
    EXPECT_FALSE(lCopy.GetUseAxis());
    EXPECT_FALSE(lCopy.GetLockPick()) << "locks are not stored on a plug";
    KPqxControlSetLink lLink;
    ASSERT_TRUE(lCopy.GetControlSetLink(eCharacterHips, &lLink));
    EXPECT_EQ(lLink.mNode, lHips);
    EXPECT_TRUE(lLink.mName.IsEmpty()) << "names are not stored on a plug";
    ASSERT_TRUE(lCopy.GetControlSetLink(eCharacterReference, &lLink));
    EXPECT_EQ(lLink.mNode, lReference);
    EXPECT_FALSE(lCopy.GetControlSetLink(eCharacterProps0)) << "props have no plug property";
    EXPECT_FALSE(lCopy.GetControlSetLink(eCharacterSpine));

    KPqxControlSetEffector lEffector;
    ASSERT_TRUE(lCopy.GetEffector(eLeftKneeEffector, &lEffector));
    EXPECT_EQ(lEffector.mNode, lKnee);
    EXPECT_EQ(Flags(lEffector), "S----") << "flags are not stored on a plug";
    KPqxNode *lAux = nullptr;
    ASSERT_TRUE(lCopy.GetEffectorAux(eLeftKneeEffector, &lAux, 1));
    EXPECT_EQ(lAux, lKneeAux1);
    ASSERT_TRUE(lCopy.GetEffectorAux(eLeftKneeEffector, &lAux, 2));
    EXPECT_EQ(lAux, lKneeAux2);
    // The first auxiliary node comes back as the effector, the second as auxiliary 1.
    ASSERT_TRUE(lCopy.GetEffector(eRightWristEffector, &lEffector));
    EXPECT_EQ(lEffector.mNode, lWristAux1);
    ASSERT_TRUE(lCopy.GetEffectorAux(eRightWristEffector, &lAux, 1));
    EXPECT_EQ(lAux, lWristAux2);
    // Two nodes were connected, and they now fill the effector and auxiliary 1. The plug keeps
    // only the order of its sources, so the empty effector slot closed up and nothing is left for
    // index 2.
    EXPECT_FALSE(lCopy.GetEffectorAux(eRightWristEffector, nullptr, 2));
    // One node may serve in several characters. The entries follow the order of storing: the first
    // character's, then that of the copy.
    EXPECT_EQ(EntriesOf(lKnee), (std::vector<Entry>{{mCharacter, 2, eLeftKneeEffector, 0},
                                                     {lOther, 2, eLeftKneeEffector, 0}}));

    // A second write replaces the plug's connections.
    lSet.Reset();
    ASSERT_TRUE(lSet.ToPlug(lPlug));
    // An empty set has to disconnect what the first write left. If ToPlug only added sources, the
    // hips would still be connected here.
    EXPECT_EQ(lPlug->FindProperty("Hips").GetSrcObjectCount(), 0);
    EXPECT_EQ(lPlug->FindProperty("LeftKneeEffector").GetSrcObjectCount(), 0);
    EXPECT_EQ(lPlug->ControlSetType.Get(), eControlSetNode);
    EXPECT_FALSE(lSet.ToPlug(nullptr));
}

} // namespace pqx_control_set_test
