// Animation keys: the key object's flag word and tangent data after each kind of change (one
// table), the record's full setter, the guarded tangent data indices, the copy through the
// time setter, and the key hooks and key handles over counting memory.
#include "core/objects/KPqxAnimCurveKey.h"
#include "core/objects/KPqxCurveKeyObject.h"
#include "core/objects/KPqxKeyRecord.h"
#include "system/KPqxAnimKeyHooks.h"

#include "../../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_curve_key_test {

using Key = KPqxCurveKeyObject;

/// What a key holds after the change: the flag word, data 0 and 1, then either the four
/// fixed-point words or (in TCB mode) data 2 and the two velocities.
struct KeyCase
{
    // Printed with each failure through SCOPED_TRACE, since all cases run in one test.
    const char *mWhat;
    std::function<void(Key &)> mChange;
    // The complete expected word, so a change that disturbs a neighbouring field fails too. The
    // default 0x2108 is interpolation 8, tangent mode 0x100 and the extra flag 0x2000.
    uint32_t mFlags;
    float mData0 = 0.0f;
    float mData1 = 0.0f;
    // The default weight: 3333 / 9999 is one third.
    int16_t mWeight0 = 3333;
    int16_t mWeight1 = 3333;
    int16_t mVelocity0 = 0;
    int16_t mVelocity1 = 0;
    /// Checked instead of the weights when set (the bias shares their storage).
    bool mTCB = false;
    float mData2 = 0.0f;
};

/// Key objects and handles; the manager installs the key hooks.
class KPqxCurveKey : public ManagedObjects
{
};

// Compares the stored words and also what the key's getters make of them. Time and value are not
// part of a case.
void ExpectKey(const Key &pKey, const KeyCase &pCase)
{
    SCOPED_TRACE(pCase.mWhat);
    const KPqxKeyRecord &lRecord = pKey.GetRecord();
    EXPECT_EQ(lRecord.GetFlags(), pCase.mFlags) << std::hex << lRecord.GetFlags();
    EXPECT_EQ(lRecord.GetDataFloat(0), pCase.mData0);
    EXPECT_EQ(lRecord.GetDataFloat(1), pCase.mData1);
    if (pCase.mTCB) {
        EXPECT_EQ(lRecord.GetDataFloat(2), pCase.mData2);
        EXPECT_EQ(pKey.GetTangentData(2), pCase.mData2);
    } else {
        EXPECT_EQ(lRecord.GetFixedWeight(0), pCase.mWeight0);
        EXPECT_EQ(lRecord.GetFixedWeight(1), pCase.mWeight1);
        // The exact comparison holds because the fixed-point words are turned back into floats by
        // the same division by 9999.
        EXPECT_EQ(pKey.GetTangentData(2), float(pCase.mWeight0) / 9999.0f);
        EXPECT_EQ(pKey.GetTangentData(3), float(pCase.mWeight1) / 9999.0f);
        EXPECT_EQ(pKey.GetTangentData(4), float(pCase.mVelocity0) / 9999.0f);
    }
    // The velocities lie outside the storage shared with the bias, so they are compared in both
    // modes.
    EXPECT_EQ(lRecord.GetFixedVelocity(0), pCase.mVelocity0);
    EXPECT_EQ(lRecord.GetFixedVelocity(1), pCase.mVelocity1);
}

TEST_F(KPqxCurveKey, EachChangeLeavesTheFlagsAndTangentDataOfTheKey)
{
    // Velocities 0.5 and 0.25 store 4999 and 2499 (4999.5 and 2499.75 truncated).
    const std::vector<KeyCase> lCases = {
        {"default state: cubic, automatic tangent with its extra flag", [](Key &) {}, 0x2108},
        {"a weight above 0.99 is held to it", [](Key &k) { k.SetTangentData(2, 1.5f); }, 0x2108, 0, 0, 9899},
        {"a weight of 0 is held to 0.00010001, exactly 1 stored",
         [](Key &k) { k.SetTangentData(3, 0.0f); }, 0x2108, 0, 0, 3333, 1},
        {"velocities are not clamped", [](Key &k) { k.SetTangentData(4, -0.5f); }, 0x2108, 0, 0, 3333, 3333, -4999},
        {"data 0 and 1 are plain floats",
         [](Key &k) {
             k.SetTangentData(0, 1.25f);
             k.SetTangentData(1, -2.0f);
         },
         0x2108, 1.25f, -2.0f},
        {"a cubic key made cubic again keeps weights and velocities",
         [](Key &k) {
             k.SetTangentData(2, 0.5f);
             k.SetTangentData(5, 0.25f);
             // The key is already cubic, so this is no change of kind and nothing is reset.
             k.SetInterpolation(8);
         },
         0x2108, 0, 0, 4999, 3333, 0, 2499},
        {"a cubic key made linear keeps them too",
         [](Key &k) {
             k.SetTangentData(2, 0.5f);
             k.SetTangentData(5, 0.25f);
             // Only the interpolation bits are exchanged: 0x2108 becomes 0x2104, and the extra
             // flag 0x2000 stays. The record's full setter differs, leaving 0x104 for such a key.
             k.SetInterpolation(4);
         },
         0x2104, 0, 0, 4999, 3333, 0, 2499},
        {"a key that becomes cubic again gets the default weights, no weight or velocity mode",
         [](Key &k) {
             k.SetTangentData(2, 0.5f);
             k.SetTangentData(5, 0.25f);
             // Leaving the cubic interpolation first is what makes the last call a real change.
             // That call puts the weights back to 3333 and the velocities to 0 and clears the mode
             // bits set in between, giving 0x2108 again.
             k.SetInterpolation(4);
             k.SetTangentWeightMode(0x3000000, 0x3000000);
             k.SetTangentVelocityMode(0x30000000, 0x30000000);
             k.SetInterpolation(8);
         },
         0x2108},
        {"the weight mode takes only the masked bit",
         [](Key &k) { k.SetTangentWeightMode(0x1000000, 0x1000000); }, 0x1002108},
        {"a weight mode mask outside its field changes nothing outside it",
         [](Key &k) { k.SetTangentWeightMode(0xffffffff, 0xffffffff); }, 0x3002108},
        {"the velocity mode likewise",
         [](Key &k) { k.SetTangentVelocityMode(0xffffffff, 0xffffffff); }, 0x30002108},
        {"the tangent mode takes the bits 0x7f00",
         [](Key &k) { k.SetTangentMode(0xffffffff); }, 0x7f08},
        {"mode bit, tangent flag and auxiliary bits each take their own bits",
         [](Key &k) {
             // Step by step, 0x2108 loses 0x100 and becomes 0x2008, the tangent flag adds 0x800,
             // and of the full auxiliary mask only 0x300000 is taken: 0x302808.
             k.SetModeBit(0);
             k.SetTangentFlag(true);
             k.SetAuxTangentBits(0xffffffff);
         },
         0x302808},
        {"Set on a cubic key keeps its velocity mode and resets the rest",
         [](Key &k) {
             k.SetTangentVelocityMode(0x10000000, 0x30000000);
             k.SetTangentWeightMode(0x1000000, 0x3000000);
             k.SetAuxTangentBits(0x300000);
             k.SetTangentMode(0x200);
             k.SetTangentData(0, 3.0f);
             k.SetTangentData(2, 0.5f);
             k.SetTangentData(4, 0.5f);
             // Of everything set before, only the velocity mode 0x10000000 survives. Weight mode,
             // auxiliary bits, tangent mode and data return to their defaults, so the word is
             // 0x10000000 with 0x2108.
             k.Set(KTime(5), 2.0f);
         },
         0x10002108},
        {"Set on a linear key drops its velocity mode",
         [](Key &k) {
             // The interpolation found before Set decides what is kept: from 8 the velocity mode
             // stays, from any other value, here 2, it goes.
             k.SetInterpolation(2);
             k.SetTangentVelocityMode(0x10000000, 0x30000000);
             k.Set(KTime(5), 2.0f);
         },
         0x2108},
        {"SetTCB on a linear key: cubic TCB, velocities reset, the bias over the weights",
         [](Key &k) {
             k.SetTangentData(4, 0.5f);
             k.SetTangentVelocityMode(0x10000000, 0x30000000);
             k.SetAuxTangentBits(0x100000);
             // The key must leave the cubic interpolation before SetTCB; from a cubic one the
             // stored velocity 4999 would be kept, as the next case shows.
             k.SetInterpolation(4);
             // The result 0x208 is interpolation 8 with tangent mode 0x200, without the extra flag
             // 0x2000, the velocity mode or the auxiliary bits. The last three arguments land in
             // data 0, 1 and 2 in that order.
             k.SetTCB(KTime(10), 2.0f, 0.25f, -0.5f, 0.75f);
         },
         0x208, 0.25f, -0.5f, 0, 0, 0, 0, true, 0.75f},
        {"SetTCB on a cubic key keeps its velocities",
         [](Key &k) {
             k.SetTangentData(4, 0.5f);
             k.SetTCB(KTime(10), 2.0f, 0.25f, -0.5f, 0.75f);
         },
         0x208, 0.25f, -0.5f, 0, 0, 4999, 0, true, 0.75f},
        {"in TCB mode tangent data 2 is only the bias",
         [](Key &k) {
             // The velocity has to be written before SetTCB, because in TCB mode a write to index
             // 4 is ignored.
             k.SetTangentData(4, 0.5f);
             k.SetTCB(KTime(10), 2.0f, 0.25f, -0.5f, 0.75f);
             // The bias is a plain float here, so -1.5 is stored as it is and not clamped as a
             // weight would be.
             k.SetTangentData(2, -1.5f);
         },
         0x208, 0.25f, -0.5f, 0, 0, 4999, 0, true, -1.5f},
    };
    for (const KeyCase &lCase : lCases) {
        // Each case starts from a fresh default key, so no change carries over and the order of
        // the table does not matter.
        Key lKey;
        lCase.mChange(lKey);
        ExpectKey(lKey, lCase);
    }
}

TEST_F(KPqxCurveKey, TheDefaultKeyReadsAsAPlainCubicKey)
{
    const Key lKey;
    EXPECT_EQ(lKey.GetTime(), KTime(0));
    EXPECT_EQ(lKey.GetValue(), 0.0f);
    EXPECT_EQ(lKey.GetInterpolation(), 8u);
    // Without the argument set, the extra flag 0x2000 is left out of the answer; with it, the mode
    // reads 0x2100.
    EXPECT_EQ(lKey.GetTangentMode(false), 0x100u);
    EXPECT_EQ(lKey.GetTangentMode(true), 0x2100u);
    EXPECT_EQ(lKey.GetModeBit(), 0x100u);
    EXPECT_EQ(lKey.GetTangentData(2), 3333.0f / 9999.0f);
    EXPECT_EQ(lKey.GetTangentData(5), 0.0f);
    EXPECT_FALSE(lKey.GetTangentFlag());
}

TEST_F(KPqxCurveKey, TangentDataIndicesOutsideTheKeyReadZeroAndWriteNothing)
{
    Key lKey;
    lKey.SetTangentData(1, 4.0f);
    // A copy, not a reference, so that it keeps the state from before the writes.
    const KPqxKeyRecord lBefore = lKey.GetRecord();
    // Valid indices run from 0 to 5, so -1 and 6 are the nearest ones outside.
    for (int lIndex : {-1, 6, 1000}) {
        lKey.SetTangentData(lIndex, 7.0f);
        EXPECT_EQ(lKey.GetTangentData(lIndex), 0.0f) << lIndex;
    }
    // Comparing the whole record finds a stray write in any field, not only in those with a
    // getter.
    EXPECT_EQ(std::memcmp(&lBefore, &lKey.GetRecord(), sizeof lBefore), 0);

    lKey.SetTCB(KTime(1), 1.0f, 0.1f, 0.2f, 0.3f);
    const KPqxKeyRecord lTCB = lKey.GetRecord();
    // In TCB mode only indices 0 to 2 exist. Indices 3 to 5, valid on other keys, must be refused
    // because the second weight's storage now holds part of the bias.
    for (int lIndex : {-1, 3, 4, 5}) {
        lKey.SetTangentData(lIndex, 7.0f);
        EXPECT_EQ(lKey.GetTangentData(lIndex), 0.0f) << lIndex;
    }
    EXPECT_EQ(std::memcmp(&lTCB, &lKey.GetRecord(), sizeof lTCB), 0);
}

TEST_F(KPqxCurveKey, TheRecordsFullSetterStoresEveryField)
{
    KPqxKeyRecord lRecord;
    // Set first so that the full setter has auxiliary bits to clear.
    lRecord.SetAuxTangentBits(0x300000);
    lRecord.Set(KTime(40), 1.5f, 8, 0x100, 0.5f, -0.5f, 0x1000000, 1.5f, 0.0f, -0.5f, 0.25f);
    EXPECT_EQ(lRecord.GetTime(), KTime(40));
    EXPECT_EQ(lRecord.GetValue(), 1.5f);
    EXPECT_EQ(lRecord.GetFlags(), 0x1002108u) << "automatic on a cubic key gains 0x2000; no auxiliary bits";
    EXPECT_EQ(lRecord.GetDataFloat(0), 0.5f);
    EXPECT_EQ(lRecord.GetDataFloat(1), -0.5f);
    // The weight 1.5 is held to 0.99, and 0.99 * 9999 = 9899.01 stores 9899. The weight 0 is
    // raised to the lower limit and stores 1, never 0.
    EXPECT_EQ(lRecord.GetFixedWeight(0), 9899);
    EXPECT_EQ(lRecord.GetFixedWeight(1), 1);
    // Truncation goes toward zero: -0.5 * 9999 = -4999.5 stores -4999, not -5000.
    EXPECT_EQ(lRecord.GetFixedVelocity(0), -4999);
    EXPECT_EQ(lRecord.GetFixedVelocity(1), 2499);
    EXPECT_EQ(lRecord.GetData(3), 1.0f / 9999.0f);

    lRecord.Set(KTime(41), 0.0f, 4, 0x100, 0, 0, 0, 0.5f, 0.5f, 0, 0);
    EXPECT_EQ(lRecord.GetFlags(), 0x104u) << "a linear key keeps the automatic mode alone";
    EXPECT_EQ(lRecord.GetFixedWeight(0), 4999);

    // Values far outside 16 bits are held to its range; not-a-number stores 0.
    EXPECT_EQ(KPqxKeyRecord::ToFixed(10.0f), INT16_MAX);
    // Converting a float outside the target's range to an integer is undefined in C++, so the
    // limit has to be applied before the conversion. Even 10 * 9999 = 99990 is beyond 32767.
    EXPECT_EQ(KPqxKeyRecord::ToFixed(-1e30f), INT16_MIN);
    // Not-a-number compares false with both limits, so a range check alone would not settle it.
    EXPECT_EQ(KPqxKeyRecord::ToFixed(std::nanf("")), 0);
}

/// Records the times its time setter is given.
class TimeRecordingKey : public Key
{
public:
    // Records first and then lets the base store the time, so the copy still ends up complete.
    void SetTime(KTime pTime) override
    {
        mTimes.push_back(pTime.Get());
        Key::SetTime(pTime);
    }
    std::vector<int64_t> mTimes;
};

TEST_F(KPqxCurveKey, CopyFromPassesTheTimeThroughTheTimeSetter)
{
    Key lSource;
    lSource.SetTCB(KTime(77), 3.0f, 0.1f, 0.2f, 0.3f);
    TimeRecordingKey lCopy;
    lCopy.CopyFrom(&lSource);
    // Exactly one entry: the override sees the time once, even though the rest of the record is
    // copied without it.
    EXPECT_EQ(lCopy.mTimes, std::vector<int64_t>{77});
    EXPECT_EQ(std::memcmp(&lSource.GetRecord(), &lCopy.GetRecord(), sizeof(KPqxKeyRecord)), 0);
    lCopy.CopyFrom(nullptr);
    // Copying from null does not reach the time setter, so the list keeps its single entry.
    EXPECT_EQ(lCopy.mTimes.size(), 1u);
}

TEST_F(KPqxCurveKey, TheManagerInstallsHooksThatMakeCopyAndEndKeyObjects)
{
    // The manager holds blocks of its own, so the counts below are taken relative to this value.
    const long lLive = Counts().mLive;
    KPqxCurveKeyInterface *lKey = KPqxGetAnimKeyCreateHook()(nullptr, nullptr);
    ASSERT_NE(lKey, nullptr);
    // ExpectKey never calls the change, so it may be empty here.
    ExpectKey(*static_cast<Key *>(lKey), {"from the create hook", nullptr, 0x2108});
    // Moves the key away from its defaults, so a clone that was merely a new default key would
    // fail the comparison.
    lKey->SetTCB(KTime(9), 4.0f, 0.5f, 0.5f, 0.5f);
    KPqxCurveKeyInterface *lClone = KPqxGetAnimKeyCloneHook()(lKey);
    ASSERT_NE(lClone, nullptr);
    EXPECT_EQ(static_cast<Key *>(lClone)->GetTime(), KTime(9));
    EXPECT_EQ(std::memcmp(&static_cast<Key *>(lKey)->GetRecord(), &static_cast<Key *>(lClone)->GetRecord(),
                          sizeof(KPqxKeyRecord)),
              0);
    // One block for each key object, the key and its clone.
    EXPECT_EQ(Counts().mLive, lLive + 2);
    KPqxGetAnimKeyDestroyHook()(lKey);
    KPqxGetAnimKeyDestroyHook()(lClone);
    KPqxGetAnimKeyDestroyHook()(nullptr);
    EXPECT_EQ(Counts().mLive, lLive);

    Counts().mFail = true;
    EXPECT_EQ(KPqxGetAnimKeyCreateHook()(nullptr, nullptr), nullptr);
    Counts().mFail = false;
}

TEST_F(KPqxCurveKey, AKeyHandleOwnsItsKeyObjectThroughTheHooks)
{
    const long lLive = Counts().mLive;
    {
        KPqxAnimCurveKey lKey(KTime(30), 2.5f);
        ASSERT_NE(lKey.GetImpl(), nullptr);
        EXPECT_EQ(lKey.GetTime(), KTime(30));
        // The handle and its key object each answer a time, and the two have to agree.
        EXPECT_EQ(static_cast<Key *>(lKey.GetImpl())->GetTime(), KTime(30));
        EXPECT_EQ(lKey.GetValue(), 2.5f);
        EXPECT_EQ(lKey.GetTangentMode(true), 0x2100u);

        KPqxAnimCurveKey lCopy(lKey);
        ASSERT_NE(lCopy.GetImpl(), nullptr);
        EXPECT_NE(lCopy.GetImpl(), lKey.GetImpl()) << "a copy holds a clone";
        EXPECT_EQ(lCopy.GetTime(), KTime(30));
        EXPECT_EQ(lCopy.GetValue(), 2.5f);

        KPqxAnimCurveKey lOther;
        lOther.SetTCB(KTime(31), 1.0f, 0.1f, 0.2f, 0.3f);
        // Assignment replaces the contents of the key object's state; the count of three below
        // shows that no earlier key object is left over.
        lCopy = lOther;
        EXPECT_EQ(lCopy.GetTime(), KTime(31));
        EXPECT_EQ(lCopy.GetTangentMode(), 0x200u);
        EXPECT_EQ(lCopy.GetTangentData(2), 0.3f);
        EXPECT_EQ(Counts().mLive, lLive + 3) << "three handles, three key objects";
    }
    // The inner block has ended all three handles, and each took its key object along.
    EXPECT_EQ(Counts().mLive, lLive);

    Counts().mFail = true;
    {
        KPqxAnimCurveKey lKey(KTime(1), 1.0f);
        EXPECT_EQ(lKey.GetImpl(), nullptr) << "no key object when memory is exhausted";
        // The handle keeps the time itself, so it is there without a key object. The value lives
        // only in the key object and reads as 0.
        EXPECT_EQ(lKey.GetTime(), KTime(1));
        EXPECT_EQ(lKey.GetValue(), 0.0f);
        // Setting and copying a handle that has no key object must get by without one; the copy is
        // just as empty.
        lKey.Set(KTime(2), 2.0f);
        KPqxAnimCurveKey lCopy(lKey);
        EXPECT_EQ(lCopy.GetImpl(), nullptr);
    }
    Counts().mFail = false;
    // Nothing was allocated while memory failed, and ending the empty handles frees nothing.
    EXPECT_EQ(Counts().mLive, lLive);
}

} // namespace pqx_curve_key_test
