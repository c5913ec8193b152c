// Shared key attributes, merging, brackets and change delivery, selection and copying.
#include "KFCurveFixture.h"

#include <cstring>
#include <set>

namespace pqxsdk_2012_0::test {

namespace {

// Gathers the distinct attribute records of the curve's keys by address, not by content. Two equal
// records held apart count as two, so the size of the set tells how far sharing went: 1 when every
// key shares one record, the key count when none do, 0 for a curve without keys.
std::set<const KFCurveKeyAttribute *> CurveRecords(const KFCurve &pCurve)
{
    std::set<const KFCurveKeyAttribute *> lRecords;
    for (int i = 0; i < pCurve.GetKeyCount(); ++i)
        lRecords.insert(pCurve.GetKeyAttribute(i));
    return lRecords;
}

} // namespace

// Ten fast appends all point at the one default record, so its count reaches 11: ten keys on top
// of a base of one. That exact number holds only while no other live curve uses the default
// attribute.
TEST_F(KFCurveKeys, FastKeysShareTheDefaultAttributeAndAddedKeysAreMergedWhenABracketEnds)
{
    const KFCurveKeyAttribute *lDefault = KFCurveGetDefaultAttribute();
    EXPECT_EQ(lDefault->mFlags, 0x2108u);
    EXPECT_EQ(lDefault->GetFixed(2), 3333);
    EXPECT_EQ(lDefault->GetFixed(3), 3333);
    KFCurve *lFast = MakeCurve();
    const int lCounter = lFast->GetUpdateCounter();
    for (int i = 0; i < 10; ++i)
        lFast->AppendKeyFast(CurveTime(i), float(i));
    EXPECT_EQ(CurveRecords(*lFast), std::set<const KFCurveKeyAttribute *>{lDefault});
    EXPECT_EQ(lDefault->mReferenceCount, 11u);
    EXPECT_EQ(lFast->GetUpdateCounter(), lCounter + 10);
    EXPECT_TRUE(CurveDeliveries().empty());

    // Added keys hold a record each until a bracket that added more than the threshold ends.
    struct Case
    {
        // The rows sit on both sides of the threshold: 16 added keys keep 16 records, 17 collapse
        // to one, and the last row shows that a curve with the lock set keeps its 17.
        int mKeys;
        bool mLocked;
        bool mMerged;
    };
    for (const Case lCase : {Case{10, false, false}, Case{16, false, false}, Case{17, false, true},
                             Case{17, true, false}}) {
        KFCurve *lCurve = MakeCurve();
        lCurve->SetLockB(lCase.mLocked);
        lCurve->BeginKeyModify();
        for (int i = 0; i < lCase.mKeys; ++i)
            lCurve->AddKey(CurveTime(i), LinearKey(CurveTime(i), float(i)));
        // While the bracket is open nothing is merged, even though the linear attributes are equal
        // in content.
        EXPECT_EQ(CurveRecords(*lCurve).size(), size_t(lCase.mKeys));
        lCurve->EndKeyModify();
        EXPECT_EQ(CurveRecords(*lCurve).size(), lCase.mMerged ? 1u : size_t(lCase.mKeys)) << lCase.mKeys;
        if (lCase.mMerged) {
            // The merged record is not the default one, so it has no base count: 17 keys give
            // exactly 17.
            EXPECT_EQ(lCurve->GetKeyAttribute(0)->mReferenceCount, 17u);
        }
        // Shrinking merges whatever the count.
        lCurve->ShrinkKeyBuffer();
        // This holds for the locked row as well: the lock stops the merge at the end of a bracket
        // but not the one made by shrinking.
        EXPECT_EQ(CurveRecords(*lCurve).size(), 1u);
    }
    // Records equal to the default attribute merge into it (key 0 is never compared).
    KFCurve *lAuto = MakeCurve();
    // Keys 0, 3 and 4 are linear, while keys 1 and 2 are set so that they match the default
    // attribute. Merging works on runs of neighbours, so three records remain: key 0 alone, the
    // default for 1 and 2, and one for 3 and 4. Key 0 does not join 3 and 4 although its content
    // is the same.
    for (int i = 0; i < 5; ++i) {
        KFCurveKeyRecord lKey = LinearKey(CurveTime(i), 1.0f);
        if (i == 1 || i == 2)
            lKey.Set(CurveTime(i), 1.0f);
        lAuto->AddKey(CurveTime(i), lKey);
    }
    lAuto->ShrinkKeyBuffer();
    EXPECT_EQ(CurveRecords(*lAuto).size(), 3u);
    EXPECT_EQ(lAuto->GetKeyAttribute(1), lDefault);
    EXPECT_EQ(lAuto->GetKeyAttribute(2), lDefault);
    EXPECT_EQ(lAuto->GetKeyAttribute(4), lAuto->GetKeyAttribute(3));
}

// A setter compares content first. Equal content leaves the pointer and the callbacks alone;
// differing content must go to a record of the key's own, because writing into the shared one
// would change every key that points to it.
TEST_F(KFCurveKeys, SettingAnAttributeUnsharesOnlyWhenItChanges)
{
    KFCurve *lCurve = MakeCurve();
    for (int i = 0; i < 3; ++i)
        lCurve->AppendKeyFast(CurveTime(i), 0.0f);
    lCurve->AddCallback(&RecordCurveDelivery, nullptr);
    const KFCurveKeyAttribute *lDefault = KFCurveGetDefaultAttribute();
    KFCurveKeyAttribute lEqual = *lDefault;
    lCurve->SetKeyAttribute(1, lEqual);
    EXPECT_TRUE(CurveDeliveries().empty());
    EXPECT_EQ(lCurve->GetKeyAttribute(1), lDefault);

    // The change is prepared on a local copy, since the default record itself is shared by all
    // three keys.
    KFCurveKeyAttribute lLinear = *lDefault;
    lLinear.SetInterpolation(KFCurveKeyAttribute::eInterpolationLinear);
    lCurve->SetKeyAttribute(1, lLinear);
    ASSERT_EQ(CurveDeliveries().size(), 1u);
    EXPECT_EQ(CurveDeliveries()[0].mEvent.mFlags, 0xE010u);
    EXPECT_EQ(CurveDeliveries()[0].mEvent.mFirstKey, 1);
    const KFCurveKeyAttribute *lOwn = lCurve->GetKeyAttribute(1);
    EXPECT_NE(lOwn, lDefault);
    // Key 1 now holds its record alone, and the default drops to 3: keys 0 and 2 plus the base of
    // one.
    EXPECT_EQ(lOwn->mReferenceCount, 1u);
    EXPECT_EQ(lCurve->GetKeyInterpolation(1), 0x4u);
    EXPECT_EQ(lDefault->mFlags, 0x2108u);
    EXPECT_EQ(lDefault->mReferenceCount, 3u);
    // A record held alone is reused.
    lLinear.SetDataFloat(2, 0.5f);
    lCurve->SetKeyAttribute(1, lLinear);
    EXPECT_EQ(lCurve->GetKeyAttribute(1), lOwn);
    // Weights are kept as whole steps of 1/9999, so 0.5 is stored as 4999 and reads back as about
    // 0.49995. Hence the tolerance.
    EXPECT_NEAR(lCurve->GetKeyDataFloat(1, 2), 0.5f, 1e-4);
    // A key without a record of its own gets one.
    EXPECT_EQ(lCurve->MakeKeyAttributeUnique(0)->mReferenceCount, 1u);
    // Only key 2 and the base are left on the default. The index 5 below lies past the three keys
    // and gives null.
    EXPECT_EQ(lDefault->mReferenceCount, 2u);
    EXPECT_EQ(lCurve->MakeKeyAttributeUnique(5), nullptr);
}

TEST_F(KFCurveKeys, BracketsDeliverOnceAndCallbacksRunPerRegistration)
{
    KFCurve *lCurve = MakeCurve({10, 20, 30});
    // The two integers serve only as distinct addresses for the user data; their values are not
    // used.
    int lA = 0, lB = 0;
    lCurve->AddCallback(&RecordCurveDelivery, &lA);
    lCurve->AddCallback(&RecordCurveDelivery, &lB);
    lCurve->AddCallback(&RecordCurveDelivery, &lA);
    lCurve->SetDefaultValue(2.0f);
    // One change runs the callback once per registration, in the order of registration, so
    // registering the same pair twice gives two calls.
    ASSERT_EQ(CurveDeliveries().size(), 3u);
    EXPECT_EQ(CurveDeliveries()[0].mUserData, &lA);
    EXPECT_EQ(CurveDeliveries()[2].mUserData, &lA);
    EXPECT_EQ(CurveDeliveries()[0].mEvent.mFlags, 0x1u);
    // The later of the two equal registrations goes.
    lCurve->RemoveCallback(&RecordCurveDelivery, &lA);
    CurveDeliveries().clear();
    lCurve->SetDefaultValue(3.0f);
    ASSERT_EQ(CurveDeliveries().size(), 2u);
    // The order A, B proves which duplicate was removed: had the first one gone, the list would
    // read B, A.
    EXPECT_EQ(CurveDeliveries()[0].mUserData, &lA);
    EXPECT_EQ(CurveDeliveries()[1].mUserData, &lB);

    CurveDeliveries().clear();
    const int lCounter = lCurve->GetUpdateCounter();
    // The added key at 25 lands at index 2, between 20 and 30. Key 0 is then selected and key 3,
    // the one at 30, removed, both inside a nested bracket.
    lCurve->BeginKeyModify();
    lCurve->AddKey(CurveTime(25), LinearKey(CurveTime(25), 1.0f));
    lCurve->BeginKeyModify();
    lCurve->SetKeySelected(0, true);
    lCurve->RemoveKey(3);
    lCurve->EndKeyModify();
    // The inner end only lowers the depth; delivery waits for the outermost one.
    EXPECT_TRUE(CurveDeliveries().empty());
    lCurve->EndKeyModify();
    // Two deliveries are one combined event for each of the two registrations, not one per change.
    ASSERT_EQ(CurveDeliveries().size(), 2u);
    // This refers to an element of the delivery list, so it must not be used after the list is
    // cleared further down.
    const KFCurveEvent &lEvent = CurveDeliveries()[0].mEvent;
    EXPECT_EQ(lEvent.mFlags, 0x810u | 0x100u | 0x1010u);
    EXPECT_EQ(lEvent.mFirstKey, 0);
    // The combined event spans the lowest to the highest index touched, 0 to 3, and counts three
    // changes. Index 3 no longer exists after the removal, so a receiver can't take the range as
    // valid indices.
    EXPECT_EQ(lEvent.mLastKey, 3);
    EXPECT_EQ(lEvent.mCount, 3);
    EXPECT_EQ(lCurve->GetUpdateCounter(), lCounter + 1 + 0x10000 + 1);
    EXPECT_EQ(lCurve->GetPendingEvent().mCount, 0);
    // An end without a begin changes nothing; delivery stays on.
    lCurve->EndKeyModify();
    // An unmatched end must not push the depth below zero, or the next bracket would not open
    // properly and its changes would be held or delivered at the wrong moment.
    EXPECT_EQ(lCurve->GetModificationDepth(), 0);

    // Off: changes wait; on again: they are delivered first.
    CurveDeliveries().clear();
    lCurve->SetNotificationsEnabled(false);
    lCurve->SetDefaultValue(1.0f);
    lCurve->SetPreExtrapolation(2);
    EXPECT_TRUE(CurveDeliveries().empty());
    lCurve->SetNotificationsEnabled(true);
    // Both waiting changes arrive as one event per registration, with their flags joined: 0x1 from
    // the default value and 0x8010 from the extrapolation.
    ASSERT_EQ(CurveDeliveries().size(), 2u);
    EXPECT_EQ(CurveDeliveries()[0].mEvent.mFlags, 0x8011u);
    EXPECT_EQ(CurveDeliveries()[0].mEvent.mCount, 2);

    CurveDeliveries().clear();
    // The curve leaves the fixture's list before it is destroyed, so that the list keeps no
    // dangling pointer.
    mCurves.erase(std::find(mCurves.begin(), mCurves.end(), lCurve));
    KFCurve::Destroy(lCurve);
    ASSERT_FALSE(CurveDeliveries().empty());
    EXPECT_EQ(CurveDeliveries().back().mEvent.mFlags, 0x200u);
    // Destroying null must be accepted and do nothing.
    KFCurve::Destroy(nullptr);
}

// Selection and marks live in the attribute records, which copies share with their source.
// Changing them on the copy therefore has to split records first, or the source and the default
// attribute would change too.
TEST_F(KFCurveKeys, SelectionAndMarksChangeOnlyThisCurvesKeys)
{
    const KFCurveKeyAttribute *lDefault = KFCurveGetDefaultAttribute();
    KFCurve *lSource = MakeCurve();
    for (int i = 0; i < 6; ++i)
        lSource->AppendKeyFast(CurveTime(i), 0.0f);
    // The mark forces key 2 onto a record of its own, which cuts the six keys into the runs 0-1, 2
    // and 3-5.
    lSource->SetKeyMark(2, 3);
    KFCurve *lCopy = MakeCurve();
    lCopy->CopyFrom(*lSource);
    lCopy->SelectAllKeys();
    EXPECT_EQ(lCopy->GetSelectedKeyCount(), 6);
    EXPECT_EQ(lSource->GetSelectedKeyCount(), 0);
    EXPECT_FALSE(lDefault->IsSelected());
    // Runs stay shared: keys 0-1 and 3-5 share one record each, key 2 keeps its mark.
    EXPECT_EQ(CurveRecords(*lCopy).size(), 3u);
    EXPECT_EQ(lCopy->GetKeyAttribute(3), lCopy->GetKeyAttribute(5));
    // The whole run 3-5 was moved to one new record, rather than one per key.
    EXPECT_EQ(lCopy->GetKeyAttribute(3)->mReferenceCount, 3u);
    EXPECT_EQ(lCopy->GetKeyMark(2), 3);

    lCopy->ClearAllKeyMarks();
    EXPECT_EQ(lCopy->GetKeyMark(2), 0);
    EXPECT_EQ(lSource->GetKeyMark(2), 3);
    lCopy->UnselectAllKeys();
    EXPECT_EQ(lCopy->GetSelectedKeyCount(), 0);
    lCopy->SetKeySelected(4, true);
    EXPECT_TRUE(lCopy->IsKeySelected(4));
    EXPECT_EQ(lCopy->GetSelectedKeyCount(), 1);
    EXPECT_EQ(lSource->GetSelectedKeyCount(), 0);
    // Nothing to clear: the default attribute stays shared.
    lSource->ClearAllKeyMarks();
    // The call before this still had the mark of key 2 to clear, while this one finds nothing. Key
    // 0 never had a mark and stays on the default through both.
    lSource->ClearAllKeyMarks();
    EXPECT_EQ(lSource->GetKeyAttribute(0), lDefault);
}

TEST_F(KFCurveKeys, CopiesShareAttributesAndTakeTheSettings)
{
    KFCurve *lSource = MakeCurve({10, 20, 30, 40});
    const float lColor[3] = {0.25f, 0.5f, 0.75f};
    lSource->SetColor(lColor);
    lSource->SetUserTag(77);
    lSource->SetCache(CurveTime(15), 6.5f);
    lSource->SetPreExtrapolation(2);
    lSource->SetPreExtrapolationCount(3);
    lSource->SetPostExtrapolation(4);
    lSource->SetPostExtrapolationCount(5);
    lSource->SetDefaultValue(1.5f);

    KFCurve *lCopy = MakeCurve({1, 2});
    lCopy->CopyFrom(*lSource);
    // The two keys the copy had before are replaced, not joined with the new ones.
    ASSERT_EQ(lCopy->GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(lCopy->GetKeyAttribute(i), lSource->GetKeyAttribute(i));
        // One reference comes from the source and one from the copy: the keys are duplicated but
        // the records are not.
        EXPECT_EQ(lCopy->GetKeyAttribute(i)->mReferenceCount, 2u);
        EXPECT_EQ(lCopy->GetKeyTime(i), lSource->GetKeyTime(i));
    }
    float lGot[3];
    lCopy->GetColor(lGot);
    EXPECT_EQ(std::memcmp(lGot, lColor, sizeof lColor), 0);
    EXPECT_EQ(lCopy->GetUserTag(), 77);
    EXPECT_EQ(lCopy->GetCacheTime(), CurveTime(15));
    EXPECT_EQ(lCopy->GetCacheValue(), 6.5f);
    EXPECT_EQ(lCopy->GetDefaultValue(), 1.5f);
    EXPECT_EQ(lCopy->GetPreExtrapolation(), 2);
    EXPECT_EQ(lCopy->GetPreExtrapolationCount(), 3);
    EXPECT_EQ(lCopy->GetPostExtrapolation(), 4);
    EXPECT_EQ(lCopy->GetPostExtrapolationCount(), 5);
    EXPECT_TRUE(lCopy->IsKeyBufferConsistent());

    // Copying a curve onto itself must not release its keys before reading them, nor count the
    // shared records again.
    lCopy->CopyFrom(*lCopy);
    EXPECT_EQ(lCopy->GetKeyCount(), 4);
    EXPECT_EQ(lCopy->GetKeyAttribute(0)->mReferenceCount, 2u);

    // A finite interval copies the keys inside it, ends included.
    KFCurve *lPart = lSource->CopyInterval(CurveTime(20), CurveTime(35));
    // The new curve is added to the fixture's list by hand, because it did not come from
    // MakeCurve.
    mCurves.push_back(lPart);
    ASSERT_EQ(lPart->GetKeyCount(), 2);
    EXPECT_EQ(lPart->GetKeyTime(0), CurveTime(20));
    EXPECT_EQ(lPart->GetKeyTime(1), CurveTime(30));
    EXPECT_EQ(lPart->GetKeyAttribute(0), lSource->GetKeyAttribute(1));
    // The key at 20 now has three holders: the source, the full copy and this part. The bound 35
    // falls between keys, so 30 is the last one taken.
    EXPECT_EQ(lSource->GetKeyAttribute(1)->mReferenceCount, 3u);
    EXPECT_EQ(lPart->GetDefaultValue(), 1.5f);
    EXPECT_EQ(lPart->GetUserTag(), 77);
    EXPECT_EQ(lPart->GetCacheTime(), CurveTime(15));
    EXPECT_EQ(lPart->GetUpdateCounter(), lSource->GetUpdateCounter());
    EXPECT_TRUE(lPart->IsKeyBufferConsistent());
    KFCurve *lNone = lSource->CopyInterval(CurveTime(41), CurveTime(50));
    mCurves.push_back(lNone);
    // An interval past the last key at 40 gives a curve without keys rather than null.
    EXPECT_EQ(lNone->GetKeyCount(), 0);
    KFCurve *lWhole = lSource->CopyInterval(KTime(KTime::kMinusInfinite), KTime(KTime::kInfinite));
    mCurves.push_back(lWhole);
    EXPECT_EQ(lWhole->GetKeyCount(), 4);
    EXPECT_EQ(lWhole->GetPostExtrapolation(), 4);
}

TEST_F(KFCurveKeys, KeysFromCallerBlocksShareOneRecordPerRun)
{
    // 50 keys in two caller blocks: 20 on one record, 10 on equal copies, 20 equal to the
    // default attribute.
    KFCurveKeyAttribute lShared{};
    lShared.mFlags = KFCurveKeyAttribute::eInterpolationLinear;
    // The counts in the caller's records match the keys that will point to them: 20 here, 1 in
    // each of the copies below.
    lShared.mReferenceCount = 20;
    KFCurveKeyAttribute lCopies[10];
    KFCurveKeyAttribute lDefaults[20];
    for (KFCurveKeyAttribute &lCopy : lCopies) {
        lCopy = KFCurveKeyAttribute{};
        lCopy.mFlags = KFCurveKeyAttribute::eInterpolationConstant;
        lCopy.mReferenceCount = 1;
    }
    for (KFCurveKeyAttribute &lEqual : lDefaults) {
        lEqual = *KFCurveGetDefaultAttribute();
        lEqual.mReferenceCount = 1;
    }
    // The slots hold a time and a pointer, so the raw bytes need 8-byte alignment before they can
    // be viewed as slots.
    alignas(8) unsigned char lBlockBytes[2][1024] = {};
    KFCurveKeySlot *lBlocks[2] = {reinterpret_cast<KFCurveKeySlot *>(lBlockBytes[0]),
                                  reinterpret_cast<KFCurveKeySlot *>(lBlockBytes[1])};
    for (int i = 0; i < 50; ++i) {
        KFCurveKeyAttribute *lAttribute = i < 20 ? &lShared : (i < 30 ? &lCopies[i - 20] : &lDefaults[i - 30]);
        // A block holds 42 slots, so key 45 goes to block 1, slot 3. The last key, 49, is in slot
        // 7, which makes slot 8 the first one past the end.
        lBlocks[i / 42][i % 42] = KFCurveKeySlot{CurveTime(i), lAttribute, float(i)};
    }
    // Stray bytes past the keys are not taken over.
    std::memset(static_cast<void *>(&lBlocks[1][8]), 0xAB, sizeof(KFCurveKeySlot));

    KFCurve *lCurve = MakeCurve({1});
    // The count is taken after the curve is made and before its keys are replaced, so the check
    // below sees only what the blocks add.
    const uint32_t lDefaultCount = KFCurveGetDefaultAttribute()->mReferenceCount;
    lCurve->SetKeysFromBlocks(lBlocks, 50);
    ASSERT_EQ(lCurve->GetKeyCount(), 50);
    EXPECT_EQ(lCurve->GetKeyTime(49), CurveTime(49));
    EXPECT_EQ(lCurve->GetBlockTable()[1][8].mAttribute, nullptr);
    // The three records are a copy of the shared one, one for the ten equal copies, and the
    // default for the last twenty keys.
    EXPECT_EQ(CurveRecords(*lCurve).size(), 3u);
    // The curve must not adopt the caller's records: these are local variables and would be gone
    // while the curve still pointed at them.
    EXPECT_NE(lCurve->GetKeyAttribute(0), &lShared);
    EXPECT_EQ(lCurve->GetKeyAttribute(0)->mReferenceCount, 20u);
    EXPECT_EQ(lCurve->GetKeyAttribute(20)->mReferenceCount, 10u);
    EXPECT_EQ(lCurve->GetKeyInterpolation(25), 0x2u);
    EXPECT_EQ(lCurve->GetKeyAttribute(30), KFCurveGetDefaultAttribute());
    EXPECT_EQ(KFCurveGetDefaultAttribute()->mReferenceCount, lDefaultCount + 20);
    EXPECT_EQ(lShared.mReferenceCount, 20u);
    EXPECT_TRUE(lCurve->IsKeyBufferConsistent());
}

// A record holds the right side of its own key in data 0, 2 and 4, and the left side of the next
// key in data 1, 3 and 5. Removing key 1 makes the key at 30 follow key 0, so the left side stored
// with key 1 has to move into the record of key 0.
TEST_F(KFCurveKeys, RemovingAKeyCarriesTheLeftSideOfTheNextKey)
{
    KFCurve *lCurve = MakeCurve({10, 20, 30});
    // Cubic user-break keys: sides that hold a derivative, a weight and a velocity.
    lCurve->MakeKeyAttributeUnique(0)->mFlags = 0xC08;
    // The fields are written straight into the record, so it must belong to this key alone first.
    KFCurveKeyAttribute *lMiddle = lCurve->MakeKeyAttributeUnique(1);
    lMiddle->mFlags = 0xC08 | KFCurveKeyAttribute::eNextLeftVelocity;
    lMiddle->SetDataFloat(1, 2.5f);
    lMiddle->SetDataFloat(3, 0.25f);
    lMiddle->SetDataFloat(5, 1.5f);
    lMiddle->SetWeightedMode(KFCurveKeyAttribute::eNextLeftWeighted);
    ASSERT_TRUE(lCurve->RemoveKey(1));
    EXPECT_EQ(lCurve->GetKeyDataFloat(0, 1), 2.5f);
    EXPECT_NEAR(lCurve->GetKeyDataFloat(0, 3), 0.25f, 1e-4);
    EXPECT_NEAR(lCurve->GetKeyDataFloat(0, 5), 1.5f, 1e-4);
    EXPECT_EQ(lCurve->GetKeyWeightedMode(0), uint32_t(KFCurveKeyAttribute::eNextLeftWeighted));
}

} // namespace pqxsdk_2012_0::test
