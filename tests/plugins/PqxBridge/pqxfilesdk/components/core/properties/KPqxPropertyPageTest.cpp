// Property pages built by hand: the template chain, ids, values and flags with their inherited
// checks, names and the name index, enumerations, limits, data type expansion, the push into
// the template, self-contained instances and the node pool.
#include "core/properties/KPqxPropertyPage.h"

#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxTypedValue.h"
#include "system/KPqxPooledName.h"

#include "../../../CountingMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_property_page_test {

// Exercises property pages made in memory, each test building its own small chain of a template
// and its instances and reading results back through the public calls. The fixture creates the
// string pool before each test body and destroys it afterwards, on top of the allocation counters
// it inherits. Tests that measure memory take a count, run a few calls and compare the difference,
// so anything allocated between the two counts matters. Those that check for leftovers close the
// pages in an inner scope, destroy the string pool and only then expect no live blocks. The
// fixture has the same name as the SDK class, so the bodies reach that class through the alias
// Page.
class KPqxPropertyPage : public CountingMemory
{
protected:
    KPqxPropertyPage() { KPqxStringPoolCreate(); }
    // Runs before the base class destructor, while the counters still exist. Tests that destroyed
    // the pool themselves to count live blocks reach this call a second time.
    ~KPqxPropertyPage() override { KPqxStringPoolDestroy(); }
    using Page = pqxsdk_2012_0::KPqxPropertyPage;

    static double Number(const Page &pPage, int pId)
    {
        // The result of GetValue is not looked at, so a read that writes nothing comes back as -1.
        // Expected values in the tests should therefore differ from -1.
        double lValue = -1;
        pPage.GetValue(pId, &lValue, ePqxDouble);
        return lValue;
    }
    static std::vector<int> Ids(const Page &pPage)
    {
        std::vector<int> lIds;
        // Starting from -1 gives the first id after the root, and a negative id ends the walk. The
        // walk takes in inherited ids too: an instance without local entries still lists those of
        // its template.
        for (int i = pPage.NextId(-1); i >= 0; i = pPage.NextId(i))
            lIds.push_back(i);
        return lIds;
    }
};

// Template and instances draw ids from one sequence, which keeps an id unambiguous along the
// chain: a property added to the template after its instances have their own must not land on an
// id that one of them already uses.
TEST_F(KPqxPropertyPage, TemplatesInstancesAndIds)
{
    Page lTemplate("Class", ePqxUndefined);
    EXPECT_EQ(lTemplate.GetLocalCount(), 1);
    EXPECT_EQ(lTemplate.ParentId(0), -1);
    EXPECT_EQ(lTemplate.GetName(0), "Class");
    Page lBare;
    EXPECT_EQ(lBare.GetName(0), "");
    EXPECT_EQ(lBare.GetType(0), ePqxUndefined);
    EXPECT_EQ(lBare.Add(0, "x", ePqxInt), 1) << "the next id after the root";

    const int lA = lTemplate.Add(0, "a", ePqxDouble);
    const int lB = lTemplate.Add(0, "b", ePqxInt);
    Page lFirst(&lTemplate), lSecond(&lTemplate);
    // An instance starts without even a root entry of its own; the root's name is read from the
    // template.
    EXPECT_EQ(lFirst.GetLocalCount(), 0);
    EXPECT_EQ(lFirst.GetName(0), "Class");
    EXPECT_EQ(Ids(lFirst), (std::vector<int>{lA, lB}));
    const int lOwn1 = lFirst.Add(0, "first", ePqxInt);
    const int lOwn2 = lSecond.Add(0, "second", ePqxInt);
    const int lLater = lTemplate.Add(0, "later", ePqxInt);
    EXPECT_NE(lOwn1, lOwn2);
    EXPECT_NE(lLater, lOwn1);
    EXPECT_NE(lLater, lOwn2);
    // The template's late property has the highest id so far, so the instance's limit moves
    // although nothing was added to the instance itself.
    EXPECT_EQ(lFirst.IdLimit(), lLater + 1) << "an instance's ids cover its own and its template's";
    EXPECT_EQ(lTemplate.GetInstanceCount(), 2);

    lTemplate.SetFlags(lA, 0x3, true, false);
    const int lFresh = lFirst.Add(0, "fresh", ePqxInt);
    // The template carries 0x3 on another property by now. The new entry has its own mask bits
    // set, so its zero flags are a local answer and not an inherited one.
    EXPECT_EQ(lFirst.GetFlags(lFresh), 0u) << "a new entry sets every flag itself";
    EXPECT_EQ(lFirst.GetFlags(lA), 0x3u);
    EXPECT_TRUE(lFirst.IsChildOf(lOwn1, 0));
    // Id 77 was never added, so a parent of -1 accepts an id without asking whether it exists.
    EXPECT_TRUE(lFirst.IsChildOf(77, -1));
    EXPECT_EQ(lFirst.FirstChildId(0), lA);
    EXPECT_EQ(lFirst.NextSiblingId(lA), lB);
}

// The last argument of SetValue asks for a comparison with the inherited value first. The return
// value tells whether anything changed, and a local record exists only while it differs from the
// template or was asked for explicitly.
TEST_F(KPqxPropertyPage, ValuesWithTheInheritedCheck)
{
    Page lTemplate;
    const int lId = lTemplate.Add(0, "value", ePqxDouble);
    const double lTwo = 2.0;
    lTemplate.SetValue(lId, &lTwo, ePqxDouble, false);
    Page lInstance(&lTemplate);

    // Equal to the inherited value once converted to the caller's type: nothing is stored.
    const int lTwoInt = 2;
    // The template's 2.0 read as an int is 2, which equals the caller's value, so the call reports
    // no change.
    EXPECT_FALSE(lInstance.SetValue(lId, &lTwoInt, ePqxInt, true));
    EXPECT_EQ(lInstance.GetLocalCount(), 0);

    const double lThree = 3.0;
    EXPECT_TRUE(lInstance.SetValue(lId, &lThree, ePqxDouble, true));
    EXPECT_EQ(lInstance.GetLocalCount(), 1);
    EXPECT_FALSE(lInstance.IsValueInherited(lId, false));
    EXPECT_EQ(Number(lInstance, lId), 3.0);
    EXPECT_EQ(Number(lTemplate, lId), 2.0);
    double lRoot = 0;
    // The root value is the one held at the far end of the chain, so the instance's own 3.0 does
    // not hide the template's 2.0 here.
    EXPECT_TRUE(lInstance.GetRootValue(lId, &lRoot, ePqxDouble));
    EXPECT_EQ(lRoot, 2.0);
    EXPECT_EQ(lInstance.RootValueHolder(lId), &lTemplate);

    // Back to the template's value: the local value goes and the emptied record with it.
    EXPECT_TRUE(lInstance.SetValue(lId, &lTwo, ePqxDouble, true));
    EXPECT_TRUE(lInstance.IsValueInherited(lId, false));
    EXPECT_EQ(lInstance.GetLocalCount(), 0);

    // Mode 0 copies the inherited value into a local record, mode 1 drops the local record, and
    // other modes such as 2 are refused. The copy equals the template's value yet counts as local,
    // unlike a value set with the check.
    EXPECT_TRUE(lInstance.SetValueInherited(lId, 0)) << "a local copy";
    EXPECT_FALSE(lInstance.IsValueInherited(lId, false));
    EXPECT_TRUE(lInstance.SetValueInherited(lId, 1));
    EXPECT_TRUE(lInstance.IsValueInherited(lId, true));
    EXPECT_FALSE(lInstance.SetValueInherited(lId, 2));
}

// A flags word keeps the values in its low 16 bits and, 16 bits higher, a mask that says which of
// them are set locally. Flag 0x1 thus has its mask bit at 0x10000, and a clear mask bit means that
// the template decides.
TEST_F(KPqxPropertyPage, FlagsSetLocallyAndInherited)
{
    Page lTemplate;
    const int lId = lTemplate.Add(0, "flags", ePqxInt);
    lTemplate.SetFlags(lId, 0x1, true, false);
    Page lInstance(&lTemplate);

    // Making a flag equal to the template's clears its mask bit; the emptied record goes.
    EXPECT_TRUE(lInstance.SetFlags(lId, 0x2, true, false));
    ASSERT_EQ(lInstance.GetLocalCount(), 1);
    // The template has 0x2 clear, so clearing it here makes both agree. With no mask bit left and
    // no value, nothing holds the record any more.
    EXPECT_TRUE(lInstance.SetFlags(lId, 0x2, false, true));
    EXPECT_EQ(lInstance.GetLocalCount(), 0);

    // Clearing an inherited set flag: a local record with the mask bit set and the value clear.
    EXPECT_TRUE(lInstance.SetFlags(lId, 0x1, false, true));
    ASSERT_EQ(lInstance.GetLocalCount(), 1);
    // The test mask 0x10001 picks the value bit and the mask bit of flag 0x1. Reading 0x10000
    // means set locally, to clear, which hides the template's set bit.
    EXPECT_EQ(*lInstance.GetFlagsWord(lId) & 0x10001, 0x10000u);
    EXPECT_EQ(lInstance.GetFlags(lId) & 0x1, 0u);
    EXPECT_EQ(lInstance.GetFlagsInherited(0x1, false, lId), 0);
    EXPECT_EQ(lTemplate.GetFlags(lId) & 0x1, 0x1u);

    // Inheriting the bit again keeps its value bits; GetFlags ORs them with the template's.
    EXPECT_TRUE(lInstance.SetFlags(lId, 0x4, true, true));
    // Only the mask bit of 0x1 is cleared. The result is the template's 0x1 combined with the
    // local 0x4, which gives 0x5.
    EXPECT_TRUE(lInstance.SetFlagsInherited(1, 0x1, lId));
    EXPECT_EQ(lInstance.GetFlags(lId), 0x5u);
    EXPECT_EQ(lInstance.GetFlagsInherited(0x1, false, lId), 1);
    EXPECT_EQ(lInstance.GetFlagsInherited(0x4, false, lId), 0);
    EXPECT_TRUE(lInstance.SetFlagsInherited(0, 0x1, lId));
    EXPECT_EQ(lInstance.GetFlags(lId), 0x5u) << "overriding takes the template's value";
    EXPECT_FALSE(lInstance.SetFlagsInherited(3, 0x1, lId));
}

// SetFlags serves as the reference: changing several bits in one call must leave the same flags
// word, the same inheritance and the same number of local records as changing them one at a time,
// including the cases where the record disappears.
TEST_F(KPqxPropertyPage, ModifyFlagsLeavesWhatSettingEachBitLeaves)
{
    // Each row starts a template and an instance twice, then sets the bits of the mask once
    // with ModifyFlags and once bit by bit with SetFlags (inheritance checked), as a reader
    // would; the instances must end alike.
    struct Row
    {
        const char *mName;
        // Template and instance flags must lie within 0x1 to 0x40, since the loops that set them
        // stop there.
        uint32_t mTemplateFlags;
        /// Flags set on the instance first (inheritance checked); 0 for none.
        uint32_t mInstanceFlags;
        // Gives the instance a value first, so the flags meet an entry that already exists for
        // another reason and must outlive them.
        bool mInstanceValue;
        // Aims at a property added to the instance with flags 0x3, which has no counterpart in the
        // template to fall back on.
        bool mOwnProperty;
        // The bits the call may change; flags outside it must stay as they were.
        uint32_t mMask;
        // The wanted state of the masked bits. It must be a subset of the mask, because the check
        // below compares the masked result with this whole value.
        uint32_t mBits;
    };
    const Row aRows[] = {
        {"inherited only, bits made", 0x1, 0, false, false, 0x4B, 0x42},
        {"inherited only, a bit cleared", 0x41, 0, false, false, 0x4B, 0x01},
        {"inherited only, nothing differs", 0x41, 0, false, false, 0x4B, 0x41},
        {"own value record, template flags", 0x1, 0, true, false, 0x4B, 0x0A},
        {"own flags, one back to the template", 0x1, 0x8, false, false, 0x4B, 0x03},
        {"own flags, all back to the template", 0x9, 0x2, false, false, 0x4B, 0x09},
        {"own property", 0, 0, false, true, 0x4B, 0x4B},
        {"own property, bits cleared again", 0, 0, false, true, 0x0F, 0x00},
    };
    for (const Row &lRow : aRows) {
        SCOPED_TRACE(lRow.mName);
        Page lTemplates[2];
        // Both templates are fresh and get the same single property, so one id serves both chains.
        const int lId = lTemplates[0].Add(0, "flags", ePqxInt);
        lTemplates[1].Add(0, "flags", ePqxInt);
        Page lFused(&lTemplates[0]), lBitwise(&lTemplates[1]);
        int lTarget = lId;
        for (Page *lPage : {&lFused, &lBitwise}) {
            Page &lTemplate = *lPage->GetTemplate();
            for (uint32_t b = 1; b <= 0x40; b <<= 1)
                if (lRow.mTemplateFlags & b)
                    lTemplate.SetFlags(lId, b, true, false);
            if (lRow.mInstanceValue) {
                const int lValue = 7;
                lPage->SetValue(lId, &lValue, ePqxInt, true);
            }
            for (uint32_t b = 1; b <= 0x40; b <<= 1)
                if (lRow.mInstanceFlags & b)
                    lPage->SetFlags(lId, b, true, true);
            // Both pages have gone through the same steps on separate templates, so the second Add
            // returns the same id as the first and overwriting the target does no harm.
            lTarget = lRow.mOwnProperty ? lPage->Add(0, "own", nullptr, 0x3) : lId;
        }
        const uint32_t lBefore = lBitwise.GetFlags(lTarget);
        // Success is expected even in the row where nothing differs, so true does not mean that a
        // flag changed.
        EXPECT_TRUE(lFused.ModifyFlags(lTarget, lRow.mMask, lRow.mBits));
        for (uint32_t b = 1; b <= lRow.mMask; b <<= 1)
            if ((lRow.mMask & b) && ((lBefore ^ lRow.mBits) & b))
                lBitwise.SetFlags(lTarget, b, (lRow.mBits & b) != 0, true);
        EXPECT_EQ(lFused.GetFlags(lTarget), lBitwise.GetFlags(lTarget));
        EXPECT_EQ(lFused.GetFlags(lTarget) & lRow.mMask, lRow.mBits);
        EXPECT_EQ(lFused.GetLocalCount(), lBitwise.GetLocalCount());
        const uint32_t *lFusedWord = lFused.GetFlagsWord(lTarget);
        const uint32_t *lBitwiseWord = lBitwise.GetFlagsWord(lTarget);
        // A page without a local entry for the property has no flags word, so both must be missing
        // or both present before their contents can be compared.
        ASSERT_EQ(lFusedWord == nullptr, lBitwiseWord == nullptr);
        if (lFusedWord) {
            EXPECT_EQ(*lFusedWord, *lBitwiseWord);
        }
        for (uint32_t b = 1; b <= 0x40; b <<= 1)
            EXPECT_EQ(lFused.GetFlagsInherited(b, false, lTarget), lBitwise.GetFlagsInherited(b, false, lTarget)) << b;
    }
}

// The value 0x8041 is made of 0x8000, 0x40 and 0x1, the three bits the reference page sets singly.
// Comparing the whole words also covers the mask half, which GetFlags does not show.
TEST_F(KPqxPropertyPage, AddWithFlagsSetsThemAsSetFlagsWould)
{
    Page lTemplate;
    lTemplate.Add(0, "class", ePqxInt);
    Page lFused(&lTemplate), lBitwise(&lTemplate);
    const int lFusedId = lFused.Add(0, "new", nullptr, 0x8041);
    // The cast gives the null data type the pointer type that selects the intended overload.
    const int lBitwiseId = lBitwise.Add(0, "new", static_cast<Page *>(nullptr));
    for (uint32_t b : {0x1u, 0x40u, 0x8000u})
        lBitwise.SetFlags(lBitwiseId, b, true, true);
    EXPECT_EQ(*lFused.GetFlagsWord(lFusedId), *lBitwise.GetFlagsWord(lBitwiseId));
    EXPECT_EQ(lFused.GetFlags(lFusedId), 0x8041u);
    EXPECT_EQ(lFused.GetName(lFusedId), "new");
    EXPECT_EQ(*lFused.GetFlagsWord(lFused.Add(0, "plain", nullptr, 0)), kPqxNewEntryFlags);
}

// Entry, definition and value of a new property can share one allocation, although each may later
// belong to a different page. The block has to last until its last holder is gone, whichever page
// that is.
TEST_F(KPqxPropertyPage, RecordsMadeInOneBlockLiveOnWithWhoeverHoldsThem)
{
    const size_t lBefore = Counts().mAllocs;
    {
        Page lType("Number", ePqxDouble);
        // Both pages are on the heap so that the test can end the instance first and then read the
        // template.
        auto *lTemplate = new Page;
        auto *lInstance = new Page(lTemplate);
        // Puts the name into the string pool before the count is taken; otherwise its allocation
        // would be added to the two expected below.
        MakePooledName("moved");
        const size_t lAtStart = Counts().mAllocs;
        const int lId = lInstance->Add(0, "moved", &lType, 0x1);
        EXPECT_EQ(Counts().mAllocs - lAtStart, 2u) << "one block, and the first block of the map's nodes";
        EXPECT_EQ(lInstance->GetType(lId), ePqxDouble);
        const double lValue = 2.5;
        EXPECT_TRUE(lInstance->SetValue(lId, &lValue, ePqxDouble, true));
        // The template takes the definition and the value; the entry that shared their block ends.
        lInstance->PushToTemplate();
        // From here on the template alone holds the definition and the value, in a block that was
        // allocated for an entry of the deleted page.
        delete lInstance;
        EXPECT_EQ(lTemplate->GetName(lId), "moved");
        EXPECT_EQ(Number(*lTemplate, lId), 2.5);
        EXPECT_EQ(lTemplate->GetFlags(lId), 0x1u);
        delete lTemplate;
    }
    EXPECT_GT(Counts().mAllocs, lBefore);
    // Pooled names would still count as live blocks, so the pool has to go before the count is
    // checked.
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0);
}

// Making the entry reserves room for one value, so setting flags and then a value costs a single
// allocation. That room serves the first value only; a later one gets its own block.
TEST_F(KPqxPropertyPage, AnInstanceEntryKeepsItsValueInItsOwnBlock)
{
    {
        Page lTemplate;
        const int lId = lTemplate.Add(0, "n", ePqxDouble);
        lTemplate.SetFlags(lId, 0x1, true, false);
        Page lInstance(&lTemplate);
        // Makes the instance's map take its first block of nodes now, so that the measured steps
        // below count the entry's block alone.
        lInstance.Add(0, "warm", ePqxInt);
        const double lValue = 4.5;
        // The second round starts after the entry has been removed, and must cost and behave the
        // same as the first.
        for (int lRound = 0; lRound < 2; ++lRound) {
            SCOPED_TRACE(lRound);
            // The flags make the entry, the value takes the room its block keeps: one block.
            const size_t lBefore = Counts().mAllocs;
            EXPECT_TRUE(lInstance.ModifyFlags(lId, 0x3, 0x2));
            EXPECT_TRUE(lInstance.SetValue(lId, &lValue, ePqxDouble, true));
            EXPECT_EQ(Counts().mAllocs - lBefore, 1u);
            EXPECT_EQ(Number(lInstance, lId), 4.5);
            EXPECT_EQ(Number(lTemplate, lId), 0.0);
            EXPECT_EQ(lInstance.GetFlags(lId), 0x2u);
            // Dropping the value, then the flags, ends the entry and its block.
            lInstance.SetValueInherited(lId, 1);
            // The two entries are the warm-up property and this one, which stays for its flags
            // after the value is gone.
            EXPECT_EQ(lInstance.GetLocalCount(), 2);
            EXPECT_EQ(Number(lInstance, lId), 0.0);
            EXPECT_TRUE(lInstance.SetValue(lId, &lValue, ePqxDouble, true)) << "a second value has a block of its own";
            EXPECT_EQ(Number(lInstance, lId), 4.5);
            lInstance.SetValueInherited(lId, 1);
            // Setting the bits back to the template's 0x1 clears both mask bits. The value has
            // already gone, so the entry has nothing left to hold and only the warm-up property
            // remains.
            lInstance.ModifyFlags(lId, 0x3, 0x1);
            EXPECT_EQ(lInstance.GetLocalCount(), 1) << "the emptied entry went";
        }
    }
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0);
}

TEST_F(KPqxPropertyPage, ValueRecordsOfEveryTypeHoldTheirWholeValueBesideTheirNeighbours)
{
    // Each value type kept as plain bytes, and texts short and long, in each place a value
    // record is made: on its own (the class's), in the block of a new property and in the room
    // an instance's entry keeps. The records of the instance lie side by side in its reserved
    // room and every byte of each value is written, so a record that takes less room than its
    // value spoils a neighbour.
    {
        std::vector<EPqxType> lTypes;
        for (int i = 0; i < ePqxTypeCount; ++i)
            if (KPqxSameTypeCopySize(EPqxType(i)) != 0)
                lTypes.push_back(EPqxType(i));
        lTypes.push_back(ePqxString);
        // The string type is listed twice on purpose. Text length depends on whether the record
        // number is odd, and the three numbers 3k, 3k+1 and 3k+2 swap parity from one k to the
        // next, so two neighbouring entries cover a short and a long text in all three places.
        lTypes.push_back(ePqxString);
        const auto lText = [](size_t pRecord) {
            return KString(pRecord % 2 ? "a text longer than a short one, kept apart" : "short");
        };
        const auto lBytes = [](size_t pRecord, EPqxType pType) {
            std::vector<unsigned char> lValue(KPqxSameTypeCopySize(pType));
            for (size_t j = 0; j < lValue.size(); ++j)
                lValue[j] = static_cast<unsigned char>(0x5A ^ (pRecord * 16 + j));
            return lValue;
        };
        Page lTemplate;
        // The data type pages are held by pointer, so their addresses stay fixed while the vector
        // grows. Declared before the instance, they also outlive it.
        std::vector<std::unique_ptr<Page>> lDataTypes;
        std::vector<int> lClassIds, lNewIds;
        for (size_t k = 0; k < lTypes.size(); ++k) {
            lDataTypes.push_back(std::make_unique<Page>("Type", lTypes[k]));
            lClassIds.push_back(lTemplate.Add(0, ("class" + std::to_string(k)).c_str(), lTypes[k]));
        }
        Page lInstance(&lTemplate);
        // Room for one entry per class property and one per new property, which puts the records
        // next to each other.
        lInstance.ReserveRecords(2 * lTypes.size());
        const auto lWrite = [&](Page &pPage, int pId, size_t pRecord, EPqxType pType) {
            if (pType == ePqxString) {
                const KString lValue = lText(pRecord);
                return pPage.SetValue(pId, &lValue, pType, false);
            }
            const std::vector<unsigned char> lValue = lBytes(pRecord, pType);
            return pPage.SetValue(pId, lValue.data(), pType, false);
        };
        const auto lHolds = [&](const Page &pPage, int pId, size_t pRecord, EPqxType pType) {
            if (pType == ePqxString) {
                KString lValue;
                return pPage.GetValue(pId, &lValue, pType) && lValue == lText(pRecord);
            }
            std::vector<unsigned char> lValue(KPqxSameTypeCopySize(pType));
            return pPage.GetValue(pId, lValue.data(), pType) && lValue == lBytes(pRecord, pType);
        };
        for (size_t k = 0; k < lTypes.size(); ++k) {
            EXPECT_TRUE(lWrite(lTemplate, lClassIds[k], 3 * k, lTypes[k]));
            lNewIds.push_back(lInstance.Add(0, ("new" + std::to_string(k)).c_str(), lDataTypes[k].get(), 0x1));
            // Makes the instance's entry before its value is written, so the value goes into the
            // room kept by that entry instead of a block of its own.
            EXPECT_TRUE(lInstance.ModifyFlags(lClassIds[k], 0x1, 0x1));
            EXPECT_TRUE(lWrite(lInstance, lClassIds[k], 3 * k + 1, lTypes[k]));
            EXPECT_TRUE(lWrite(lInstance, lNewIds[k], 3 * k + 2, lTypes[k]));
        }
        // Reading starts only after every record has been written. A check right after each write
        // would miss damage done by a later neighbour.
        for (size_t k = 0; k < lTypes.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "type " << lTypes[k] << ", record " << k);
            EXPECT_TRUE(lHolds(lTemplate, lClassIds[k], 3 * k, lTypes[k]));
            EXPECT_TRUE(lHolds(lInstance, lClassIds[k], 3 * k + 1, lTypes[k]));
            EXPECT_TRUE(lHolds(lInstance, lNewIds[k], 3 * k + 2, lTypes[k]));
        }
    }
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0);
}

// Lookups are made by parent, name and case rule, and must give the same answers by scan and by
// index. The index also has to follow entries added and erased while it exists.
TEST_F(KPqxPropertyPage, NamesAndTheNameIndex)
{
    Page lPage;
    const int lA = lPage.Add(0, "a", ePqxUndefined);
    const int lB = lPage.Add(lA, "b", ePqxInt);
    const int lColor = lPage.Add(0, "Color", ePqxInt);
    EXPECT_EQ(lPage.FindHierarchical(0, "a|b", nullptr, true, "|"), lB);
    EXPECT_EQ(lPage.FindHierarchical(0, "x|b", nullptr, true, "|"), -1);
    EXPECT_EQ(lPage.Find(0, "color", nullptr, false), lColor);
    EXPECT_EQ(lPage.Find(0, "color", nullptr, true), -1);
    EXPECT_EQ(lPage.Find(-1, "a", nullptr, true), -1);

    for (bool lIndexed : {false, true}) {
        if (lIndexed)
            lPage.BuildNameIndex();
        EXPECT_EQ(lPage.Find(0, "a", nullptr, true), lA) << lIndexed;
        EXPECT_EQ(lPage.Find(lA, "b", nullptr, true), lB) << lIndexed;
        EXPECT_EQ(lPage.Find(0, "COLOR", nullptr, false), lColor) << lIndexed << ": case-blind with or without index";
        EXPECT_EQ(lPage.Find(0, "COLOR", nullptr, true), -1) << lIndexed;
    }
    ASSERT_TRUE(lPage.HasNameIndex());
    const int lNew = lPage.Add(0, "new", ePqxInt);
    EXPECT_EQ(lPage.Find(0, "new", nullptr, true), lNew) << "adding keeps the index current";
    // The pointer is fetched before erasing, because EraseEntry takes the entry out of the page
    // but leaves its release to the caller.
    KPqxPropertyEntry *lErased = lPage.GetEntry(lColor);
    ASSERT_TRUE(lPage.EraseEntry(lColor));
    ReleasePropertyEntry(lErased);
    EXPECT_EQ(lPage.Find(0, "Color", nullptr, true), -1);
    const int lAgain = lPage.Add(0, "Color", ePqxInt);
    EXPECT_EQ(lPage.Find(0, "Color", nullptr, true), lAgain) << "a property added again under the name is found";
    lPage.ClearNameIndex();
    EXPECT_FALSE(lPage.HasNameIndex());
}

// Adding an enumeration value returns its index, or -1 for a duplicate or for a property that is
// not an enumeration. Reading past the end or from another type gives null, whereas an unknown id
// gives an empty text.
TEST_F(KPqxPropertyPage, EnumerationsLimitsAndDefinitionParts)
{
    Page lPage;
    const int lEnum = lPage.Add(0, "mode", ePqxEnum);
    const int lInt = lPage.Add(0, "count", ePqxInt);
    EXPECT_EQ(lPage.AddEnumValue(lEnum, "one"), 0);
    EXPECT_EQ(lPage.AddEnumValue(lEnum, "two"), 1);
    EXPECT_EQ(lPage.AddEnumValue(lEnum, "one"), -1);
    EXPECT_EQ(lPage.AddEnumValue(lInt, "one"), -1);
    // The list goes from one, two to zero, one, two, and then to zero, one, deux. Removing index 0
    // later moves "one" back to the front.
    lPage.InsertEnumValue(lEnum, 0, "zero");
    lPage.SetEnumValue(lEnum, 2, "deux");
    EXPECT_EQ(lPage.GetEnumCount(lEnum), 3);
    EXPECT_STREQ(lPage.GetEnumValue(lEnum, 2), "deux");
    EXPECT_EQ(lPage.GetEnumValue(lEnum, 3), nullptr);
    EXPECT_EQ(lPage.GetEnumValue(lInt, 0), nullptr);
    EXPECT_STREQ(lPage.GetEnumValue(999, 0), "");
    lPage.RemoveEnumValue(lEnum, 0);
    EXPECT_STREQ(lPage.GetEnumValue(lEnum, 0), "one");

    const double lTwoAndHalf = 2.5;
    EXPECT_FALSE(lPage.HasLimit(lInt, 0));
    EXPECT_TRUE(lPage.SetLimit(lInt, 0, &lTwoAndHalf, ePqxDouble));
    double lRead = 0;
    EXPECT_TRUE(lPage.GetLimit(lInt, 0, &lRead, ePqxDouble));
    // The limit 2.5 is converted to the int property's type and kept as 2, so reading it as a
    // double gives 2.0.
    EXPECT_EQ(lRead, 2.0) << "stored in the property's own type";
    EXPECT_FALSE(lPage.SetLimit(lInt, 4, &lTwoAndHalf, ePqxDouble));
    EXPECT_TRUE(lPage.SetLabel(lInt, "Count"));
    EXPECT_EQ(lPage.GetLabel(lInt), "Count");
    EXPECT_TRUE(lPage.SetTag(lInt, 7));
    EXPECT_EQ(lPage.GetTag(lInt), 7);
    EXPECT_FALSE(lPage.SetTag(999, 7));
}

// Adding a property with a data type copies the type's whole tree below it. The copies get ids of
// the receiving page, so whatever refers to an id or a page inside the type must be translated.
TEST_F(KPqxPropertyPage, DataTypesExpandDepthFirstWithFreshIds)
{
    Page lType("Compound", ePqxUndefined);
    const int lX = lType.Add(0, "x", ePqxDouble);
    const int lInner = lType.Add(0, "inner", ePqxUndefined);
    lType.Add(lInner, "deep", ePqxInt);
    lType.Add(0, "y", ePqxDouble);
    const double lFive = 5.0;
    lType.SetValue(lX, &lFive, ePqxDouble, false);
    // Connects two properties of the type itself, which gives x a connection record for the
    // expansion to copy.
    lType.ConnectSrc(lX, &lType, lInner, 0);

    Page lPage;
    // Shifts the ids in this page, so that a copied property cannot match its id in the type by
    // chance.
    lPage.Add(0, "before", ePqxInt);
    const int lCompound = lPage.Add(0, "c", &lType);
    std::vector<std::string> lNames;
    for (int i = lPage.FirstDescendantId(lCompound); i >= 0; i = lPage.NextDescendantId(lCompound, i))
        lNames.push_back(lPage.GetName(i).BufferConst());
    EXPECT_EQ(lNames, (std::vector<std::string>{"x", "inner", "deep", "y"}));
    const int lCopyX = lPage.Find(lCompound, "x", nullptr, true);
    EXPECT_GT(lCopyX, lCompound);
    EXPECT_EQ(Number(lPage, lCopyX), 5.0) << "the data type's value is copied";
    const pqxsdk_2012_0::KPqxConnectionRecord *lRecord = lPage.GetConnectionRecord(lCopyX);
    ASSERT_NE(lRecord, nullptr);
    EXPECT_EQ(lRecord->mId, lCopyX) << "the copy's connection record names the new entry";
    EXPECT_EQ(lRecord->mPage, &lPage);
    EXPECT_EQ(lPage.GetType(lCompound), ePqxUndefined);
    lType.DisconnectSrc(lX, &lType, lInner);
}

TEST_F(KPqxPropertyPage, PushToTemplateAndSelfContainedInstances)
{
    // The template is on the heap because the test deletes it while both instances still exist.
    auto *lTemplate = new Page("Class", ePqxUndefined);
    Page lFirst(lTemplate);
    const int lMode = lFirst.Add(0, "mode", ePqxEnum);
    lFirst.AddEnumValue(lMode, "off");
    lFirst.AddEnumValue(lMode, "on");
    const int lOne = 1;
    lFirst.SetValue(lMode, &lOne, ePqxEnum, false);
    lFirst.SetFlags(lMode, 0x4, true, false);
    lFirst.SetLabel(lMode, "Mode");
    const int lZero = 0;
    lFirst.SetLimit(lMode, 0, &lZero, ePqxInt);
    // Only the address of this variable is used, to check that the same pointer travels through
    // the push and the later copy.
    int lTag = 0;
    lFirst.SetUserPointer(lMode, &lTag);
    lFirst.PushToTemplate();
    EXPECT_EQ(lFirst.GetLocalCount(), 0) << "the page inherits what it pushed";
    EXPECT_EQ(lTemplate->GetName(lMode), "mode");
    EXPECT_EQ(lFirst.GetFlags(lMode), 0x4u);

    Page lSecond(lTemplate);
    // Deleting the template makes its instances self-contained: each takes over what it had
    // inherited and is left with a null template.
    delete lTemplate;
    EXPECT_EQ(lSecond.GetTemplate(), nullptr);
    EXPECT_EQ(lSecond.GetName(lMode), "mode");
    EXPECT_EQ(lSecond.GetType(lMode), ePqxEnum);
    int lValue = -1;
    EXPECT_TRUE(lSecond.GetValue(lMode, &lValue, ePqxEnum));
    EXPECT_EQ(lValue, 1);
    EXPECT_EQ(lSecond.GetFlags(lMode), 0x4u);
    EXPECT_EQ(lSecond.GetLabel(lMode), "Mode");
    EXPECT_STREQ(lSecond.GetEnumValue(lMode, 1), "on");
    EXPECT_TRUE(lSecond.HasLimit(lMode, 0));
    EXPECT_EQ(lSecond.GetUserPointer(lMode), &lTag);
}

// A page can report what a fill took, so that a similar page reserves it all in advance. The fill
// must run on the first page before the second is measured, which also puts the new names into the
// string pool.
TEST_F(KPqxPropertyPage, RoomNotedFromOneFillHoldsTheSameFillOfAnotherPage)
{
    // A page of a class filled as a reader fills it (values of class properties, new
    // properties with flags) notes what it took; a second page given that much room at once
    // takes no further memory for the same fill, and both pages end without leaving any.
    {
        Page lTemplate("Class", ePqxUndefined);
        Page lType("Number", ePqxDouble);
        std::vector<int> lClassIds;
        for (const char *lName : {"a", "b", "c"})
            lClassIds.push_back(lTemplate.Add(0, lName, ePqxDouble));
        const auto lFill = [&](Page &pPage) {
            for (const int lId : lClassIds) {
                pPage.ModifyFlags(lId, 0x1, 0x1);
                const double lValue = 2.0 + lId;
                pPage.SetValue(lId, &lValue, ePqxDouble, true);
            }
            for (const char *lName : {"x", "y", "z", "w"})
                pPage.Add(0, lName, &lType, 0x1);
        };
        Page lFirst(&lTemplate), lSecond(&lTemplate);
        const size_t lBytes = lFirst.GetRecordBytes();
        const int lEntries = lFirst.GetLocalCount();
        // Seven records: three class properties with values of their own and four new ones.
        lFirst.ReserveRecords(7);
        lFill(lFirst);
        // Passes the growth in bytes and in entries, measured as differences, so that what the
        // page held before the fill is not counted.
        lSecond.ReserveRecords(7, lFirst.GetRecordBytes() - lBytes, size_t(lFirst.GetLocalCount() - lEntries));
        const size_t lAllocs = Counts().mAllocs;
        lFill(lSecond);
        EXPECT_EQ(Counts().mAllocs, lAllocs);
        EXPECT_EQ(lSecond.GetLocalCount(), 7);
        EXPECT_EQ(Number(lSecond, lClassIds[2]), 2.0 + lClassIds[2]);
        EXPECT_EQ(lSecond.GetFlags(lClassIds[0]) & 0x1, 0x1u);
    }
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0);
}

// Adding blocks in proportion to the pool keeps their number small for large pages. The test
// repeats the growth rule and expects the exact allocation count.
TEST_F(KPqxPropertyPage, TheNodePoolGrowsByAnEighth)
{
    const size_t lBefore = Counts().mAllocs;
    {
        Page lPage;
        // Taken after the page exists. Its root entry has already brought in the first block of 32
        // nodes, so only later blocks are counted.
        const size_t lAtStart = Counts().mAllocs;
        // The properties have no names, which keeps the string pool out of the count.
        for (int i = 0; i < 10000; ++i)
            lPage.Add(0, nullptr, ePqxInt);
        // One record per property (entry, definition, value); the map's nodes come in blocks.
        size_t lTotal = 32, lBlocks = 0;
        while (lTotal < 10001) {
            // Growth runs 32, 36, 40, 45, 50, 56 and so on, until there are nodes for the 10000
            // properties and the root. The step of 2 would only apply to totals below 8.
            lTotal += lTotal / 8 ? lTotal / 8 : 2;
            ++lBlocks;
        }
        EXPECT_EQ(Counts().mAllocs - lAtStart, 10000 * 3 + lBlocks);
        EXPECT_EQ(lPage.GetNodePool().GetTotal(), lTotal);
    }
    EXPECT_GT(Counts().mAllocs, lBefore);
    KPqxStringPoolDestroy();
    EXPECT_EQ(Counts().mLive, 0);
}

// A bracket is one build of the index, its lookups and its clearing. A page without a template
// keeps the index records after clearing, so repeated brackets cost no further memory.
TEST_F(KPqxPropertyPage, NameIndexBracketsReuseTheirRecords)
{
    Page lPage;
    std::vector<std::string> lNames;
    for (int i = 0; i < 500; ++i)
        lNames.push_back("child" + std::to_string(i));
    std::vector<int> lIds;
    for (const std::string &lName : lNames)
        lIds.push_back(lPage.Add(0, lName.c_str(), ePqxInt));

    size_t lFirstBracket = 0;
    for (int lRound = 0; lRound < 4; ++lRound) {
        const size_t lBefore = Counts().mAllocs;
        lPage.BuildNameIndex();
        // Steps of 37 sample 14 of the 500 names, spread over the whole range.
        for (size_t i = 0; i < lNames.size(); i += 37)
            EXPECT_EQ(lPage.Find(0, lNames[i].c_str(), nullptr, true), lIds[i]) << lRound;
        EXPECT_EQ(lPage.Find(0, "child500", nullptr, true), -1) << lRound;
        lPage.SetNameIndexUseCount(0);
        lPage.ClearNameIndex();
        const size_t lMade = Counts().mAllocs - lBefore;
        if (lRound == 0) {
            lFirstBracket = lMade;
            // For 500 names this means fewer than 125 allocations, far below one per name.
            EXPECT_LT(lFirstBracket, lNames.size() / 4) << "index records come in blocks";
        } else {
            EXPECT_EQ(lMade, 0u) << "bracket " << lRound << " reuses the records of the first";
        }
    }
    EXPECT_GT(lFirstBracket, 0u);
}

// Template and instance treat index memory differently: the template holds on to its block, while
// an instance frees its block at the end of the bracket, so many instances do not each keep a copy
// of the chain's names.
TEST_F(KPqxPropertyPage, AnIndexComesInOneBlockAndAnInstanceGivesItBackAfterItsBracket)
{
    Page lTemplate("Class", ePqxUndefined);
    std::vector<int> lIds;
    for (int i = 0; i < 200; ++i)
        lIds.push_back(lTemplate.Add(0, ("name" + std::to_string(i)).c_str(), ePqxInt));
    Page lInstance(&lTemplate);
    const int lOwn = lInstance.Add(0, "own", ePqxInt);
    for (int lRound = 0; lRound < 3; ++lRound) {
        // The template keeps its records for the next bracket.
        const size_t lBefore = Counts().mAllocs;
        lTemplate.BuildNameIndex();
        EXPECT_EQ(Counts().mAllocs - lBefore, lRound == 0 ? 1u : 0u) << lRound;
        EXPECT_EQ(lTemplate.Find(0, "name150", nullptr, true), lIds[150]);
        lTemplate.SetNameIndexUseCount(0);
        lTemplate.ClearNameIndex();

        // The instance indexes the chain's names and its own in one block, gone with the bracket.
        const long lLive = Counts().mLive;
        const size_t lInstanceBefore = Counts().mAllocs;
        lInstance.BuildNameIndex();
        EXPECT_EQ(Counts().mAllocs - lInstanceBefore, 1u) << lRound;
        EXPECT_EQ(lInstance.Find(0, "name199", nullptr, true), lIds[199]);
        EXPECT_EQ(lInstance.Find(0, "own", nullptr, true), lOwn);
        lInstance.SetNameIndexUseCount(0);
        lInstance.ClearNameIndex();
        EXPECT_FALSE(lInstance.HasNameIndex());
        // Compared with the count from just before this bracket, so the block the template still
        // keeps does not disturb the result.
        EXPECT_EQ(Counts().mLive, lLive) << "round " << lRound;
    }
}

// Once a template keeps its index, an instance without names of its own can use it directly and
// allocate nothing. Adding a named property to the instance ends the borrowing, since the
// template's index must not contain it.
TEST_F(KPqxPropertyPage, AnInstanceLooksUpTheNamesOfItsTemplateInTheKeptIndex)
{
    Page lTemplate("Class", ePqxUndefined);
    const int lA = lTemplate.Add(0, "a", ePqxInt);
    const int lB = lTemplate.Add(lA, "b", ePqxInt);
    const int lGone = lTemplate.Add(0, "gone", ePqxInt);
    const int lDropped = lTemplate.Add(0, "dropped", ePqxInt);
    lTemplate.KeepNameIndex();
    ASSERT_TRUE(lTemplate.KeepsNameIndex());
    lTemplate.BuildNameIndex();
    lTemplate.SetNameIndexUseCount(0);
    lTemplate.ClearNameIndex();
    EXPECT_TRUE(lTemplate.HasNameIndex()) << "a bracket of its own leaves the kept index";

    // The kept index follows what the template takes and loses.
    const int lLate = lTemplate.Add(0, "late", ePqxInt);
    KPqxPropertyEntry *lErased = lTemplate.GetEntry(lGone);
    ASSERT_TRUE(lTemplate.EraseEntry(lGone));
    ReleasePropertyEntry(lErased);
    // The property loses its local definition, and with it the name by which the lookups below
    // would find it.
    lTemplate.LocalDefinition(lDropped, 2);

    Page lInstance(&lTemplate);
    // A value of its own is an entry without name: the instance still borrows the index.
    const int lValue = 7;
    ASSERT_TRUE(lInstance.SetValue(lA, &lValue, ePqxInt, false));
    for (int lRound = 0; lRound < 2; ++lRound) {
        const size_t lBefore = Counts().mAllocs;
        lInstance.BuildNameIndex();
        EXPECT_TRUE(lInstance.HasNameIndex());
        EXPECT_EQ(lInstance.Find(0, "a", nullptr, true), lA) << lRound;
        EXPECT_EQ(lInstance.Find(lA, "b", nullptr, true), lB) << lRound;
        // The name exists, but under another property. The parent is part of the lookup, so a
        // match on the name alone is not enough.
        EXPECT_EQ(lInstance.Find(0, "b", nullptr, true), -1) << lRound << ": under another parent";
        EXPECT_EQ(lInstance.Find(0, "late", nullptr, true), lLate) << lRound;
        EXPECT_EQ(lInstance.Find(0, "gone", nullptr, true), -1) << lRound;
        EXPECT_EQ(lInstance.Find(0, "dropped", nullptr, true), -1) << lRound;
        EXPECT_EQ(lInstance.Find(0, "A", nullptr, false), lA) << lRound << ": case-blind falls back to the scan";
        EXPECT_EQ(Counts().mAllocs - lBefore, 0u) << lRound << ": nothing is built for the bracket";
        // Runs in the last round and after the allocation check, because adding a property
        // allocates and changes the instance for good.
        if (lRound == 1) {
            // A named entry of its own: the instance indexes the chain itself from then on.
            const int lOwn = lInstance.Add(0, "own", ePqxInt);
            EXPECT_EQ(lInstance.Find(0, "own", nullptr, true), lOwn);
            EXPECT_EQ(lInstance.Find(lA, "b", nullptr, true), lB);
            EXPECT_EQ(lTemplate.Find(0, "own", nullptr, true), -1) << "the template's index has only its own";
        }
        lInstance.SetNameIndexUseCount(0);
        lInstance.ClearNameIndex();
        EXPECT_FALSE(lInstance.HasNameIndex()) << lRound;
    }
    // An instance with a name of its own builds its index, with the chain's names.
    lInstance.BuildNameIndex();
    // The instance's property took the id following the template's last one, which again shows the
    // shared sequence.
    EXPECT_EQ(lInstance.Find(0, "own", nullptr, true), lLate + 1);
    EXPECT_EQ(lInstance.Find(0, "late", nullptr, true), lLate);
    lInstance.SetNameIndexUseCount(0);
    lInstance.ClearNameIndex();

    // An instance whose template ends in its bracket goes on with the scan.
    auto lShortLived = std::make_unique<Page>("Short", ePqxUndefined);
    const int lX = lShortLived->Add(0, "x", ePqxInt);
    lShortLived->KeepNameIndex();
    Page lOrphan(lShortLived.get());
    lOrphan.BuildNameIndex();
    EXPECT_EQ(lOrphan.Find(0, "x", nullptr, true), lX);
    // The borrowed index goes away with the template in the middle of the bracket. The instance
    // must let go of it and answer from the names it has just taken over.
    lShortLived.reset();
    EXPECT_FALSE(lOrphan.HasNameIndex());
    EXPECT_EQ(lOrphan.Find(0, "x", nullptr, true), lX) << "the self-contained instance keeps its names";
    lOrphan.SetNameIndexUseCount(0);
    lOrphan.ClearNameIndex();
}

// Equal hashes put two names in the same place of the index, so a lookup has to compare the names
// themselves. All six share one parent, which therefore cannot tell them apart either.
TEST_F(KPqxPropertyPage, NameIndexTellsNamesOfTheSameHashApart)
{
    // Pairs of names that the index's hash gives the same value.
    Page lPage;
    const char *lNames[] = {"costarring", "liquid", "declinate", "macallums", "altarage", "zinke"};
    std::vector<int> lIds;
    for (const char *lName : lNames)
        lIds.push_back(lPage.Add(0, lName, ePqxInt));
    lPage.BuildNameIndex();
    for (size_t i = 0; i < lIds.size(); ++i)
        EXPECT_EQ(lPage.Find(0, lNames[i], nullptr, true), lIds[i]) << lNames[i];
    // Erases the first name of the first pair; its partner "liquid" has the same hash and must
    // stay reachable afterwards.
    KPqxPropertyEntry *lErased = lPage.GetEntry(lIds[0]);
    ASSERT_TRUE(lPage.EraseEntry(lIds[0]));
    ReleasePropertyEntry(lErased);
    EXPECT_EQ(lPage.Find(0, "costarring", nullptr, true), -1);
    EXPECT_EQ(lPage.Find(0, "liquid", nullptr, true), lIds[1]) << "erasing one of a pair keeps the other";
    lPage.ClearNameIndex();
}

} // namespace pqx_property_page_test
