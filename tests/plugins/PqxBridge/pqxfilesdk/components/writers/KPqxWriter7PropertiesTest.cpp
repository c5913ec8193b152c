// The version-7 writer's object headers, "P" lines, property blocks, property templates,
// object flags and the progress of the property writer, read back through the container.
#include "WriterFixture.h"

#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/memory/KPqxMemory.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KPqxProgress.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer7_properties {

namespace {

/// A property of the data type on the object, given the value.
template <typename T>
KPqxProperty PropertiesTestMake(KPqxObject *pObject, const KPqxDataType &pType, const char *pName, const T &pValue,
                                EPqxType pValueType)
{
    KPqxProperty lProperty = KPqxProperty::CreateOnObject(pObject, pType, pName);
    // Set receives a bare address, so the value type has to describe T, the C++ type passed in,
    // and not the property's data type: a half float is handed over as a double with ePqxDouble.
    lProperty.Set(&pValue, pValueType);
    return lProperty;
}

/// The values of a "P" line after its four texts.
std::vector<PqxFileValue> PropertiesTestValues(const PqxFileNode &pLine)
{
    // The offset is capped at the number of values. The empty node that WriteLine returns when no
    // line was written therefore gives an empty list and not an iterator past the end. The values
    // are copied, so a temporary line can be passed.
    return std::vector<PqxFileValue>(pLine.mValues.begin() + std::min<ptrdiff_t>(4, ptrdiff_t(pLine.mValues.size())),
                                     pLine.mValues.end());
}

/// A writer of a class of its own: node blocks take their fields one by one.
class PropertiesTestFieldByFieldWriter : public KPqxWriterPqx7
{
public:
    using KPqxWriterPqx7::KPqxWriterPqx7;
};

// Files written at different moments can be compared byte by byte only if they carry the same time
// stamp.
void PropertiesTestFixedClock(KPqxFileTimeStamp &outNow)
{
    outNow = {2027, 1, 3, 14, 5, 6, 789};
}

} // namespace

// WriteLine serves the tests of single properties and goes through a parsed tree. WriteNodeBlocks
// returns raw bytes, so that two ways of writing the same nodes can be compared exactly. The other
// tests call the writer's methods themselves inside WriteInto.
class PqxWriter7Properties : public WriterFixture
{
protected:
    /// The "P" line of one property, written in the encoding.
    PqxFileNode WriteLine(const KPqxProperty &pProperty, bool pBinary)
    {
        // Format 1 is the binary one and 0 the text one; it has to agree with the flag passed to
        // WriteInto.
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(pBinary ? 1 : 0);
        const PqxFileTree lTree = WriteInto(*lWriter, pBinary, [&] { lWriter->WriteProperty(pProperty); });
        const PqxFileNode *lLine = lTree.Find("P");
        // The line is copied because the tree it belongs to ends with this function. A node with
        // an empty name means that no line was written.
        return lLine ? *lLine : PqxFileNode();
    }

    /// The bytes of a binary memory file of the byte order holding "Objects" with the node
    /// blocks the writer writes for the nodes of the scene, written under a fixed clock; with
    /// `pTemplates`, nodes are written against their class's template as in a whole file.
    std::vector<unsigned char> WriteNodeBlocks(KPqxWriterPqx7 &pWriter, KPqxScene &pScene,
                                               const std::vector<KPqxNode *> &pNodes, bool pBigEndian, bool pTemplates)
    {
        // WriteModelBlock is called directly here and not through Write, so the state it relies on
        // is filled in by hand.
        KPqxWriterPqx7State &lState = pWriter.GetState();
        lState.mScene = &pScene;
        lState.mDocument = &pScene;
        if (pTemplates)
            lState.mObjectTypeTable.Add("Model", KPqxNode::ClassId, false);
        // The clock is set before the file is created, so that the creation already sees the fixed
        // time. It is shared by all files and therefore put back after the close, or it would leak
        // into later tests.
        KPqxFile::SetClock(PropertiesTestFixedClock);
        KPqxFile lFile;
        lFile.SetVersion7(true);
        EXPECT_TRUE(lFile.ProjectCreateMemory(nullptr, 0, &pWriter, true, false));
        // The byte order has to be settled before the first field is written, since numbers are
        // laid out in it from there on.
        lFile.SetBigEndian(pBigEndian);
        lState.mFile = &lFile;
        lFile.FieldWriteBegin("Objects");
        lFile.FieldWriteBlockBegin();
        for (KPqxNode *lNode : pNodes)
            EXPECT_TRUE(pWriter.WriteModelBlock(lNode, "Model"));
        // The block is ended before the field that holds it, in the reverse order of the two begin
        // calls.
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
        // An error ID of -1 means that no error was recorded.
        EXPECT_EQ(lFile.GetLastErrorID(), -1);
        void *lMemory = nullptr;
        size_t lSize = 0;
        EXPECT_TRUE(lFile.ProjectClose(&lMemory, &lSize));
        // The state points at the local file, so the pointer is cleared before that file goes out
        // of scope.
        lState.mFile = nullptr;
        KPqxFile::SetClock(nullptr);
        const auto *lBytes = static_cast<const unsigned char *>(lMemory);
        // The closed file hands over its memory. The bytes are copied into a vector first, then
        // the block is released with the library's own function.
        std::vector<unsigned char> lResult(lBytes, lBytes + lSize);
        KPqxMemFree(lMemory);
        return lResult;
    }
};

TEST_F(PqxWriter7Properties, EveryValueTypeIsWrittenInItsForm)
{
    KPqxObject *lObject = KPqxObject::Create(mManager, "values");
    KPqxBlob lSmallBlob;
    KPqxBlob lLargeBlob;
    // The bytes run 3, 10, 17 and so on, wrapping at 256. As 7 is odd, a run of 256 bytes holds
    // each byte value once, zero bytes included, so a writer that stopped at a zero would be
    // noticed.
    std::string lLargeBytes(5000, '\0');
    for (size_t i = 0; i < lLargeBytes.size(); ++i)
        lLargeBytes[i] = char(i * 7 + 3);
    lLargeBlob.Assign(lLargeBytes.data(), int(lLargeBytes.size()));
    const double lMatrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const double lVector4[4] = {1.5, -2, 3, 4};
    const KPqxDistance lDistance(2.5f, "mm");
    const KPqxDateTime lDate(2, 1, 2027, 8, 30, 15, 250);
    KTime lSecond;
    lSecond.SetSeconds(1.0);

    // One property with its expected values. The number of texts is also the expected number of
    // values, and the codes hold one letter for each of them.
    struct Row
    {
        const char *mCase;
        KPqxProperty mProperty;
        /// Binary type codes of the values, and the values as text.
        std::string mCodes;
        // Real numbers are compared after conversion and the other values as text, so "1.5" need
        // not match the file's own spelling of the number.
        std::vector<std::string> mTexts;
    };
    // Signed and unsigned types of one width share a code. The unsigned samples also fit the
    // signed type, for example 100 in a byte, so these rows say nothing about the upper half of
    // the range. Reference and compound properties write a line with its four texts and no value,
    // while a distance writes its number and then its unit name.
    const Row cRows[] = {
        {"Byte", PropertiesTestMake(lObject, DTByte, "byte", int8_t(-5), ePqxChar), "Z", {"-5"}},
        {"UByte", PropertiesTestMake(lObject, DTUByte, "ubyte", uint8_t(100), ePqxUChar), "Z", {"100"}},
        {"Short", PropertiesTestMake(lObject, DTShort, "short", int16_t(-300), ePqxShort), "Y", {"-300"}},
        {"UShort", PropertiesTestMake(lObject, DTUShort, "ushort", uint16_t(3000), ePqxUShort), "Y", {"3000"}},
        {"UInteger", PropertiesTestMake(lObject, DTUInteger, "uint", uint32_t(70000), ePqxUInt), "I", {"70000"}},
        {"LongLong", PropertiesTestMake(lObject, DTLongLong, "long", int64_t(-5000000000LL), ePqxLongLong), "L",
         {"-5000000000"}},
        {"ULongLong", PropertiesTestMake(lObject, DTULongLong, "ulong", uint64_t(6000000000ULL), ePqxULongLong), "L",
         {"6000000000"}},
        {"HalfFloat", PropertiesTestMake(lObject, DTHalfFloat, "half", 1.5, ePqxDouble), "F", {"1.5"}},
        {"Bool", PropertiesTestMake(lObject, DTBool, "bool", true, ePqxBool), "I", {"1"}},
        {"Integer", PropertiesTestMake(lObject, DTInteger, "int", 42, ePqxInt), "I", {"42"}},
        {"Enum", PropertiesTestMake(lObject, DTEnum, "enum", 2, ePqxEnum), "I", {"2"}},
        {"Float", PropertiesTestMake(lObject, DTFloat, "float", 0.25f, ePqxFloat), "F", {"0.25"}},
        {"Number", PropertiesTestMake(lObject, DTNumber, "number", 0.125, ePqxDouble), "D", {"0.125"}},
        {"Vector4", PropertiesTestMake(lObject, DTVector4, "vector4", lVector4, ePqxDouble4), "DDDD",
         {"1.5", "-2", "3", "4"}},
        {"Matrix", PropertiesTestMake(lObject, DTMatrix, "matrix", lMatrix, ePqxDouble44), std::string(16, 'D'),
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}},
        {"KString", PropertiesTestMake(lObject, DTKString, "string", KString("text"), ePqxString), "S", {"text"}},
        {"Time", PropertiesTestMake(lObject, DTTime, "time", lSecond, ePqxTime), "L", {std::to_string(lSecond.Get())}},
        {"Reference", KPqxProperty::CreateOnObject(lObject, DTReference, "reference"), "", {}},
        {"Compound", KPqxProperty::CreateOnObject(lObject, DTCompound, "compound"), "", {}},
        {"empty Blob", PropertiesTestMake(lObject, DTBlob, "blob0", lSmallBlob, ePqxBlob), "I", {"0"}},
        {"large Blob", PropertiesTestMake(lObject, DTBlob, "blob", lLargeBlob, ePqxBlob), "I", {"5000"}},
        {"Distance", PropertiesTestMake(lObject, DTDistance, "distance", lDistance, ePqxDistance), "FS",
         {"2.5", lDistance.GetUnitName().BufferConst()}},
        {"DateTime", PropertiesTestMake(lObject, DTDateTime, "date", lDate, ePqxDateTime), "S",
         {lDate.ToString().BufferConst()}},
    };
    for (const bool lBinary : {true, false}) {
        for (const Row &lRow : cRows) {
            SCOPED_TRACE(std::string(lRow.mCase) + (lBinary ? " binary" : " text"));
            const PqxFileNode lLine = WriteLine(lRow.mProperty, lBinary);
            ASSERT_EQ(lLine.mName, "P");
            const std::vector<PqxFileValue> lValues = PropertiesTestValues(lLine);
            // The sizes have to agree before the loop, because it indexes the codes and texts by
            // the position of the value.
            ASSERT_EQ(lValues.size(), lRow.mTexts.size());
            for (size_t i = 0; i < lValues.size(); ++i) {
                // The one-letter codes are compared for binary files alone; the text pass checks
                // just the values.
                if (lBinary) {
                    EXPECT_EQ(lValues[i].mType, lRow.mCodes[i]) << i;
                }
                if (lValues[i].mType == 'F' || lValues[i].mType == 'D') {
                    EXPECT_EQ(lValues[i].AsReal(), std::stod(lRow.mTexts[i])) << i;
                } else {
                    EXPECT_EQ(lValues[i].AsText(), lRow.mTexts[i]) << i;
                }
            }
            // A blob's line opens a block even when the blob is empty; the other types write no
            // block. The value on the line itself is the size in bytes.
            const bool lIsBlob = std::string(lRow.mCase).find("Blob") != std::string::npos;
            EXPECT_EQ(lLine.mHasBlock, lIsBlob);
            if (std::string(lRow.mCase) == "large Blob") {
                const std::vector<const PqxFileNode *> lData = lLine.Children("BinaryData");
                ASSERT_EQ(lData.size(), 1u);
                // Text files hold each chunk as base64: 2688 bytes take 3584 characters.
                std::string lJoined;
                for (const PqxFileValue &lChunk : lData[0]->mValues) {
                    // Binary files hold the raw bytes as type R, text files hold strings. The size
                    // limit follows from that: up to 5000 bytes in one piece, or 3584 characters
                    // of base64.
                    EXPECT_EQ(lChunk.mType, lBinary ? 'R' : 'S');
                    EXPECT_LE(lChunk.mText.size(), lBinary ? 5000u : 3584u);
                    lJoined += lChunk.mText;
                }
                if (lBinary) {
                    EXPECT_EQ(lData[0]->mValues.size(), 1u);
                    // Just the binary chunks can be compared with the source directly, since the
                    // text chunks are joined in their encoded form.
                    EXPECT_EQ(lJoined, lLargeBytes);
                } else {
                    // 5000 bytes split into 2688 and 2312.
                    EXPECT_EQ(lData[0]->mValues.size(), 2u) << "5000 bytes in chunks of at most 2688";
                }
            }
            // The block of an empty blob has no "BinaryData" child, not even an empty one.
            if (std::string(lRow.mCase) == "empty Blob") {
                EXPECT_TRUE(lLine.mChildren.empty());
            }
        }
    }
    lObject->Destroy();
}

TEST_F(PqxWriter7Properties, TypeNamesLabelsAndFlagLetters)
{
    KPqxObject *lObject = KPqxObject::Create(mManager, "names");
    // Two data types of the test's own, with no built-in name to fall back on. The file describes
    // them by their value type, "ColorRGB" for three doubles and "double" for one, and keeps the
    // type's own name as the label.
    const KPqxDataType lColorLike = CreateDataType("WriterTestColour", ePqxDouble3);
    const KPqxDataType lNumberLike = CreateDataType("WriterTestAmount", ePqxDouble);
    // The flags of a property and the first four texts expected on its line: name, type name,
    // label and letters.
    struct Row
    {
        const char *mName;
        KPqxDataType mType;
        uint32_t mFlags;
        const char *mTypeName;
        const char *mLabel;
        const char *mLetters;
    };
    // Flag 1 gives "A" and changes the type name of a number from "double" to "Number", leaving
    // the label empty. Flag 8 adds "+" only together with flag 1, so alone it leaves no letter.
    // Flag 2 gives "U" and 64 gives "H". All four together, 1 + 8 + 2 + 64 = 75, give "A+UH".
    const Row cRows[] = {
        {"n", DTNumber, 0, "double", "Number", ""},
        {"i", DTInteger, 0, "int", "Integer", ""},
        {"b", DTBool, 0, "bool", "", ""},
        {"t", DTLclTranslation, 1, "Lcl Translation", "", "A"},
        {"c", lColorLike, 0, "ColorRGB", "WriterTestColour", ""},
        {"a", lNumberLike, 0, "double", "WriterTestAmount", ""},
        {"animated", DTNumber, 1 | 8, "Number", "", "A+"},
        {"plus alone", DTNumber, 8, "double", "Number", ""},
        {"user", DTNumber, 2, "double", "Number", "U"},
        {"not saved", DTNumber, 64, "double", "Number", "H"},
        {"all", DTNumber, 1 | 8 | 2 | 64, "Number", "", "A+UH"},
    };
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mName);
        KPqxProperty lProperty = KPqxProperty::CreateOnObject(lObject, lRow.mType, lRow.mName);
        // Each bit is set or cleared explicitly, so flags that a property has from its creation do
        // not disturb the row.
        for (const uint32_t lBit : {1u, 2u, 8u, 64u})
            lProperty.ModifyFlag(lBit, (lRow.mFlags & lBit) != 0);
        const PqxFileNode lLine = WriteLine(lProperty, true);
        ASSERT_GE(lLine.mValues.size(), 4u);
        EXPECT_EQ(lLine.mValues[0].mText, lRow.mName);
        EXPECT_EQ(lLine.mValues[1].mText, lRow.mTypeName);
        EXPECT_EQ(lLine.mValues[2].mText, lRow.mLabel);
        EXPECT_EQ(lLine.mValues[3].mText, lRow.mLetters);
    }
    // The count enumerator is used as a value type without a file name of its own. The library may
    // refuse to make such a data type, so the name is checked just when it did make one.
    const KPqxDataType lNoCode = CreateDataType("WriterTestNothing", ePqxTypeCount);
    if (lNoCode.Valid()) {
        EXPECT_EQ(std::string(lNoCode.GetFileTypeName().BufferConst()), "unknown");
    }

    KPqxProperty lHidden = KPqxProperty::CreateOnObject(lObject, DTNumber, "hidden");
    // Flag 32 hides a property; WriteLine then finds no "P" and returns the node with the empty
    // name.
    lHidden.ModifyFlag(32, true);
    EXPECT_EQ(WriteLine(lHidden, true).mName, "") << "a hidden property writes no line";
    lObject->Destroy();
}

TEST_F(PqxWriter7Properties, EachObjectsLinesCarryItsOwnValuesAndFlags)
{
    // The nodes share their class's properties, so after the first node each line comes from
    // the same record with other values and flags; the text lines are written field by field.
    std::vector<KPqxNode *> lNodes;
    // The numbers differ from node to node so that a value left over from the previous line shows
    // up. Node 2, for example, has the translation (3, -0.5, 5), is shown, and has rotation order
    // 2 and attribute index 0. Node 3 holds 1e300, which would not survive a detour through a
    // float.
    for (int i = 0; i < 6; ++i) {
        KPqxNode *lNode = KPqxNode::Create(mManager, ("lines" + std::to_string(i)).c_str());
        lNode->LclTranslation.Set(pqxDouble3{{i * 1.5, -i * 0.25, i == 3 ? 1e300 : 7.0 - i}});
        lNode->Visibility.Set(0.125 * i);
        lNode->Show.Set(i % 2 == 0);
        lNode->RotationOrder.Set(i % 5);
        lNode->DefaultAttributeIndex.Set(i - 2);
        // Nodes 1 and 4 get the "+" on their translation, so the letters have to change from one
        // line to the next and back again.
        if (i % 3 == 1)
            lNode->LclTranslation.ModifyFlag(8, true);
        if (i == 4)
            lNode->Visibility.ModifyFlag(64, true);
        lNodes.push_back(lNode);
    }
    for (const bool lBinary : {true, false}) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        const Owned<KPqxWriterPqx7> lWriter = NewWriter(lBinary ? 1 : 0);
        const PqxFileTree lTree = WriteInto(*lWriter, lBinary, [&] {
            // The five properties have different types, so they are cast to their common base to
            // fit one list. Pointers are used because the writer needs the nodes' own properties.
            for (KPqxNode *lNode : lNodes)
                for (const KPqxProperty *lProperty : {static_cast<const KPqxProperty *>(&lNode->LclTranslation),
                                                      static_cast<const KPqxProperty *>(&lNode->Visibility),
                                                      static_cast<const KPqxProperty *>(&lNode->Show),
                                                      static_cast<const KPqxProperty *>(&lNode->RotationOrder),
                                                      static_cast<const KPqxProperty *>(&lNode->DefaultAttributeIndex)})
                    lWriter->WriteProperty(*lProperty);
        });
        const std::vector<const PqxFileNode *> lLines = lTree.Root().Children("P");
        // The lines come node by node, five for each, 30 in all. Property k of node i is therefore
        // line i * 5 + k.
        ASSERT_EQ(lLines.size(), lNodes.size() * 5);
        for (size_t i = 0; i < lNodes.size(); ++i) {
            SCOPED_TRACE(i);
            const PqxFileNode &lTranslation = *lLines[i * 5];
            // Four texts and three numbers.
            ASSERT_EQ(lTranslation.mValues.size(), 7u);
            EXPECT_EQ(lTranslation.mValues[0].AsText(), "Lcl Translation");
            EXPECT_EQ(lTranslation.mValues[3].AsText(), i % 3 == 1 ? "A+" : "A");
            EXPECT_EQ(lTranslation.mValues[4].AsReal(), i * 1.5);
            // The index is unsigned here, so it is converted before the sign is applied; -i would
            // wrap around to a huge number.
            EXPECT_EQ(lTranslation.mValues[5].AsReal(), -double(i) * 0.25);
            EXPECT_EQ(lTranslation.mValues[6].AsReal(), i == 3 ? 1e300 : 7.0 - double(i));
            const PqxFileNode &lVisibility = *lLines[i * 5 + 1];
            ASSERT_EQ(lVisibility.mValues.size(), 5u);
            EXPECT_EQ(lVisibility.mValues[3].AsText(), i == 4 ? "AH" : "A");
            EXPECT_EQ(lVisibility.mValues[4].AsReal(), 0.125 * double(i));
            const PqxFileNode &lShow = *lLines[i * 5 + 2];
            ASSERT_EQ(lShow.mValues.size(), 5u);
            EXPECT_EQ(lShow.mValues[4].AsInteger(), i % 2 == 0 ? 1 : 0);
            ASSERT_EQ(lLines[i * 5 + 3]->mValues.size(), 5u);
            EXPECT_EQ(lLines[i * 5 + 3]->mValues[4].AsInteger(), int64_t(i % 5));
            ASSERT_EQ(lLines[i * 5 + 4]->mValues.size(), 5u);
            // The same conversion is needed before subtracting 2, because nodes 0 and 1 expect -2
            // and -1.
            EXPECT_EQ(lLines[i * 5 + 4]->mValues[4].AsInteger(), int64_t(i) - 2);
            // The codes show that translations stay doubles and that a bool is stored as an int.
            if (lBinary) {
                EXPECT_EQ(lTranslation.mValues[4].mType, 'D');
                EXPECT_EQ(lShow.mValues[4].mType, 'I');
            }
        }
    }
    for (KPqxNode *lNode : lNodes)
        lNode->Destroy();
}

TEST_F(PqxWriter7Properties, HalfFloatsKeepInfinityAndNaN)
{
    KPqxObject *lObject = KPqxObject::Create(mManager, "halves");
    // Infinity and NaN have no ordinary digits to convert, so they show whether narrowing from
    // double to float keeps the special values.
    const double cInfinity = std::numeric_limits<double>::infinity();
    for (const double lValue : {cInfinity, -cInfinity, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(lValue);
        const KPqxProperty lHalf = PropertiesTestMake(lObject, DTHalfFloat, "half", lValue, ePqxDouble);
        const std::vector<PqxFileValue> lValues = PropertiesTestValues(WriteLine(lHalf, true));
        ASSERT_EQ(lValues.size(), 1u);
        EXPECT_EQ(lValues[0].mType, 'F');
        // NaN compares unequal to itself, so it needs its own check.
        if (std::isnan(lValue)) {
            EXPECT_TRUE(std::isnan(lValues[0].mReal));
        } else {
            EXPECT_EQ(lValues[0].mReal, lValue);
        }
    }
    lObject->Destroy();
}

TEST_F(PqxWriter7Properties, HiddenPropertiesStayOutOfBlocks)
{
    KPqxObject *lObject = KPqxObject::Create(mManager, "hiding");
    KPqxProperty lShown = PropertiesTestMake(lObject, DTNumber, "shown", 1.0, ePqxDouble);
    KPqxProperty lHidden = PropertiesTestMake(lObject, DTNumber, "secret", 2.0, ePqxDouble);
    lHidden.ModifyFlag(32, true);
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    // The same writer serves both blocks in this test; WriteInto gives it a new file each time.
    const PqxFileTree lTree = WriteInto(*lWriter, true, [&] { lWriter->WritePropertyBlock(lObject); });
    const PqxFileNode *lBlock = lTree.Find("Properties70");
    ASSERT_NE(lBlock, nullptr);
    for (const PqxFileNode *lLine : lBlock->Children("P"))
        EXPECT_NE(lLine->mValues.at(0).mText, "secret");
    EXPECT_TRUE(lShown.IsValid());

    KPqxObject *lOnlyHidden = KPqxObject::Create(mManager, "only hidden");
    KPqxProperty lAlone = PropertiesTestMake(lOnlyHidden, DTNumber, "alone", 3.0, ePqxDouble);
    lAlone.ModifyFlag(32, true);
    const PqxFileTree lEmpty = WriteInto(*lWriter, true, [&] { lWriter->WritePropertyBlock(lOnlyHidden); });
    const PqxFileNode *lOnly = lEmpty.Find("Properties70");
    // With its one property hidden, the object may have no block, a block without lines, or a
    // block with lines of other properties. The order of the checks matters: each one makes sure
    // that the next has something to look at.
    EXPECT_TRUE(!lOnly || lOnly->Count("P") == 0 || lOnly->Find("P")->mValues.at(0).mText != "alone");
    lOnlyHidden->Destroy();
    lObject->Destroy();
}

TEST_F(PqxWriter7Properties, UserLimitsAndEnumerationItemsEndTheLine)
{
    KPqxObject *lObject = KPqxObject::Create(mManager, "limits");
    // The limits in this test are written for properties that are both animatable (1) and
    // user-made (2), which gives the letters "AU". The argument is a handle, so the flags set on
    // the copy reach the property itself.
    const auto lUserAnimatable = [](KPqxProperty pProperty) {
        pProperty.ModifyFlag(1, true);
        pProperty.ModifyFlag(2, true);
        return pProperty;
    };
    // Without limits of its own, the property writes its value in their place, so the line ends
    // with 5, 5, 5.
    KPqxProperty lFree = lUserAnimatable(PropertiesTestMake(lObject, DTInteger, "free", 5, ePqxInt));
    // The limits are noted before the write, so that the checks below can show that filling in the
    // value did not change the property.
    const bool lHadMin = lFree.HasMinLimit();
    const double lMin = lFree.GetMinLimit();
    const bool lHadMax = lFree.HasMaxLimit();
    const double lMax = lFree.GetMaxLimit();
    const PqxFileNode lFreeLine = WriteLine(lFree, true);
    EXPECT_EQ(lFreeLine.mValues.at(3).mText, "AU");
    const std::vector<PqxFileValue> lFreeValues = PropertiesTestValues(lFreeLine);
    ASSERT_EQ(lFreeValues.size(), 3u);
    for (const PqxFileValue &lValue : lFreeValues)
        EXPECT_EQ(lValue.AsInteger(), 5);
    EXPECT_EQ(lFree.HasMinLimit(), lHadMin) << "writing leaves the limits as they were";
    EXPECT_EQ(lFree.GetMinLimit(), lMin);
    EXPECT_EQ(lFree.HasMaxLimit(), lHadMax);
    EXPECT_EQ(lFree.GetMaxLimit(), lMax);

    KPqxProperty lBounded = lUserAnimatable(PropertiesTestMake(lObject, DTInteger, "bounded", 5, ePqxInt));
    // With real limits the line ends with the value 5, the minimum -1 and the maximum 7.
    lBounded.SetLimits(-1, 7);
    const std::vector<PqxFileValue> lBoundedValues = PropertiesTestValues(WriteLine(lBounded, true));
    ASSERT_EQ(lBoundedValues.size(), 3u);
    EXPECT_EQ(lBoundedValues[1].AsInteger(), -1);
    EXPECT_EQ(lBoundedValues[2].AsInteger(), 7);

    KPqxProperty lHalf = lUserAnimatable(PropertiesTestMake(lObject, DTHalfFloat, "halflimits", 1.5, ePqxDouble));
    lHalf.SetLimits(-2, 4);
    const std::vector<PqxFileValue> lHalfValues = PropertiesTestValues(WriteLine(lHalf, true));
    ASSERT_EQ(lHalfValues.size(), 3u);
    // The value is narrowed to a float while the limits remain doubles.
    EXPECT_EQ(lHalfValues[0].mType, 'F');
    EXPECT_EQ(lHalfValues[1].mType, 'D');
    EXPECT_EQ(lHalfValues[2].mType, 'D');
    EXPECT_EQ(lHalfValues[2].AsReal(), 4.0);

    // A user-made enumeration ends its line with its items, joined by "~", so that a reader can
    // rebuild the list.
    KPqxProperty lItems = PropertiesTestMake(lObject, DTEnum, "items", 1, ePqxEnum);
    lItems.ModifyFlag(2, true);
    for (const char *lItem : {"a", "b", "c"})
        lItems.AddEnumValue(lItem);
    EXPECT_EQ(PropertiesTestValues(WriteLine(lItems, true)).back().mText, "a~b~c");
    KPqxProperty lNoItems = PropertiesTestMake(lObject, DTEnum, "noitems", 0, ePqxEnum);
    lNoItems.ModifyFlag(2, true);
    const std::vector<PqxFileValue> lNoItemValues = PropertiesTestValues(WriteLine(lNoItems, true));
    // Without items the closing text is still written, as an empty string, so the number of values
    // does not depend on the items.
    ASSERT_EQ(lNoItemValues.size(), 2u);
    EXPECT_EQ(lNoItemValues[1].mText, "");
    lObject->Destroy();
}

TEST_F(PqxWriter7Properties, BlocksLeaveOutWhatTheInstancedObjectShares)
{
    TestThing *lSource = MakeThing("source");
    // Clone(1) makes an instance that refers back to its source, as the check below confirms; it
    // starts with the values of the source.
    auto *lInstance = static_cast<TestThing *>(lSource->Clone(1));
    ASSERT_NE(lInstance, nullptr);
    ASSERT_EQ(lInstance->GetReferencedObject(), lSource);
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    const PqxFileTree lSame = WriteInto(*lWriter, true, [&] { lWriter->WritePropertyBlock(lInstance); });
    // When nothing differs from the source, the block itself is left out and not written empty.
    EXPECT_EQ(lSame.Root().Count("Properties70"), 0) << lSame.Print();

    // Setting one value separates that property from the source, and its line becomes the only one
    // in the block.
    const double lOther = 9.5;
    lInstance->Alpha.Set(&lOther, ePqxDouble);
    const PqxFileTree lChanged = WriteInto(*lWriter, true, [&] { lWriter->WritePropertyBlock(lInstance); });
    const PqxFileNode *lBlock = lChanged.Find("Properties70");
    ASSERT_NE(lBlock, nullptr);
    ASSERT_EQ(lBlock->Count("P"), 1);
    EXPECT_EQ(lBlock->Find("P")->mValues.at(0).mText, "Alpha");

    // With a template, only what is set on the object itself is written.
    lWriter->GetState().mObjectTypeTable.AddObject(*lSource);
    const PqxFileTree lTemplated = WriteInto(*lWriter, true, [&] { lWriter->WritePropertyBlock(lSource); });
    const PqxFileNode *lOwn = lTemplated.Find("Properties70");
    // No block counts as no lines, since an object without values of its own may write none.
    const int lWrittenWithTemplate = lOwn ? lOwn->Count("P") : 0;
    // With the template off nothing else in the file would supply the defaults, so the same object
    // has to write more lines than before.
    lWriter->GetState().mObjectTypeTable.Find("TestThing")->mTemplate = false;
    const PqxFileTree lPlain = WriteInto(*lWriter, true, [&] { lWriter->WritePropertyBlock(lSource); });
    ASSERT_NE(lPlain.Find("Properties70"), nullptr);
    EXPECT_LT(lWrittenWithTemplate, lPlain.Find("Properties70")->Count("P"));
    // The instance refers to the source, so it is destroyed first.
    lInstance->Destroy();
    lSource->Destroy();
}

TEST_F(PqxWriter7Properties, TemplatesHoldEveryPropertyOfTheClassPage)
{
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(0);
    KPqxScene *lScene = NewScene();
    PqxSceneAddNode(*lScene, nullptr, "Cube");
    const PqxFileTree lTree = WriteInto(*lWriter, false, [&] { lWriter->WritePropertyTemplate(KPqxNode::ClassId); });
    const PqxFileNode *lTemplate = lTree.Find("PropertyTemplate");
    ASSERT_NE(lTemplate, nullptr) << lTree.Print();
    // The template carries the class name, whereas blocks of nodes are written as "Model".
    EXPECT_EQ(lTemplate->mValues.at(0).mText, "KPqxNode");
    const PqxFileNode *lBlock = lTemplate->Find("Properties70");
    ASSERT_NE(lBlock, nullptr);
    // The bound is loose on purpose of checking fullness alone: a property added to the class does
    // not break the test. One known property is then looked up by name.
    EXPECT_GT(lBlock->Count("P"), 10);
    bool lHasTranslation = false;
    for (const PqxFileNode *lLine : lBlock->Children("P"))
        lHasTranslation = lHasTranslation || lLine->mValues.at(0).mText == "Lcl Translation";
    EXPECT_TRUE(lHasTranslation);

    // An empty class ID has no properties to describe, so nothing is written.
    const PqxFileTree lNone = WriteInto(*lWriter, false, [&] { lWriter->WritePropertyTemplate(KPqxClassId()); });
    EXPECT_EQ(lNone.Root().Count("PropertyTemplate"), 0);
    lScene->Destroy();
}

TEST_F(PqxWriter7Properties, HeadersNameTheObjectItsReferenceAndItsDocument)
{
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxScene *lScene = NewScene();
    KPqxNode *lCube = PqxSceneAddTriangle(*lScene, "Cube");
    KPqxWriterPqx7State &lState = lWriter->GetState();
    // The header compares an object's document with the one in the state. With the scene as both,
    // the cube counts as local and its header stays at three values.
    lState.mScene = lScene;
    lState.mDocument = lScene;
    // After a success the header's field is still open, so that a caller can add a block to it,
    // and it has to be ended here. After a failure there is no open field, and ending one would
    // upset the nesting.
    const auto lHeader = [&](KPqxObject *pObject, const char *pType, const char *pSubType, bool &outWritten) {
        return WriteInto(*lWriter, true, [&] {
            outWritten = lWriter->WriteObjectHeader(pObject, pType, pSubType);
            if (outWritten)
                lState.mFile->FieldWriteEnd();
        });
    };
    bool lWritten = false;
    PqxFileTree lTree = lHeader(lCube, "Model", "Mesh", lWritten);
    EXPECT_TRUE(lWritten);
    const PqxFileNode *lModel = lTree.Find("Model");
    ASSERT_NE(lModel, nullptr);
    ASSERT_EQ(lModel->mValues.size(), 3u);
    // The first value is the object's ID, which identifies it in the file. The root node has ID 0,
    // so an ordinary object must not get that number.
    EXPECT_EQ(lModel->mValues[0].mInteger, lWriter->GetObjectId(lCube));
    EXPECT_NE(lModel->mValues[0].mInteger, 0);
    EXPECT_EQ(lModel->mValues[1].mText, "Model::Cube");
    EXPECT_EQ(lModel->mValues[2].mText, "Mesh");
    EXPECT_EQ(lWriter->GetObjectId(lScene->GetRootNode()), 0);

    // A missing type or subtype refuses the header before anything is written.
    lTree = lHeader(lCube, nullptr, "Mesh", lWritten);
    EXPECT_FALSE(lWritten);
    lTree = lHeader(lCube, "Model", nullptr, lWritten);
    EXPECT_FALSE(lWritten);
    EXPECT_EQ(lTree.Root().Count("Model"), 0);

    // An instanced object: listed in the document references, and not listed.
    TestThing *lSource = MakeThing("source");
    auto *lInstance = static_cast<TestThing *>(lSource->Clone(1));
    // The list exists but is empty, so the source of the instance cannot be named. The header is
    // refused with a warning and leaves no half-written field.
    lState.mDocumentReferences = std::make_unique<KPqxDocumentReferenceList>();
    lTree = lHeader(lInstance, "Thing", "", lWritten);
    EXPECT_FALSE(lWritten);
    EXPECT_EQ(lTree.Root().Count("Thing"), 0) << "nothing is left open";
    KString lWarnings;
    lWriter->GetWarnings(lWarnings);
    EXPECT_NE(std::string(lWarnings.BufferConst()).find("instances an object that is not in the document references"),
              std::string::npos);
    // The entry names the source and not the instance. The header then carries "ReferenceTo" and
    // the listed name after its first three values.
    lState.mDocumentReferences->push_back({lSource, "Reference_1"});
    lTree = lHeader(lInstance, "Thing", "", lWritten);
    EXPECT_TRUE(lWritten);
    const PqxFileNode *lThing = lTree.Find("Thing");
    ASSERT_NE(lThing, nullptr);
    // At least five values are required, not exactly five, because the instance was not created in
    // the scene and more may follow the reference.
    ASSERT_GE(lThing->mValues.size(), 5u);
    EXPECT_EQ(lThing->mValues[3].mText, "ReferenceTo");
    EXPECT_EQ(lThing->mValues[4].mText, "Reference_1");

    // An object of another document.
    KPqxDocument *lOther = KPqxDocument::Create(mManager, "other");
    KPqxObject *lForeign = KPqxObject::Create(lOther, "foreign");
    lTree = lHeader(lForeign, "Thing", "", lWritten);
    const PqxFileNode *lForeignHeader = lTree.Find("Thing");
    ASSERT_NE(lForeignHeader, nullptr);
    ASSERT_EQ(lForeignHeader->mValues.size(), 5u);
    EXPECT_EQ(lForeignHeader->mValues[3].mText, "Doc");
    EXPECT_EQ(lForeignHeader->mValues[4].mInteger, lWriter->GetObjectId(lOther));
    // The state must not keep pointing at a scene that is about to be destroyed.
    lState.mScene = nullptr;
    lState.mDocument = nullptr;
    lInstance->Destroy();
    lSource->Destroy();
    lOther->Destroy();
    lScene->Destroy();
}

TEST_F(PqxWriter7Properties, TheTypeTableCountsObjectsUnderTheirFileTypeNames)
{
    KPqxObjectTypeTable lTable;
    // An empty type name is refused and leaves the total at 0.
    EXPECT_FALSE(lTable.Add("", KPqxNode::ClassId, false));
    EXPECT_EQ(lTable.GetTotal(), 0);
    // Adding a name twice makes one entry with a count of 2. The number of entries and the total
    // number of objects are therefore separate figures, here 1 and 2.
    EXPECT_TRUE(lTable.Add("Model", KPqxNode::ClassId, false));
    EXPECT_TRUE(lTable.Add("Model", KPqxNode::ClassId, false));
    ASSERT_EQ(lTable.GetCount(), 1);
    EXPECT_EQ(lTable.GetEntry(0).mCount, 2);
    EXPECT_TRUE(lTable.GetEntry(0).mGeneric);
    EXPECT_TRUE(lTable.GetEntry(0).mTemplate);
    EXPECT_EQ(lTable.GetTotal(), 2);
    EXPECT_EQ(lTable.Find("Geometry"), nullptr);

    // The class is registered without a file type name of its own, so its objects are counted
    // under the name of its parent, TestThing.
    const KPqxClassId lBare =
        mManager->RegisterClass("WriterTestBareThing", TestThing::ClassId, &KPqxAllocateObject<TestThing>, "", "");
    KPqxObject *lObject = mManager->CreateObject(lBare, "bare");
    ASSERT_NE(lObject, nullptr);
    EXPECT_TRUE(lTable.AddObject(*lObject));
    const KPqxObjectTypeInfo *lEntry = lTable.Find("TestThing");
    ASSERT_NE(lEntry, nullptr) << "the parent's file type name";
    // The entry takes its name from the parent but keeps the class of the object that was added.
    EXPECT_EQ(lEntry->mClassId, lObject->GetRuntimeClassId());
    // Two nodes and this object.
    EXPECT_EQ(lTable.GetTotal(), 3);
    EXPECT_EQ(lTable.FindClass(lBare), lEntry);
    // A class first found without an entry finds the one added later under its name.
    EXPECT_EQ(lTable.FindClass(KPqxMesh::ClassId), nullptr);
    EXPECT_TRUE(lTable.Add("Geometry", KPqxMesh::ClassId, false));
    EXPECT_EQ(lTable.FindClass(KPqxMesh::ClassId), lTable.Find("Geometry"));
    EXPECT_TRUE(lTable.AddObject(*lObject));
    // The pointer was taken before "Geometry" was added, so the test relies on entries staying
    // where they are as the table grows.
    EXPECT_EQ(lEntry->mCount, 2);
    // Two nodes, one mesh and two objects of the bare class.
    EXPECT_EQ(lTable.GetTotal(), 5);
    lObject->Destroy();
}

TEST_F(PqxWriter7Properties, MarkObjectTypesDecidesGenericWritingAndTemplates)
{
    // A type, its generic mark before the call, and the generic and template marks expected after
    // it.
    struct Row
    {
        const char *mType;
        KPqxClassId mClass;
        bool mGenericBefore;
        bool mGeneric;
        bool mTemplate;
    };
    // The display layer is switched on, and most types with blocks of their own are switched off.
    // A type the writer does not know keeps its mark, on or off. Document information, global
    // settings, documents and scenes lose both marks, so they get no template either.
    const Row cRows[] = {
        {"DisplayLayer", KPqxDisplayLayer::ClassId, false, true, true},
        {"Collection", KPqxCollection::ClassId, true, false, true},
        {"Mesh", KPqxMesh::ClassId, true, false, true},
        {"Model", KPqxNode::ClassId, true, false, true},
        {"Reference", KPqxReference::ClassId, true, false, true},
        {"Thing", TestThing::ClassId, true, true, true},
        {"Thing kept off", TestThing::ClassId, false, false, true},
        {"DocumentInfo", KPqxDocumentInfo::ClassId, true, false, false},
        {"GlobalSettings", KPqxGlobalSettings::ClassId, true, false, false},
        {"Document", KPqxDocument::ClassId, true, false, false},
        {"Scene", KPqxScene::ClassId, true, false, false},
    };
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxObjectTypeTable &lTable = lWriter->GetState().mObjectTypeTable;
    for (const Row &lRow : cRows) {
        ASSERT_TRUE(lTable.Add(lRow.mType, lRow.mClass, false));
        // Add leaves the generic mark on, so the row's starting value is set afterwards.
        lTable.Find(lRow.mType)->mGeneric = lRow.mGenericBefore;
    }
    // All rows share one table and are marked in a single call. The two rows with the TestThing
    // class differ in name and mark, which shows that each entry is judged for itself.
    lWriter->MarkObjectTypes();
    for (const Row &lRow : cRows) {
        SCOPED_TRACE(lRow.mType);
        EXPECT_EQ(lTable.Find(lRow.mType)->mGeneric, lRow.mGeneric);
        EXPECT_EQ(lTable.Find(lRow.mType)->mTemplate, lRow.mTemplate);
    }
}

TEST_F(PqxWriter7Properties, ObjectFlagsKeepTheLowTwentyBits)
{
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    // Flags of an object and of the object it instances, with the number expected in the file.
    struct Row
    {
        const char *mCase;
        uint32_t mFlags;
        uint32_t mSourceFlags;
        int mWritten; ///< -1: no field
    };
    // The low twenty bits are 0 to 19, so bit 20 is the first to be dropped, and an object with
    // that flag alone writes nothing. An object without flags has to write a 0 when its source has
    // some, or a reader would take over those of the source. With none on either side the field is
    // left out.
    for (const Row &lRow : {Row{"low bits", 0x5, 0, 5}, Row{"only bit 20", 1u << 20, 0, -1},
                            Row{"none, instanced from flagged", 0, 0x2, 0}, Row{"none at all", 0, 0, -1}}) {
        SCOPED_TRACE(lRow.mCase);
        TestThing *lSource = MakeThing("source");
        auto *lObject = static_cast<TestThing *>(lSource->Clone(1));
        // The flags are set on both objects after cloning, so what the clone took over does not
        // matter.
        lSource->SetAllObjectFlags(lRow.mSourceFlags);
        lObject->SetAllObjectFlags(lRow.mFlags);
        const PqxFileTree lTree = WriteInto(*lWriter, true, [&] { lWriter->WriteObjectFlags(lObject); });
        const PqxFileNode *lField = lTree.Find("ObjectFlags");
        EXPECT_EQ(lField ? int(lField->mValues.at(0).mInteger) : -1, lRow.mWritten);
        lObject->Destroy();
        lSource->Destroy();
    }
}

TEST_F(PqxWriter7Properties, EachObjectAdvancesTheProgressOutsideTheDefinitions)
{
    const Owned<KPqxWriterPqx7> lWriter = NewWriter(1);
    KPqxProgress lProgress;
    // With a total of 4, one object moves the progress by 25 percent.
    lProgress.SetTotal(4.0f);
    int lCalls = 0;
    // The callback agrees to go on at its first call and refuses at the second.
    lProgress.SetCallback([&lCalls](float, const KString &) { return ++lCalls < 2; });
    lWriter->SetProgress(&lProgress);
    KPqxObject *lObject = KPqxObject::Create(mManager, "counted");
    // A new writer starts out in the definitions part, where writing an object must neither move
    // the progress nor call back.
    WriteInto(*lWriter, true, [&] { lWriter->WriteObjectProperties(lObject); });
    EXPECT_EQ(lProgress.GetProgress(), 0.0f) << "nothing while the definitions are written";
    // From here on objects count. The next write brings the first call and the object's name as
    // the status.
    lWriter->GetState().mWritingDefinitions = false;
    WriteInto(*lWriter, true, [&] { lWriter->WriteObjectProperties(lObject); });
    KString lStatus;
    EXPECT_EQ(lProgress.GetProgress(&lStatus), 25.0f);
    EXPECT_EQ(std::string(lStatus.BufferConst()), "counted");
    EXPECT_FALSE(lWriter->GetState().mCancelled);
    // The third write makes the second call, whose refusal has to end up in the state as a
    // cancellation.
    WriteInto(*lWriter, true, [&] { lWriter->WriteObjectProperties(lObject); });
    EXPECT_TRUE(lWriter->GetState().mCancelled) << "the callback answered false";
    lObject->Destroy();
}

TEST_F(PqxWriter7Properties, NodeBlocksFromRunsWriteTheBytesOfTheFieldsWrittenOneByOne)
{
    KPqxScene *lScene = NewScene();
    // A node's name and the change made to it before writing.
    struct NodeCase
    {
        const char *mName;
        std::function<void(KPqxNode &)> mSet;
    };
    // The checks at the end address these cases by index, so a new case belongs at the end or the
    // indices have to move with it. Default nodes stand at the start and at the end, so that
    // values left behind by a changed node would show in the last one.
    const NodeCase lCases[] = {
        {"default", [](KPqxNode &) {}},
        {"default again", [](KPqxNode &) {}},
        {"own value", [](KPqxNode &pNode) { pNode.LclTranslation.Set(pqxDouble3{1.5, -2.0, 1e300}); }},
        {"own value, other numbers", [](KPqxNode &pNode) { pNode.LclTranslation.Set(pqxDouble3{-0.0, 7.0, 3.25}); }},
        {"animated",
         [](KPqxNode &pNode) {
             pNode.LclRotation.Set(pqxDouble3{10.0, 20.0, 30.0});
             pNode.LclRotation.ModifyFlag(KPqxProperty::eAnimated, true);
         }},
        {"user property",
         [](KPqxNode &pNode) {
             // A property that just this node has, so its line cannot come from what the nodes of
             // the class share.
             KPqxProperty lUser = PropertiesTestMake(&pNode, DTNumber, "UserWeight", 0.75, ePqxDouble);
             lUser.ModifyFlag(KPqxProperty::eUser | KPqxProperty::eAnimatable, true);
         }},
        {"user text", [](KPqxNode &pNode) { PropertiesTestMake(&pNode, DTKString, "Note", KString("n"), ePqxString); }},
        {"object flags", [](KPqxNode &pNode) { pNode.SetAllObjectFlags(0x5); }},
        {"other tail",
         [](KPqxNode &pNode) {
             // These two settings change fields that are written outside the property block.
             pNode.SetShadingMode(1);
             pNode.SetMultiTake(3);
         }},
        {"default after the others", [](KPqxNode &) {}},
    };
    std::vector<KPqxNode *> lNodes;
    for (const NodeCase &lCase : lCases) {
        KPqxNode *lNode = KPqxNode::Create(lScene, lCase.mName);
        lScene->GetRootNode()->AddChild(lNode);
        lCase.mSet(*lNode);
        lNodes.push_back(lNode);
    }
    // Both settings are combined with both byte orders, four rounds in all, on the same nodes.
    for (const bool lTemplates : {true, false})
        for (const bool lBigEndian : {false, true}) {
            SCOPED_TRACE(std::string(lTemplates ? "templates" : "no templates") + (lBigEndian ? ", big-endian" : ""));
            // The first write copies the nodes' pivots and limits into their properties; the
            // writes after it find them there.
            const Owned<KPqxWriterPqx7> lRuns = NewWriter(1);
            const std::vector<unsigned char> lFirst = WriteNodeBlocks(*lRuns, *lScene, lNodes, lBigEndian, lTemplates);
            // The subclass adds no behaviour; being a class of its own is what makes the writer go
            // field by field, which gives the reference bytes.
            const Owned<KPqxWriterPqx7> lOneByOne(
                KPqxNew<PropertiesTestFieldByFieldWriter>(*mManager, mExporter, 1, 0));
            const std::vector<unsigned char> lFields =
                WriteNodeBlocks(*lOneByOne, *lScene, lNodes, lBigEndian, lTemplates);
            // The lower bound keeps two equal but nearly empty files from passing as a match.
            ASSERT_GT(lFields.size(), 2000u);
            EXPECT_EQ(lFirst, lFields);
            const Owned<KPqxWriterPqx7> lAgain = NewWriter(1);
            // A further write by a new writer has to repeat the same bytes, now that the
            // properties have been filled in by the earlier ones.
            EXPECT_EQ(WriteNodeBlocks(*lAgain, *lScene, lNodes, lBigEndian, lTemplates), lFields);
            // Read back (the reader takes little-endian files), every case keeps its own lines.
            if (lBigEndian)
                continue;
            PqxFileTree lTree;
            ASSERT_TRUE(lTree.ReadMemory(lFields.data(), lFields.size())) << lTree.GetError();
            const PqxFileNode *lObjects = lTree.Find("Objects");
            ASSERT_NE(lObjects, nullptr);
            // One block for each case, in the order of the nodes, so the index of a case is also
            // the index of its block.
            ASSERT_EQ(lObjects->mChildren.size(), std::size(lCases));
            // Joins the name and flag letters of each line in a block, for example "Lcl
            // Translation/A;". A node without a property block gives an empty text.
            const auto lLines = [&](int pCase) {
                std::string lNames;
                if (const PqxFileNode *lBlock = lObjects->mChildren[size_t(pCase)].Find("Properties70"))
                    for (const PqxFileNode *lLine : lBlock->Children("P"))
                        lNames += lLine->mValues[0].AsText() + "/" + lLine->mValues[3].AsText() + ";";
                return lNames;
            };
            if (lTemplates) {
                // Against the template a default node is left with the ScalingMax line alone, and
                // each changed node adds just its own property. The last default node has to match
                // the first.
                EXPECT_EQ(lLines(0), "ScalingMax/;");
                EXPECT_EQ(lLines(2), "ScalingMax/;Lcl Translation/A;");
                EXPECT_EQ(lLines(4), "ScalingMax/;Lcl Rotation/A+;");
                EXPECT_EQ(lLines(5), "ScalingMax/;UserWeight/AU;");
                EXPECT_EQ(lLines(9), lLines(0));
                // Case 3 changed its translation, which comes last in its block. The value at
                // position 2 is z, so 3.25 shows that the node did not inherit 1e300 from case 2.
                const PqxFileNode *lTranslation = lObjects->mChildren[3].Find("Properties70")->Children("P").back();
                EXPECT_EQ(PropertiesTestValues(*lTranslation).at(2).AsReal(), 3.25);
                EXPECT_NE(lObjects->mChildren[7].Find("ObjectFlags"), nullptr);
                EXPECT_EQ(lObjects->mChildren[8].Find("MultiTake")->mValues[0].AsInteger(), 3);
            }
        }
}

} // namespace pqxsdk_2012_0::test::writer7_properties
