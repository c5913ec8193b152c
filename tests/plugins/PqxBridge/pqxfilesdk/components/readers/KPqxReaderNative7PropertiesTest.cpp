// The version-7 property block: type resolution, flags, every value layout, hierarchical
// names, user-defined limits and enumerations, object flags and progress steps.
#include "PropertyBlockFixture.h"

#include "core/objects/KPqxObjectPropertyChanged.h"
#include "core/values/KPqxConvertValue.h"
#include "system/KPqxChangeSignal.h"
#include "system/KPqxProgress.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {
namespace {

using PqxPropertyBlock7 = PropertyBlockFixture;

/// A "P" record: name, type name, data-type name, flags, then the values.
void P(KPqxFile &pFile, const char *pName, const char *pType, const char *pDataType, const char *pFlags,
       const FileBody &pValues = {})
{
    // The four texts come first and in this order, and the values follow them in the same field. A
    // test can therefore write more or fewer values than the type takes and see what the reader
    // does with the rest.
    WriteRecordField(pFile, "P", {pName, pType, pDataType, pFlags}, pValues);
}

// Value of the "Next" record that many tests place after the record under test. If the reader
// stops too early or too late in the record before, the 5 is not found under that name.
const auto cInt5 = [](KPqxFile &f) { f.FieldWriteInt(5); };

// Each row writes one record to resolve and a plain int record behind it, on a fresh node. The
// property count tells a skipped record from one that was created with the wrong type.
TEST_F(PqxPropertyBlock7, TypeResolutionCreatesTheDataTypeOrSkipsTheRecord)
{
    struct Row
    {
        const char *mType;
        const char *mDataType;
        // Points at the SDK's own type object, so that a row can also say that no property is
        // expected.
        KPqxDataType *mExpected; // null: nothing created
    };
    // The data-type name decides when it is known. In the row "double" with "NoSuchType" it is
    // not, so the type name is used and gives DTNumber. When neither name leads to a type, the
    // record is dropped without making the read fail.
    const Row cRows[] = {
        {"double", "Number", &DTNumber},
        {"Lcl Translation", "", &DTLclTranslation},
        {"enum", "", &DTEnum},
        {"double", "NoSuchType", &DTNumber},
        {"NoSuchType", "", nullptr},
    };
    for (const bool lBinary : cEncodings)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mType) + "/" + lRow.mDataType + (lBinary ? " binary" : " text"));
            KPqxNode *lNode = KPqxNode::Create(mManager, "n");
            // A new node already counts the properties of its class, so the checks below work with
            // the difference and not with a fixed total.
            const int lBefore = lNode->GetPropertyCount();
            KPqxReaderNative7 &lReader = Open7(lBinary, [&](KPqxFile &f) {
                P(f, "Prop", lRow.mType, lRow.mDataType, "", [](KPqxFile &v) { v.FieldWriteInt(1); });
                P(f, "Next", "int", "", "", cInt5);
            });
            // The result is true for the unknown type as well: a record that cannot be typed is no
            // error of the block.
            EXPECT_TRUE(lReader.ReadObjectProperties(lNode));
            const KPqxProperty lProp = lNode->FindProperty("Prop");
            if (lRow.mExpected) {
                ASSERT_TRUE(lProp.IsValid());
                EXPECT_EQ(lProp.GetPropertyDataType(), *lRow.mExpected);
                // Two more are "Prop" and "Next". In the other branch only "Next" is added, which
                // also shows that the skipped record's value was passed over.
                EXPECT_EQ(lNode->GetPropertyCount(), lBefore + 2);
            } else {
                EXPECT_FALSE(lProp.IsValid());
                EXPECT_EQ(lNode->GetPropertyCount(), lBefore + 1);
            }
            EXPECT_EQ(lNode->FindProperty("Next").Get<int>(ePqxInt), 5);
        }
}

// Writes 21 types in two rounds, 42 records in one block. Round A meets each pair of names for the
// first time, and round B repeats the pairs under new property names, so that a kept type is used
// on a property that does not exist yet.
TEST_F(PqxPropertyBlock7, ManyPairsOfTypeNamesResolveEachByBothNames)
{
    // One reader keeps the types it resolved per pair of names, in slots chosen by the names
    // and in a table behind them: every pair, the first time and again, gives the type of both
    // of its names. The data-type name is one the manager lacks, so the type name decides.
    const char *const cTypes[] = {"Byte",     "UByte",    "Short",     "UShort",  "UInteger", "LongLong",
                                  "ULongLong", "HalfFloat", "bool",     "int",     "float",    "double",
                                  "Vector2D", "Vector3D", "Vector4D", "matrix4x4", "enum",  "KString",
                                  "KTime",    "Distance", "DateTime"};
    // The checks below accept a record without a property when the manager does not know its type
    // name. This count keeps the test from passing on nothing: at least 17 of the 21 names must be
    // known.
    int lValid = 0;
    for (const char *lType : cTypes)
        lValid += KPqxDataType::FindByFileTypeName(lType).Valid();
    ASSERT_GT(lValid, 16);
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        Open7(lBinary, [&](KPqxFile &f) {
            // The round's letter goes in front of the type name, as in "AByte" and "BByte".
            // Without it the second round would find the properties of the first and would not
            // show which type was resolved.
            for (const char *lRound : {"A", "B"})
                for (const char *lType : cTypes)
                    P(f, (std::string(lRound) + lType).c_str(), lType, "Unlisted", "", cInt5);
        }).ReadObjectProperties(lNode);
        for (const char *lRound : {"A", "B"})
            for (const char *lType : cTypes) {
                SCOPED_TRACE(std::string(lRound) + lType);
                // The expected type comes from the type name alone, since "Unlisted" is no type of
                // the manager. A kept entry that was matched on the data-type name only would give
                // one and the same type for all records.
                const KPqxDataType lExpected = KPqxDataType::FindByFileTypeName(lType);
                const KPqxProperty lProp = lNode->FindProperty((std::string(lRound) + lType).c_str());
                ASSERT_EQ(lProp.IsValid(), lExpected.Valid());
                if (lExpected.Valid()) {
                    EXPECT_EQ(lProp.GetPropertyDataType(), lExpected);
                }
            }
    }
}

TEST_F(PqxPropertyBlock7, ADataTypeMadeBetweenBlocksIsFoundByTheNextBlock)
{
    // The reader keeps what it resolved; a data type made for the name afterwards wins over the
    // type name's in the blocks that follow, as the manager's look-up has it.
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        // The manager serves both passes of the loop, and a type made in the first pass is still
        // there in the second. With one name for both, "First" would resolve to the made type at
        // once and the check for DTNumber would fail.
        const std::string lName = std::string("MadeBetweenBlocks") + (lBinary ? "B" : "T");
        // The inner lambda copies the name and the pointer, because it is called only after
        // lRecord has returned.
        const auto lRecord = [&](const char *pName) {
            return [=](KPqxFile &f) { P(f, pName, "double", lName.c_str(), "", cInt5); };
        };
        // The first body fills the block that Open7 opens, and the second one writes a further
        // block behind it. Each call of ReadObjectProperties then takes the next block, which
        // leaves room to change the manager between the two calls.
        KPqxReaderNative7 &lReader = Open7(lBinary, lRecord("First"), [&](KPqxFile &f) {
            WriteRecordBlock(f, "Properties70", lRecord("Second"));
        });
        KPqxNode *lFirst = KPqxNode::Create(mManager, "first");
        KPqxNode *lSecond = KPqxNode::Create(mManager, "second");
        EXPECT_TRUE(lReader.ReadObjectProperties(lFirst));
        EXPECT_EQ(lFirst->FindProperty("First").GetPropertyDataType(), DTNumber);
        // This must stand between the two reads. Made earlier, the type would already apply to
        // "First"; made later, "Second" would be resolved without it.
        const KPqxDataType lMade = mManager->CreateDataType(lName.c_str(), ePqxInt);
        ASSERT_TRUE(lMade.Valid());
        EXPECT_TRUE(lReader.ReadObjectProperties(lSecond));
        // Both records carry the same pair of names, so a type kept from the first block without
        // asking the manager again would give DTNumber here.
        EXPECT_EQ(lSecond->FindProperty("Second").GetPropertyDataType(), lMade);
        EXPECT_EQ(lSecond->FindProperty("Second").Get<int>(ePqxInt), 5);
    }
}

TEST_F(PqxPropertyBlock7, ARecordRepeatingTheOneAtItsPlaceInTheBlockBeforeReadsAsAnyOther)
{
    // One reader over two blocks of a record and a second record after it: the second block's
    // first record repeats the first block's in its bytes or differs in one part (texts of the
    // same bytes split otherwise too), and a data type made between the blocks for a repeated
    // record's data-type name wins as the manager's look-up has it. The second block reads as
    // a fresh reader reads it.
    struct Record
    {
        const char *mName, *mType, *mDataType, *mFlags;
    };
    struct Row
    {
        const char *mCase;
        Record mFirst, mSecond;
        const char *mMadeType;
    };
    // In "split otherwise" both records begin with the letters "Ndouble", once as "Nd" and "ouble"
    // and once as "N" and "double". A comparison of the joined texts alone would take them for the
    // same record, so the place where each text ends has to count too.
    const Row cRows[] = {
        {"same bytes", {"Same", "double", "Number", "A"}, {"Same", "double", "Number", "A"}, nullptr},
        {"another letter", {"Flagged", "double", "Number", "A"}, {"Flagged", "double", "Number", "H"}, nullptr},
        {"another name", {"Mode0", "int", "Integer", ""}, {"Mode1", "int", "Integer", ""}, nullptr},
        {"split otherwise", {"Nd", "ouble", "Number", ""}, {"N", "double", "Number", ""}, nullptr},
        {"another data-type name", {"Kind", "double", "Number", "U"}, {"Kind", "double", "", "U"}, nullptr},
        {"a type made between", {"Made", "double", "RepeatMade", ""}, {"Made", "double", "RepeatMade", ""}, "RepeatMade"},
    };
    // The value differs between the blocks, 1.5 in the first and 2.5 in the second, so that a
    // value carried over from the first block shows. "After" holds the value plus one, thus 3.5 in
    // the second block, and shows that reading goes on at the right place behind the repeated
    // record.
    const auto lWrite = [](const Record &pRecord, double pValue) {
        return [=](KPqxFile &f) {
            P(f, pRecord.mName, pRecord.mType, pRecord.mDataType, pRecord.mFlags,
              [=](KPqxFile &v) { v.FieldWriteDouble(pValue); });
            P(f, "After", "double", "Number", "A", [=](KPqxFile &v) { v.FieldWriteDouble(pValue + 1); });
        };
    };
    for (const bool lBinary : cEncodings) {
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + (lBinary ? ", binary" : ", text"));
            // Holds the characters that both records point to from here on, so it has to live
            // until the last read of the row. The letter at the end keeps the type of the binary
            // pass from being known in the text pass.
            const std::string lMade = lRow.mMadeType ? lRow.mMadeType + std::string(lBinary ? "B" : "T") : "";
            Record lFirst = lRow.mFirst, lSecond = lRow.mSecond;
            if (lRow.mMadeType)
                lFirst.mDataType = lSecond.mDataType = lMade.c_str();
            KPqxReaderNative7 &lReader = Open7(lBinary, lWrite(lFirst, 1.5), [&](KPqxFile &f) {
                WriteRecordBlock(f, "Properties70", lWrite(lSecond, 2.5));
            });
            KPqxNode *lOne = KPqxNode::Create(mManager, "one");
            KPqxNode *lTwo = KPqxNode::Create(mManager, "two");
            ASSERT_TRUE(lReader.ReadObjectProperties(lOne));
            KPqxDataType lMadeType;
            if (lRow.mMadeType) {
                // Made after the first block was read and before the second, so that the repeated
                // record must resolve to another type although its bytes did not change.
                lMadeType = mManager->CreateDataType(lMade.c_str(), ePqxInt);
                ASSERT_TRUE(lMadeType.Valid());
            }
            ASSERT_TRUE(lReader.ReadObjectProperties(lTwo));
            KPqxNode *lFresh = KPqxNode::Create(mManager, "fresh");
            // The yardstick: the second block's records alone, read by a reader that has seen no
            // block before. It runs after the type was made, so both sides ask the same manager
            // state.
            ASSERT_TRUE(Open7(lBinary, lWrite(lSecond, 2.5)).ReadObjectProperties(lFresh));
            for (const char *lName : {lSecond.mName, "After"}) {
                SCOPED_TRACE(lName);
                const KPqxProperty lRead = lTwo->FindProperty(lName), lExpected = lFresh->FindProperty(lName);
                ASSERT_EQ(lRead.IsValid(), lExpected.IsValid());
                // The equality above would also hold if both readers had created nothing, so the
                // property itself is required as well.
                ASSERT_TRUE(lRead.IsValid());
                EXPECT_EQ(lRead.GetPropertyDataType(), lExpected.GetPropertyDataType());
                for (const uint32_t lBit : {KPqxProperty::eAnimatable, KPqxProperty::eUser, KPqxProperty::eAnimated,
                                            KPqxProperty::eHidden})
                    EXPECT_EQ(lRead.GetFlag(lBit), lExpected.GetFlag(lBit)) << lBit;
                EXPECT_EQ(lRead.Get<double>(ePqxDouble), lExpected.Get<double>(ePqxDouble));
            }
            if (lRow.mMadeType) {
                // Checked against the made type itself, because the comparison with the fresh
                // reader would not notice if both had missed it.
                EXPECT_EQ(lTwo->FindProperty("Made").GetPropertyDataType(), lMadeType);
            }
            // Applies to the rows "another name" and "split otherwise". A property called "Mode0"
            // or "Nd" on the second node would mean that the record of the first block was used in
            // place of the one just read.
            if (std::string(lFirst.mName) != lSecond.mName) {
                EXPECT_FALSE(lTwo->FindProperty(lFirst.mName).IsValid());
            }
        }
    }
}

// Only the last of the 16 characters tells these names apart, so a match on length and beginning
// is not enough to know a record again.
TEST_F(PqxPropertyBlock7, RecordsOfOneBeginningInTurnReadTheirOwnTexts)
{
    // Names of the same length and first bytes in turning orders over the blocks of one reader,
    // each with its own letters and data type: every node gets each name's flags, type and the
    // block's value.
    struct Record
    {
        const char *mName, *mDataType, *mFlags;
        uint32_t mBit;
    };
    // Each record has a flag of its own, and the middle one also has another data type. A mix-up
    // between two of the names therefore shows in the flags even where type and value look
    // plausible.
    const Record cRecords[] = {{"SharedBeginningA", "Number", "A", KPqxProperty::eAnimatable},
                               {"SharedBeginningB", "Integer", "H", KPqxProperty::eHidden},
                               {"SharedBeginningC", "Number", "+", KPqxProperty::eAnimated}};
    // The orders move the records to other places from block to block, and the last order is the
    // first one again. A record expected at its old place is thus sometimes right and sometimes
    // wrong.
    const int cOrders[][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {0, 1, 2}};
    const auto lWrite = [&](int pBlock) {
        // The block number is copied because the returned lambda outlives the call that made it.
        // The tables belong to the test and can be taken by reference.
        return [&, pBlock](KPqxFile &f) {
            for (const int r : cOrders[pBlock])
                P(f, cRecords[r].mName, "double", cRecords[r].mDataType, cRecords[r].mFlags, [=](KPqxFile &v) {
                    // Record 1 is the Integer one, so its value is written as an int to match. The
                    // value names its origin: 31 is record 1 of block 3.
                    if (r == 1)
                        v.FieldWriteInt(10 * pBlock + r);
                    else
                        v.FieldWriteDouble(10 * pBlock + r);
                });
        };
    };
    // Block 0 is the one Open7 opens, and blocks 1 to 4 follow it in the file. The reads below
    // must go through them in the same order.
    KPqxReaderNative7 &lReader = Open7(true, lWrite(0), [&](KPqxFile &f) {
        for (int b = 1; b < 5; ++b)
            WriteRecordBlock(f, "Properties70", lWrite(b));
    });
    for (int b = 0; b < 5; ++b) {
        SCOPED_TRACE(b);
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        ASSERT_TRUE(lReader.ReadObjectProperties(lNode));
        for (int r = 0; r < 3; ++r) {
            const KPqxProperty lProperty = lNode->FindProperty(cRecords[r].mName);
            ASSERT_TRUE(lProperty.IsValid()) << r;
            EXPECT_EQ(lProperty.GetPropertyDataType(), std::string(cRecords[r].mDataType) == "Number" ? DTNumber : DTInteger);
            // Asking for a double works for the Integer record too, as the property converts its
            // value.
            EXPECT_EQ(lProperty.Get<double>(ePqxDouble), 10 * b + r);
            // Goes through the bits of all three records, so the property must have its own flag
            // and must not have the flag of either neighbour.
            for (const Record &lOther : cRecords)
                EXPECT_EQ(lProperty.GetFlag(lOther.mBit), lOther.mBit == cRecords[r].mBit) << r << " " << lOther.mBit;
        }
    }
}

// Reads the same letters into a property that exists with all four flags set and into one that the
// record creates. The first shows that a missing letter clears its bit, the second that a letter
// sets it.
TEST_F(PqxPropertyBlock7, FlagLettersSetAndClearExactlyTheirBits)
{
    // This order is also the order of the columns in mExpected: the letters A, U, + and H. For
    // "+A" the first and third columns are true, whatever the order of the letters in the text.
    const uint32_t cBits[] = {KPqxProperty::eAnimatable, KPqxProperty::eUser, KPqxProperty::eAnimated,
                              KPqxProperty::eHidden};
    struct Row
    {
        const char *mFlags;
        bool mExpected[4];
    };
    const Row cRows[] = {{"", {false, false, false, false}}, {"HU+A", {true, true, true, true}},
                         {"+A", {true, false, true, false}}, {"H", {false, false, false, true}}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mFlags);
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        // A class-defined property with every flag of the letters set beforehand.
        KPqxProperty lDefined = lNode->FindProperty("Lcl Translation");
        ASSERT_TRUE(lDefined.IsValid());
        // Without this a reader that only ever sets bits would pass, because the flags that a row
        // expects to be false might have been false from the start.
        for (const uint32_t lBit : cBits)
            lDefined.ModifyFlag(lBit, true);
        KPqxReaderNative7 &lReader = Open7(true, [&](KPqxFile &f) {
            P(f, "Lcl Translation", "Lcl Translation", "", lRow.mFlags,
              [](KPqxFile &v) { v.FieldWriteDouble(1), v.FieldWriteDouble(2), v.FieldWriteDouble(3); });
            P(f, "Made", "double", "Number", lRow.mFlags, [](KPqxFile &v) { v.FieldWriteDouble(1); });
        });
        lReader.ReadObjectProperties(lNode);
        const KPqxProperty lMade = lNode->FindProperty("Made");
        for (int i = 0; i < 4; ++i) {
            // The handle was taken before the read and still shows the new flags, so the record
            // changed the class-defined property itself and did not put another one beside it.
            EXPECT_EQ(lDefined.GetFlag(cBits[i]), lRow.mExpected[i]) << "defined bit " << cBits[i];
            EXPECT_EQ(lMade.GetFlag(cBits[i]), lRow.mExpected[i]) << "made bit " << cBits[i];
        }
    }
}

// Each type is written with its own kind of field and read back through the matching value type.
// The int record behind it shows that the layout used up its record properly, whether it has one
// value or sixteen.
TEST_F(PqxPropertyBlock7, EveryValueLayoutReadsAndStoresItsValue)
{
    struct Row
    {
        const char *mType;
        FileBody mValues;
        std::function<void(const KPqxProperty &)> mCheck;
    };
    pqxDouble44 lMatrix;
    // Gives every element a value of its own, so that swapped rows and columns are noticed:
    // element [2][1] comes from i = 9 and is 9.5, while [1][2] is 6.5.
    for (int i = 0; i < 16; ++i)
        lMatrix[i / 4][i % 4] = i + 0.5;
    // Many values lie where a narrower or signed type would lose them. 250 does not fit a signed
    // byte, 60000 no signed short and 4000000000 no signed int, and 2^63 + 1 cannot pass through a
    // double unchanged. HalfFloat is stored as a float field and narrowed on reading; "object" is
    // checked for its type only.
    const Row cRows[] = {
        {"Byte", [](KPqxFile &f) { f.FieldWriteByte(-3); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<int8_t>(ePqxChar), -3); }},
        {"UByte", [](KPqxFile &f) { f.FieldWriteUnsignedByte(250); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<uint8_t>(ePqxUChar), 250); }},
        {"Short", [](KPqxFile &f) { f.FieldWriteShort(-300); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<int16_t>(ePqxShort), -300); }},
        {"UShort", [](KPqxFile &f) { f.FieldWriteUnsignedShort(60000); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<uint16_t>(ePqxUShort), 60000); }},
        {"UInteger", [](KPqxFile &f) { f.FieldWriteUnsignedInt(4000000000u); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<uint32_t>(ePqxUInt), 4000000000u); }},
        {"LongLong", [](KPqxFile &f) { f.FieldWriteLong(-(int64_t(1) << 40)); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<int64_t>(ePqxLongLong), -(int64_t(1) << 40)); }},
        {"ULongLong", [](KPqxFile &f) { f.FieldWriteUnsignedLong((uint64_t(1) << 63) + 1); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<uint64_t>(ePqxULongLong), (uint64_t(1) << 63) + 1); }},
        {"HalfFloat", [](KPqxFile &f) { f.FieldWriteFloat(0.5f); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<pqxHalfFloat>(ePqxHalfFloat), KPqxFloatToHalf(0.5f)); }},
        {"bool", [](KPqxFile &f) { f.FieldWriteBool(true); },
         [](const KPqxProperty &p) { EXPECT_TRUE(p.Get<bool>(ePqxBool)); }},
        {"int", [](KPqxFile &f) { f.FieldWriteInt(-77); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<int>(ePqxInt), -77); }},
        {"float", [](KPqxFile &f) { f.FieldWriteFloat(1.25f); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<float>(ePqxFloat), 1.25f); }},
        {"double", [](KPqxFile &f) { f.FieldWriteDouble(2.75); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<double>(ePqxDouble), 2.75); }},
        {"Vector2D", [](KPqxFile &f) { f.FieldWriteDouble(1), f.FieldWriteDouble(2); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<pqxDouble2>(ePqxDouble2), (pqxDouble2{{1, 2}})); }},
        {"Vector3D", [](KPqxFile &f) { f.FieldWriteDouble(1), f.FieldWriteDouble(2), f.FieldWriteDouble(3); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{1, 2, 3}})); }},
        {"Vector4D",
         [](KPqxFile &f) { f.FieldWriteDouble(1), f.FieldWriteDouble(2), f.FieldWriteDouble(3), f.FieldWriteDouble(4); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<pqxDouble4>(ePqxDouble4), (pqxDouble4{{1, 2, 3, 4}})); }},
        {"matrix4x4",
         [&](KPqxFile &f) {
             // Writes the sixteen doubles row by row, which is the order the reader has to fill
             // the matrix in.
             for (int i = 0; i < 16; ++i)
                 f.FieldWriteDouble(lMatrix[i / 4][i % 4]);
         },
         [&](const KPqxProperty &p) { EXPECT_EQ(p.Get<pqxDouble44>(ePqxDouble44), lMatrix); }},
        {"enum", [](KPqxFile &f) { f.FieldWriteInt(2); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<int>(ePqxEnum), 2); }},
        {"KString", [](KPqxFile &f) { f.FieldWriteString("a::b"); },
         [](const KPqxProperty &p) { EXPECT_STREQ(p.Get<KString>(ePqxString).BufferConst(), "a::b"); }},
        {"KTime", [](KPqxFile &f) { f.FieldWriteLong(46186158000); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<KTime>(ePqxTime), KTime(46186158000)); }},
        {"object", [](KPqxFile &f) { f.FieldWriteInt(9); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.GetPropertyDataType().GetType(), ePqxReference); }},
        {"Distance", [](KPqxFile &f) { f.FieldWriteFloat(1.5f), f.FieldWriteString("cm"); },
         [](const KPqxProperty &p) { EXPECT_EQ(p.Get<KPqxDistance>(ePqxDistance), KPqxDistance(1.5f, "cm")); }},
        {"DateTime", [](KPqxFile &f) { f.FieldWriteString("31/12/2020 23:59:59.999"); },
         [](const KPqxProperty &p) {
             // The text has the day first, and the number behind the last dot is milliseconds.
             EXPECT_EQ(p.Get<KPqxDateTime>(ePqxDateTime), KPqxDateTime(31, 12, 2020, 23, 59, 59, 999));
         }},
    };
    for (const bool lBinary : cEncodings)
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mType) + (lBinary ? " binary" : " text"));
            KPqxNode *lNode = KPqxNode::Create(mManager, "n");
            Open7(lBinary, [&](KPqxFile &f) {
                P(f, "Value", lRow.mType, "", "", lRow.mValues);
                P(f, "Next", "int", "", "", cInt5);
            }).ReadObjectProperties(lNode);
            const KPqxProperty lProp = lNode->FindProperty("Value");
            ASSERT_TRUE(lProp.IsValid());
            lRow.mCheck(lProp);
            EXPECT_EQ(lNode->FindProperty("Next").Get<int>(ePqxInt), 5);
        }
}

// The properties exist before the block is read, so the type named in a record can disagree with
// the type the property has. The property's type decides how the values are read, and it stays as
// it was.
TEST_F(PqxPropertyBlock7, ValuesFollowTheTypeOfTheExistingProperty)
{
    // A value unlike any date in the block, so that a date that was kept can be told from one that
    // was read or reset.
    const KPqxDateTime cBefore(1, 2, 2003, 4, 5, 6, 7);
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        KPqxProperty lCount = KPqxProperty::CreateOnObject(lNode, DTInteger, "Count");
        KPqxProperty lBadDate = KPqxProperty::CreateOnObject(lNode, DTDateTime, "BadDate");
        KPqxProperty lNoDate = KPqxProperty::CreateOnObject(lNode, DTDateTime, "NoDate");
        lBadDate.Set(&cBefore, ePqxDateTime);
        lNoDate.Set(&cBefore, ePqxDateTime);
        Open7(lBinary, [&](KPqxFile &f) {
            // Written as the writers write an Integer; read as a double it would be 0 in binary.
            P(f, "Count", "double", "", "", [](KPqxFile &v) { v.FieldWriteInt(6), v.FieldWriteInt(8); });
            // Day 32 does not exist. The text is not turned into a date, and the property keeps
            // the value it had.
            P(f, "BadDate", "DateTime", "", "", [](KPqxFile &v) { v.FieldWriteString("32/01/2020 00:00:00.000"); });
            P(f, "NoDate", "DateTime", "", "", [](KPqxFile &v) { v.FieldWriteString(""); });
            // The types without a value read none of the stray values that follow.
            P(f, "Ev", "event", "", "", [](KPqxFile &v) { v.FieldWriteInt(1), v.FieldWriteDouble(2); });
            P(f, "Act", "Action", "", "", [](KPqxFile &v) { v.FieldWriteInt(1); });
            P(f, "Comp", "Compound", "", "", [](KPqxFile &v) { v.FieldWriteString("x"); });
            P(f, "Next", "int", "", "", cInt5);
        }).ReadObjectProperties(lNode);
        // The first of the two ints is the value. The 8 behind it is left over and must not
        // disturb the next record.
        EXPECT_EQ(lCount.Get<int>(ePqxInt), 6);
        EXPECT_EQ(lCount.GetPropertyDataType(), DTInteger);
        EXPECT_EQ(lBadDate.Get<KPqxDateTime>(ePqxDateTime), cBefore);
        EXPECT_EQ(lNoDate.Get<KPqxDateTime>(ePqxDateTime), cBefore);
        // The record carried a 1, which would read as true if the value of an Action were taken
        // over.
        EXPECT_FALSE(lNode->FindProperty("Act").Get<bool>(ePqxBool));
        EXPECT_TRUE(lNode->FindProperty("Ev").IsValid());
        EXPECT_TRUE(lNode->FindProperty("Comp").IsValid());
        EXPECT_EQ(lNode->FindProperty("Next").Get<int>(ePqxInt), 5);
    }
}

TEST_F(PqxPropertyBlock7, RecordsFindWhatEarlierRecordsBlocksAndTheClassHold)
{
    // One reader over three blocks: a name repeated in a block, a node that a block gave a
    // property of its own, and a property its class gains between blocks are each found, never
    // created twice.
    const auto lNumber = [](double pValue) { return [pValue](KPqxFile &v) { v.FieldWriteDouble(pValue); }; };
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lFirst = KPqxNode::Create(mManager, "a");
        KPqxNode *lSecond = KPqxNode::Create(mManager, "b");
        // Taken anew in each pass, because the class keeps the property that the pass before gave
        // it. The count of a new node is therefore one higher the second time.
        const int lBefore = lFirst->GetPropertyCount();
        // The class property made below outlives the pass, so each pass needs a name that the
        // class does not have yet.
        const std::string lAdded = std::string("Added") + (lBinary ? "B" : "T");
        const auto lLater = [&](KPqxFile &f) {
            P(f, "New", "double", "Number", "", lNumber(3));
            P(f, lAdded.c_str(), "double", "Number", "", lNumber(4));
            P(f, "Visibility", "Visibility", "", "", lNumber(0.5));
        };
        KPqxReaderNative7 &lReader = Open7(
            lBinary,
            [&](KPqxFile &f) {
                P(f, "New", "double", "Number", "", lNumber(1));
                P(f, "New", "double", "Number", "", lNumber(2));
                P(f, "Visibility", "Visibility", "", "", lNumber(0.25));
            },
            [&](KPqxFile &f) {
                // Two equal blocks, one for each node of the loop below. The first node already
                // has its own "New", the second one meets the records fresh.
                WriteRecordBlock(f, "Properties70", lLater);
                WriteRecordBlock(f, "Properties70", lLater);
            });
        EXPECT_TRUE(lReader.ReadObjectProperties(lFirst));
        // Three records add one property: the second "New" finds the first and overwrites 1 with
        // 2, and "Visibility" belongs to the class.
        EXPECT_EQ(lFirst->GetPropertyCount(), lBefore + 1);
        EXPECT_EQ(lFirst->FindProperty("New").Get<double>(ePqxDouble), 2.0);
        EXPECT_EQ(lFirst->FindProperty("Visibility").Get<double>(ePqxDouble), 0.25);

        // Created on the class's root property, so both nodes get it without having one of their
        // own. Doing this after the first block means that the reader cannot rely on what it
        // learned about the class there.
        ASSERT_TRUE(KPqxProperty::Create(lFirst->GetClassRootProperty(), DTNumber, lAdded.c_str()).IsValid());
        for (KPqxNode *lNode : {lFirst, lSecond}) {
            SCOPED_TRACE(lNode->GetName());
            EXPECT_TRUE(lReader.ReadObjectProperties(lNode));
            // The two are "New" and the property that the class gained. A reader that missed the
            // latter would create it again on the node and raise the count to three.
            EXPECT_EQ(lNode->GetPropertyCount(), lBefore + 2);
            EXPECT_EQ(lNode->FindProperty("New").Get<double>(ePqxDouble), 3.0);
            EXPECT_EQ(lNode->FindProperty(lAdded.c_str()).Get<double>(ePqxDouble), 4.0);
            EXPECT_EQ(lNode->FindProperty("Visibility").Get<double>(ePqxDouble), 0.5);
        }
    }
}

TEST_F(PqxPropertyBlock7, BlocksInTheOrderOfEarlierObjectsReadAsAnyOther)
{
    // One reader over blocks on fresh nodes whose records repeat, leave and come back to the
    // order of the blocks before: each node gets each new name once, with the last value.
    struct Record
    {
        const char *mName;
        double mValue;
    };
    using Block = std::vector<Record>;
    // The blocks mix class properties with new ones. lOther leaves the order of lFirst at its
    // second record, lTwice repeats a name directly, and lLonger goes on after the point where
    // lFirst ends.
    const Block lFirst = {{"New1", 1}, {"Visibility", 0.5}, {"New2", 2}, {"Lcl Translation", 3}};
    const Block lOther = {{"New1", 3}, {"New3", 4}, {"New2", 5}};
    const Block lTwice = {{"New1", 6}, {"New1", 7}, {"Visibility", 0.25}, {"New4", 8}};
    const Block lLonger = {{"New1", 1}, {"Visibility", 0.5}, {"New2", 2}, {"Lcl Translation", 3}, {"New5", 9}};
    // The sequence covers an order that repeats at once, one that is left and taken up again, and
    // a shorter block after a longer one.
    const std::vector<Block> lBlocks = {lFirst, lFirst, lOther, lFirst, lTwice, lTwice, lFirst, lLonger, lFirst};
    const auto lWrite = [](KPqxFile &f, const Block &pBlock) {
        for (const Record &lRecord : pBlock) {
            const bool lVector = std::string(lRecord.mName) == "Lcl Translation";
            P(f, lRecord.mName, lVector ? "Lcl Translation" : "double", lVector ? "" : "Number", "",
              [&](KPqxFile &v) {
                  // A vector gets the record's value and the next two numbers, so "Lcl
                  // Translation" with 3 is written as 3, 4, 5.
                  for (int i = 0; i < (lVector ? 3 : 1); ++i)
                      v.FieldWriteDouble(lRecord.mValue + i);
              });
        }
    };
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxReaderNative7 &lReader = Open7(
            lBinary, [&](KPqxFile &f) { lWrite(f, lBlocks[0]); },
            [&](KPqxFile &f) {
                for (size_t i = 1; i < lBlocks.size(); ++i)
                    WriteRecordBlock(f, "Properties70", [&](KPqxFile &b) { lWrite(b, lBlocks[i]); });
            });
        for (size_t i = 0; i < lBlocks.size(); ++i) {
            SCOPED_TRACE(i);
            KPqxNode *lNode = KPqxNode::Create(mManager, "n");
            const int lBefore = lNode->GetPropertyCount();
            ASSERT_TRUE(lReader.ReadObjectProperties(lNode));
            std::map<std::string, double> lLast;
            // A later record overwrites an earlier one of the same name, as the reader should do.
            // For lTwice the map ends with "New1" at 7.
            for (const Record &lRecord : lBlocks[i])
                lLast[lRecord.mName] = lRecord.mValue;
            int lNew = 0;
            for (const auto &[lName, lValue] : lLast) {
                // These two come with the class, so they get a value but do not add to the count.
                // lTwice has four records and yet raises the count by two, for "New1" and "New4".
                const bool lClass = lName == "Visibility" || lName == "Lcl Translation";
                lNew += lClass ? 0 : 1;
                const KPqxProperty lProperty = lNode->FindProperty(lName.c_str());
                ASSERT_TRUE(lProperty.IsValid()) << lName;
                if (lName == "Lcl Translation")
                    EXPECT_EQ(lProperty.Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{lValue, lValue + 1, lValue + 2}}));
                else
                    EXPECT_EQ(lProperty.Get<double>(ePqxDouble), lValue) << lName;
            }
            EXPECT_EQ(lNode->GetPropertyCount(), lBefore + lNew);
        }
    }
}

// A name with bars is a path, and its last part is created under the property that the parts
// before it name.
TEST_F(PqxPropertyBlock7, HierarchicalNamesNeedTheirParent)
{
    KPqxNode *lNode = KPqxNode::Create(mManager, "n");
    const int lBefore = lNode->GetPropertyCount();
    Open7(false, [&](KPqxFile &f) {
        // The parent has to come before the child, because a record whose parent is not found
        // creates nothing.
        P(f, "C", "Compound", "", "");
        P(f, "C|x", "double", "", "", [](KPqxFile &v) { v.FieldWriteDouble(4.5); });
        // One path without its parent and four with an empty part somewhere. None of them may add
        // a property, not even "C|", whose parent exists.
        for (const char *lName : {"Missing|x", "|", "a||b", "|x", "C|"})
            P(f, lName, "double", "", "", [](KPqxFile &v) { v.FieldWriteDouble(1); });
    }).ReadObjectProperties(lNode);
    const KPqxProperty lCompound = lNode->FindProperty("C");
    const KPqxProperty lChild = lNode->FindPropertyHierarchical("C|x");
    ASSERT_TRUE(lChild.IsValid());
    EXPECT_EQ(lChild.GetParent(), lCompound);
    EXPECT_EQ(lChild.Get<double>(ePqxDouble), 4.5);
    // Just the compound and its child were added. The child counts towards the node's total
    // although it hangs below "C".
    EXPECT_EQ(lNode->GetPropertyCount(), lBefore + 2);
    EXPECT_FALSE(lNode->FindProperty("Missing|x").IsValid());
}

// With the letter U the values are followed by extra data: the minimum and maximum for the number
// types, and the list of items for an enumeration.
TEST_F(PqxPropertyBlock7, UserDefinedPropertiesReadTheirLimitsAndItems)
{
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        Open7(lBinary, [&](KPqxFile &f) {
            // The order is value, minimum, maximum.
            P(f, "Num", "Number", "", "U", [](KPqxFile &v) { v.FieldWriteDouble(5), v.FieldWriteDouble(0), v.FieldWriteDouble(10); });
            P(f, "Int", "int", "", "U", [](KPqxFile &v) { v.FieldWriteInt(5), v.FieldWriteInt(-1), v.FieldWriteInt(9); });
            P(f, "UB", "UByte", "", "U",
              [](KPqxFile &v) { v.FieldWriteUnsignedByte(1), v.FieldWriteUnsignedByte(2), v.FieldWriteUnsignedByte(200); });
            P(f, "ULL", "ULongLong", "", "U", [](KPqxFile &v) {
                v.FieldWriteUnsignedLong(3), v.FieldWriteUnsignedLong(0), v.FieldWriteUnsignedLong((uint64_t(1) << 63) + 1);
            });
            P(f, "En", "enum", "", "U", [](KPqxFile &v) { v.FieldWriteInt(1), v.FieldWriteString("a~~b"); });
            // A LongLong is the exception among the integers here: the two numbers behind its
            // value are not taken as limits.
            P(f, "LL", "LongLong", "", "U", [](KPqxFile &v) { v.FieldWriteLong(4), v.FieldWriteLong(-2), v.FieldWriteLong(2); });
            // "Short" is the property's name and its type is Number. The record ends after the
            // value, with no limits given.
            P(f, "Short", "Number", "", "U", [](KPqxFile &v) { v.FieldWriteDouble(3); });
            P(f, "Next", "int", "", "", cInt5);
        }).ReadObjectProperties(lNode);
        const auto lLimits = [&](const char *pName) {
            const KPqxProperty lProp = lNode->FindProperty(pName);
            return std::make_pair(lProp.GetMinLimit(), lProp.GetMaxLimit());
        };
        EXPECT_EQ(lLimits("Num"), std::make_pair(0.0, 10.0));
        EXPECT_EQ(lLimits("Int"), std::make_pair(-1.0, 9.0));
        EXPECT_EQ(lLimits("UB"), std::make_pair(2.0, 200.0));
        // Limits are kept as doubles, which have 53 bits for the number. The written maximum 2^63
        // + 1 is rounded to 2^63.
        EXPECT_EQ(lLimits("ULL"), std::make_pair(0.0, 9223372036854775808.0));
        EXPECT_EQ(lLimits("Short"), std::make_pair(0.0, 0.0));
        // Limits missing from the record read as 0 and are set all the same, so the property has a
        // maximum of 0 and not none.
        EXPECT_TRUE(lNode->FindProperty("Short").HasMaxLimit());
        const KPqxProperty lLong = lNode->FindProperty("LL");
        EXPECT_EQ(lLong.Get<int64_t>(ePqxLongLong), 4);
        EXPECT_FALSE(lLong.HasMinLimit());
        EXPECT_FALSE(lLong.HasMaxLimit());
        const KPqxProperty lEnum = lNode->FindProperty("En");
        // The text "a~~b" gives two items, so the empty piece between the separators is not
        // counted as one.
        ASSERT_EQ(lEnum.GetEnumCount(), 2);
        EXPECT_STREQ(lEnum.GetEnumValue(0).BufferConst(), "a");
        EXPECT_STREQ(lEnum.GetEnumValue(1).BufferConst(), "b");
        EXPECT_EQ(lEnum.Get<int>(ePqxEnum), 1);
        EXPECT_EQ(lNode->FindProperty("Next").Get<int>(ePqxInt), 5);
    }
}

TEST_F(PqxPropertyBlock7, EveryValueWrittenIsNoticedByTheNodeAndItsEvaluator)
{
    // Read into a node without listeners, a node with one, and a node of a scene evaluated
    // before: each counts one change a write, as often as the listener hears of one, moves the
    // change signal as much, and the evaluator answers with the values read.
    using Changed = pqxsdk_2012_0::KPqxObjectPropertyChanged;
    const FileBody lRecords = [](KPqxFile &f) {
        P(f, "Lcl Translation", "Lcl Translation", "", "A",
          [](KPqxFile &v) { v.FieldWriteDouble(7), v.FieldWriteDouble(2), v.FieldWriteDouble(3); });
        P(f, "Visibility", "Visibility", "", "", [](KPqxFile &v) { v.FieldWriteDouble(0.5); });
        P(f, "Weight", "Number", "", "U", [](KPqxFile &v) { v.FieldWriteDouble(4), v.FieldWriteDouble(0), v.FieldWriteDouble(9); });
        P(f, "Mode", "enum", "", "U", [](KPqxFile &v) { v.FieldWriteInt(1), v.FieldWriteString("a~b"); });
        P(f, "Lcl Scaling", "Lcl Scaling", "", "", [](KPqxFile &v) { v.FieldWriteDouble(2), v.FieldWriteDouble(2), v.FieldWriteDouble(2); });
    };
    // One scene serves both passes, and each pass adds a new node to it, so nothing evaluated for
    // the node before can be reused.
    KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
    for (const bool lBinary : cEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        KPqxNode *lPlain = KPqxNode::Create(mManager, "plain");
        KPqxNode *lHeard = KPqxNode::Create(mManager, "heard");
        KPqxNode *lEvaluated = KPqxNode::Create(mManager, "evaluated");
        lScene->GetRootNode()->AddChild(lEvaluated);
        // Makes the evaluator work out the node once before the read. Had it kept that result
        // without noticing the change, the check after the read would still find 0 where 7 is
        // expected.
        EXPECT_EQ(lEvaluated->EvaluateGlobalTransform().Get(3, 0), 0.0);
        int lHeardCount = 0;
        auto lCount = [&lHeardCount](const Changed &) { ++lHeardCount; };
        ASSERT_TRUE(lHeard->Emitter.Attach(KPqxNew<KPqxFunctionListener<Changed, decltype(lCount)>>(lCount)));
        std::vector<std::pair<uint32_t, uint64_t>> lRises;
        for (KPqxNode *lNode : {lPlain, lHeard, lEvaluated}) {
            // Opened before the counters are read, so that only what happens during the read lies
            // between the two samples.
            KPqxReaderNative7 &lReader = Open7(lBinary, lRecords);
            const uint32_t lCountBefore = lNode->GetChangeCount();
            // This counter belongs to no single node, so no other object may be changed between
            // here and the second sample.
            const uint64_t lSignalBefore = KPqxGetChangeSignal();
            EXPECT_TRUE(lReader.ReadObjectProperties(lNode));
            lRises.emplace_back(lNode->GetChangeCount() - lCountBefore, KPqxGetChangeSignal() - lSignalBefore);
        }
        // Five values, and the enumeration's index once more after its items.
        EXPECT_EQ(lRises[0], std::make_pair(uint32_t(6), uint64_t(6)));
        // Neither a listener nor an earlier evaluation may alter the number of changes that are
        // counted.
        EXPECT_EQ(lRises[1], lRises[0]);
        EXPECT_EQ(lRises[2], lRises[0]);
        EXPECT_EQ(lHeardCount, 6);
        const KPqxAffineMatrix lGlobal = lEvaluated->EvaluateGlobalTransform();
        // Row 3 holds the translation, and row 0 starts with the scale along X, so these are the 7
        // and the 2 from the records.
        EXPECT_EQ(lGlobal.Get(3, 0), 7.0);
        EXPECT_EQ(lGlobal.Get(0, 0), 2.0);
        EXPECT_EQ(lPlain->FindProperty("Lcl Translation").Get<pqxDouble3>(ePqxDouble3), (pqxDouble3{{7, 2, 3}}));
        EXPECT_EQ(lPlain->FindProperty("Mode").Get<int>(ePqxEnum), 1);
    }
}

// The upper twelve bits of the node's flags survive and the lower twenty come from the field.
// 0xFFF12345 with the value 0x54321 becomes 0xFFF54321.
TEST_F(PqxPropertyBlock7, ObjectFlagsReplaceTheLowTwentyBits)
{
    struct Row
    {
        uint32_t mBefore;
        // Says whether the field is written at all. Without it the flags stay as they are, which
        // is not the same as a field holding 0, which clears the low bits.
        bool mField;
        int mValue;
        uint32_t mAfter;
    };
    const Row cRows[] = {{0xFFF12345u, true, 0, 0xFFF00000u},
                         {0xFFF12345u, true, 0x54321, 0xFFF54321u},
                         {0x00112345u, true, 0, 0x00100000u},
                         {0xFFF12345u, false, 0, 0xFFF12345u}};
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mAfter);
        KPqxNode *lNode = KPqxNode::Create(mManager, "n");
        lNode->SetAllObjectFlags(lRow.mBefore);
        // The property block is left empty and the field stands behind it, so the flags are read
        // by the same call that reads the properties.
        Open7(true, [](KPqxFile &) {}, [&](KPqxFile &f) {
            if (lRow.mField)
                WriteRecordField(f, "ObjectFlags", {}, [&](KPqxFile &v) { v.FieldWriteInt(lRow.mValue); });
        }).ReadObjectProperties(lNode);
        EXPECT_EQ(lNode->GetAllObjectFlags(), lRow.mAfter);
    }
}

TEST_F(PqxPropertyBlock7, ProgressStepsFollowTheSwitch)
{
    for (const bool lSuppressed : {false, true}) {
        KPqxProgress lProgress;
        // With a total of four, the one step made for the object comes to 25 percent.
        lProgress.SetTotal(4.0f);
        KPqxReaderNative7 &lReader = Open7(true, [](KPqxFile &) {});
        lReader.SetProgress(&lProgress);
        // Has to be set before the read, since the step is made or left out while the object is
        // being read.
        lReader.GetData()->mSuppressProgressSteps = lSuppressed;
        lReader.ReadObjectProperties(mNode);
        KString lStatus;
        EXPECT_EQ(lProgress.GetProgress(&lStatus), lSuppressed ? 0.0f : 25.0f);
        EXPECT_STREQ(lStatus.BufferConst(), lSuppressed ? "" : "node");
    }
}

TEST_F(PqxPropertyBlock7, AMissingBlockReadsNothing)
{
    const int lBefore = mNode->GetPropertyCount();
    // Uses Open directly because Open7 would write a property block around its records. Here the
    // field has a value but no block behind it.
    KPqxReaderNative7 &lReader = Open<KPqxReaderNative7>(7100, true, [](KPqxFile &f) {
        WriteRecordField(f, "Properties70", {"no block"});
    });
    // A field without a block counts as nothing to read: the call succeeds and the node gains no
    // property.
    EXPECT_TRUE(lReader.ReadProperties(mNode));
    EXPECT_EQ(mNode->GetPropertyCount(), lBefore);
    EXPECT_EQ(lReader.GetLastErrorID(), -1);
}

} // namespace
} // namespace pqxsdk_2012_0::test
