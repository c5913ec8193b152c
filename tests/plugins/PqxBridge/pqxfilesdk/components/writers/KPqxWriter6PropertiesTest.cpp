// The version-6 writer's object headers, "Property" lines, property blocks, object flags,
// the marking of generic types and the definition list, read back through the container.
#include "Writer6Fixture.h"

#include "core/documents/KPqxCollection.h"
#include "core/documents/KPqxCollections.h"
#include "core/properties/KPqxProperty.h"
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxConvertValue.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNurbsCurve.h"
#include "support/pqx/PqxFileTree.h"
#include "support/pqx/PqxTestScenes.h"
#include "system/KTime.h"
#include "writers/KPqxWriterPqx6DefinitionList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test::writer6_properties {

namespace {

// Makes the property on the object and fills it. The value goes in by address with its type named
// beside it, so the two have to fit, as a double with ePqxDouble. Flags of zero leave the property
// as it was created.
template <typename T>
KPqxProperty Writer6Property(KPqxObject *pObject, const KPqxDataType &pType, const char *pName, const T &pValue,
                             EPqxType pValueType, uint32_t pFlags = 0)
{
    KPqxProperty lProperty = KPqxProperty::CreateOnObject(pObject, pType, pName);
    lProperty.Set(&pValue, pValueType);
    if (pFlags)
        lProperty.ModifyFlag(pFlags, true);
    return lProperty;
}

/// The texts of the line's values.
std::vector<std::string> Writer6Texts(const PqxFileNode &pLine)
{
    // Turning values into text lets one comparison cover a line of mixed types, but it hides the
    // stored type. Tests that care about the type look at mType as well.
    std::vector<std::string> lTexts;
    for (const PqxFileValue &lValue : pLine.mValues)
        lTexts.push_back(lValue.AsText());
    return lTexts;
}

/// The flag letters (fourth value) of every line of the block, by property name.
std::vector<std::pair<std::string, std::string>> Writer6Flags(const PqxFileNode &pBlock)
{
    std::vector<std::pair<std::string, std::string>> lFlags;
    // Index 2 holds the letters when a line runs name, type, flags. With mProperties70Mode on, a
    // further type name comes before them and they move to index 3, so this helper suits
    // Properties60 blocks.
    for (const PqxFileNode *lLine : pBlock.Children("Property"))
        lFlags.emplace_back(lLine->mValues.at(0).mText, lLine->mValues.at(2).mText);
    return lFlags;
}

// Fills in the name alone; a test that needs the class or the generic mark sets them on the
// returned entry.
Version6DefinitionList::Entry Writer6Entry(const char *pTypeName)
{
    Version6DefinitionList::Entry lEntry;
    lEntry.mTypeName = pTypeName;
    return lEntry;
}

} // namespace

// Both helpers write through WriteInto6 and look at the parsed result, so the tests judge what a
// reader would find and not the calls the writer made.
class PqxWriter6Properties : public Writer6Fixture
{
protected:
    /// The "Property" line of one property, written in the encoding.
    PqxFileNode WriteLine6(Pqx6TestWriter &pWriter, const KPqxProperty &pProperty, bool pBinary)
    {
        const PqxFileTree lTree = WriteInto6(pWriter, pBinary, [&] { pWriter.WriteProperty(pProperty, false); });
        const PqxFileNode *lLine = lTree.Find("Property");
        // Returns a copy, because the tree ends with this function. When no line was written the
        // result is a default node with an empty name, which is how the tests recognise a property
        // that was left out.
        return lLine ? *lLine : PqxFileNode();
    }
    PqxFileTree WriteBlock6(Pqx6TestWriter &pWriter, KPqxObject *pObject)
    {
        return WriteInto6(pWriter, true, [&] { pWriter.WritePropertyBlock(pObject); });
    }
};

// Covers the order of the values in a line, the flag letters and the treatment of numeric limits.
// One writer serves all the lines, so a mode switched on for one check has to be switched off
// again.
TEST_F(PqxWriter6Properties, LinesCarryNameTypeFlagsAndValues)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    KPqxObject *lObject = KPqxObject::Create(mManager, "values");
    const KPqxProperty lRoll = Writer6Property(lObject, DTNumber, "Roll", 0.5, ePqxDouble);
    EXPECT_EQ(Writer6Texts(WriteLine6(*lWriter, lRoll, true)), (std::vector<std::string>{"Roll", "double", "", "0.5"}));
    // In this mode a second type name, "Number", stands between the type and the flags.
    lWriter->mProperties70Mode = true;
    EXPECT_EQ(Writer6Texts(WriteLine6(*lWriter, lRoll, true)),
              (std::vector<std::string>{"Roll", "double", "Number", "", "0.5"}));
    lWriter->mProperties70Mode = false;

    // No limits were set, so the value itself stands in for both: value 2, minimum 2, maximum 2.
    // Bit 8 adds the plus sign; the same flags without it give "AU" below.
    KPqxProperty lLevel = Writer6Property(lObject, DTInteger, "Level", 2, ePqxInt, 1 | 2 | 8);
    EXPECT_EQ(Writer6Texts(WriteLine6(*lWriter, lLevel, true)),
              (std::vector<std::string>{"Level", DTInteger.GetName().BufferConst(), "A+U", "2", "2", "2"}));
    // Limits made up for the line must not be stored in the property, or writing would change the
    // scene.
    EXPECT_FALSE(lLevel.HasMinLimit()) << "the property keeps its unbounded limits";
    EXPECT_FALSE(lLevel.HasMaxLimit());

    KPqxProperty lShort = Writer6Property(lObject, DTShort, "Short", int16_t(1), ePqxShort, 1 | 2);
    // Limits are cut toward zero for an integer type: -1.7 becomes -1, where rounding down would
    // give -2, and 3.9 becomes 3.
    lShort.SetLimits(-1.7, 3.9);
    const PqxFileNode lShortLine = WriteLine6(*lWriter, lShort, true);
    EXPECT_EQ(Writer6Texts(lShortLine), (std::vector<std::string>{"Short", DTShort.GetName().BufferConst(), "AU",
                                                                  "1", "-1", "3"}));
    // Index 4 is the minimum. It is stored as a short like the value itself, not as a wider
    // integer.
    EXPECT_EQ(lShortLine.mValues.at(4).mType, 'Y');

    KPqxProperty lLower = Writer6Property(lObject, DTInteger, "Lower", 5, ePqxInt, 1 | 2);
    // With one limit set, the open one no longer takes the value 5, as it did for Level, but the
    // end of the integer range.
    lLower.SetMinLimit(-3.5);
    EXPECT_EQ(Writer6Texts(WriteLine6(*lWriter, lLower, true)).back(), std::to_string(INT32_MAX))
        << "an unbounded limit beside a bounded one is held within the integer's range";

    // Bit 64 still writes the line, with the letter H, whereas bit 32 on the next property
    // suppresses the line altogether.
    KPqxProperty lHidden = Writer6Property(lObject, DTNumber, "Hidden", 1.0, ePqxDouble, 64);
    EXPECT_EQ(Writer6Texts(WriteLine6(*lWriter, lHidden, true)).at(2), "H");
    KPqxProperty lNever = Writer6Property(lObject, DTNumber, "Never", 1.0, ePqxDouble, 32);
    EXPECT_TRUE(WriteLine6(*lWriter, lNever, true).mName.empty());
    lObject->Destroy();
}

// Checks the stored type letter along with the value, since a number of the wrong width could
// still read back equal.
TEST_F(PqxWriter6Properties, EveryValueTypeIsWrittenInItsForm)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    KPqxObject *lObject = KPqxObject::Create(mManager, "values");
    // Skips name, type and flags. The bound of three is limited by the line's length, so a missing
    // line yields an empty list and a failed expectation, not an iterator past the end.
    const auto lValuesAfterFlags = [&](const KPqxProperty &pProperty) {
        const PqxFileNode lLine = WriteLine6(*lWriter, pProperty, true);
        return std::vector<PqxFileValue>(lLine.mValues.begin() + std::min<ptrdiff_t>(3, ptrdiff_t(lLine.mValues.size())),
                                         lLine.mValues.end());
    };
    // Infinity and NaN must pass from half to float unchanged. NaN never equals itself, so it is
    // tested by isnan, and the equality check is made for infinity alone.
    for (const float lHalf : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        const std::vector<PqxFileValue> lValues =
            lValuesAfterFlags(Writer6Property(lObject, DTHalfFloat, "Half", KPqxFloatToHalf(lHalf), ePqxHalfFloat));
        ASSERT_EQ(lValues.size(), 1u);
        EXPECT_EQ(lValues[0].mType, 'F');
        EXPECT_EQ(std::isnan(lValues[0].AsReal()), std::isnan(lHalf));
        if (!std::isnan(lHalf)) {
            EXPECT_EQ(lValues[0].AsReal(), lHalf);
        }
    }
    pqxHalfFloat lSubnormal;
    // The smallest half above zero: a fraction of 1/1024 times 2 to the power -14, which is 2 to
    // the power -24. Treating subnormals as zero would fail here.
    lSubnormal.mValue = 0x0001;
    const std::vector<PqxFileValue> lSmall =
        lValuesAfterFlags(Writer6Property(lObject, DTHalfFloat, "Small", lSubnormal, ePqxHalfFloat));
    EXPECT_EQ(lSmall.at(0).AsReal(), std::ldexp(1.0, -24));

    KTime lSecond;
    lSecond.SetSeconds(1.0);
    const std::vector<PqxFileValue> lTime = lValuesAfterFlags(Writer6Property(lObject, DTTime, "When", lSecond, ePqxTime));
    ASSERT_EQ(lTime.size(), 1u);
    EXPECT_EQ(lTime[0].mType, 'L');
    // Time is written as the raw 64-bit count that Get returns, not as the number of seconds.
    EXPECT_EQ(lTime[0].mInteger, lSecond.Get());

    // One array serves the three vector types, each taking as many leading elements as it has
    // components. The numbers are exact in binary, so they can be compared without a tolerance.
    const double lFour[4] = {1.5, -2, 3, 4};
    struct VectorRow
    {
        const KPqxDataType *mType;
        EPqxType mValueType;
        size_t mCount;
    };
    for (const VectorRow &lRow : {VectorRow{&DTVector2, ePqxDouble2, 2}, VectorRow{&DTVector, ePqxDouble3, 3},
                                  VectorRow{&DTVector4, ePqxDouble4, 4}}) {
        KPqxProperty lVector = KPqxProperty::CreateOnObject(lObject, *lRow.mType, ("V" + std::to_string(lRow.mCount)).c_str());
        lVector.Set(lFour, lRow.mValueType);
        const std::vector<PqxFileValue> lValues = lValuesAfterFlags(lVector);
        ASSERT_EQ(lValues.size(), lRow.mCount);
        for (size_t i = 0; i < lRow.mCount; ++i)
            EXPECT_EQ(lValues[i].AsReal(), lFour[i]);
    }

    KPqxProperty lItems = Writer6Property(lObject, DTEnum, "Items", 1, ePqxEnum, 2);
    for (const char *lItem : {"a", "b", "c"})
        lItems.AddEnumValue(lItem);
    // The item list comes last in the line, after the value, as one text joined by tildes.
    EXPECT_EQ(lValuesAfterFlags(lItems).back().mText, "a~b~c");
    lObject->Destroy();
}

// Uses the text encoding, where a blob has to be split. A large blob and an empty one show both
// ends of the rule.
TEST_F(PqxWriter6Properties, BlobsAreCutIntoRawChunksOfTheTextLimit)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(0);
    KPqxObject *lObject = KPqxObject::Create(mManager, "blobs");
    std::string lBytes(5000, '\0');
    // The pattern runs through all 256 byte values, zero and those above 127 included, so the
    // encoder meets bytes that could not stand in text as they are.
    for (size_t i = 0; i < lBytes.size(); ++i)
        lBytes[i] = char(i * 7 + 3);
    for (const size_t lSize : {size_t(5000), size_t(0)}) {
        SCOPED_TRACE(lSize);
        KPqxBlob lBlob;
        lBlob.Assign(lBytes.data(), int(lSize));
        const KPqxProperty lProperty = Writer6Property(lObject, DTBlob, ("Blob" + std::to_string(lSize)).c_str(), lBlob, ePqxBlob);
        const PqxFileNode lLine = WriteLine6(*lWriter, lProperty, false);
        // Name, type, flags and the size in bytes. The data itself is not among the values but in
        // a child of the line.
        ASSERT_EQ(lLine.mValues.size(), 4u);
        EXPECT_EQ(lLine.mValues[3].AsInteger(), int64_t(lSize));
        EXPECT_TRUE(lLine.mHasBlock);
        // An empty blob still writes its size, 0, and opens a block, but puts no BinaryData child
        // in it.
        if (lSize == 0) {
            EXPECT_TRUE(lLine.mChildren.empty());
            continue;
        }
        ASSERT_EQ(lLine.Count("BinaryData"), 1);
        // 762 bytes a chunk, each written as its base-64 text of at most 1016 characters.
        const std::vector<PqxFileValue> &lChunks = lLine.Find("BinaryData")->mValues;
        // Six full chunks hold 4572 of the 5000 bytes, and the seventh takes the remaining 428. A
        // full chunk is 254 groups of three bytes, which gives 254 times 4, or 1016 characters.
        EXPECT_EQ(lChunks.size(), 7u);
        for (const PqxFileValue &lChunk : lChunks)
            EXPECT_LE(lChunk.mText.size(), 1016u);
    }
    lObject->Destroy();
}

// Goes through what a block may hold: a node with an attribute written inside it, a node whose
// geometry is written elsewhere, an instance that shares its source's values, and an object
// compared with its class template.
TEST_F(PqxWriter6Properties, BlocksHoldInlineAttributesMarkedAndLeaveOutWhatIsShared)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    KPqxScene *lScene = NewScene();
    KPqxNode *lEye = PqxSceneAddNode(*lScene, nullptr, "Eye");
    KPqxCamera *lCamera = KPqxCamera::Create(lScene, "eye");
    lEye->SetNodeAttribute(lCamera);
    PqxFileTree lTree = WriteBlock6(*lWriter, lEye);
    const PqxFileNode *lBlock = lTree.Find("Properties60");
    ASSERT_NE(lBlock, nullptr);
    int lNodeLines = 0;
    // Counts the node's own properties, which come first in the block; the count then marks where
    // the lines of the camera begin.
    for (KPqxProperty lProperty = lEye->GetFirstProperty(); lProperty.IsValid(); lProperty = lEye->GetNextProperty(lProperty))
        ++lNodeLines;
    const std::vector<std::pair<std::string, std::string>> lFlags = Writer6Flags(*lBlock);
    // Without extra lines the loop below would never meet a camera property and would prove
    // nothing about the letter N.
    ASSERT_GT(lFlags.size(), size_t(lNodeLines));
    // Lines before the boundary must lack the N and lines from it on must have it, so both a
    // missing and a misplaced mark fail.
    for (size_t i = 0; i < lFlags.size(); ++i)
        EXPECT_EQ(lFlags[i].second.find('N') != std::string::npos, i >= size_t(lNodeLines)) << lFlags[i].first;

    KPqxNode *lPath = PqxSceneAddNode(*lScene, nullptr, "Path");
    lPath->SetNodeAttribute(KPqxNurbsCurve::Create(lScene, "path"));
    lTree = WriteBlock6(*lWriter, lPath);
    ASSERT_NE(lTree.Find("Properties60"), nullptr);
    EXPECT_EQ(lTree.Find("Properties60")->Count("Property"), lNodeLines) << "a separate geometry is left out";

    TestThing *lSource = MakeThing("source");
    auto *lInstance = static_cast<TestThing *>(lSource->Clone(1));
    // Makes sure that the clone refers to its source; the empty block expected next depends on
    // that link.
    ASSERT_EQ(lInstance->GetReferencedObject(), lSource);
    lTree = WriteBlock6(*lWriter, lInstance);
    ASSERT_NE(lTree.Find("Properties60"), nullptr) << "the block is written also when empty";
    EXPECT_EQ(lTree.Find("Properties60")->Count("Property"), 0);
    const double lOther = 9.5;
    // Setting a value on the instance makes it the instance's own, so this one property is now
    // written while the rest still comes from the source.
    lInstance->Alpha.Set(&lOther, ePqxDouble);
    lTree = WriteBlock6(*lWriter, lInstance);
    EXPECT_EQ(Writer6Flags(*lTree.Find("Properties60")), (std::vector<std::pair<std::string, std::string>>{{"Alpha", ""}}));

    // With templates, what still holds the class default is left out.
    lWriter->mPropertyTemplateMode = true;
    lWriter->mProperties70Mode = true;
    lSource->Beta.Set(&lOther, ePqxInt);
    lTree = WriteBlock6(*lWriter, lSource);
    const PqxFileNode *lTemplated = lTree.Find("Properties70");
    ASSERT_NE(lTemplated, nullptr);
    std::vector<std::string> lNames;
    for (const PqxFileNode *lLine : lTemplated->Children("Property"))
        lNames.push_back(lLine->mValues.at(0).mText);
    // Alpha is absent because it was changed on the instance, not on lSource, which still holds
    // the class default for it.
    EXPECT_EQ(lNames, (std::vector<std::string>{"Beta"}));
    // The instance goes first, while the source it refers to still exists.
    lInstance->Destroy();
    lSource->Destroy();
    lScene->Destroy();
}

// Looks at the header's values and at what the return value promises: true means a field is open
// and must be closed, false means nothing was begun.
TEST_F(PqxWriter6Properties, HeadersNameTheObjectAndItsReference)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    KPqxScene *lScene = NewScene();
    KPqxNode *lCube = PqxSceneAddTriangle(*lScene, "Cube");
    bool lWritten = false;
    const auto lHeader = [&](KPqxObject *pObject, const char *pType) {
        return WriteInto6(*lWriter, true, [&] {
            lWritten = lWriter->WriteObjectHeader(pObject, pType);
            // Closes the field that a successful header leaves open. After a refusal there is
            // none, and an extra end would upset the nesting of the file.
            if (lWritten)
                lWriter->GetFile()->FieldWriteEnd();
        });
    };
    PqxFileTree lTree = lHeader(lCube, "Model");
    EXPECT_TRUE(lWritten);
    ASSERT_NE(lTree.Find("Model"), nullptr);
    EXPECT_EQ(Writer6Texts(*lTree.Find("Model")), (std::vector<std::string>{"Model::Cube", "Mesh"}));
    // Without a type name there is nothing to call the field, so no header is written and the
    // answer is false.
    lTree = lHeader(lCube, nullptr);
    EXPECT_FALSE(lWritten);
    EXPECT_EQ(lTree.Root().Count("Model"), 0);

    TestThing *lSource = MakeThing("source");
    auto *lInstance = static_cast<TestThing *>(lSource->Clone(1));
    // An instance needs the name under which its source is listed. With no table set, the header
    // is refused with a warning, not written without its reference.
    lTree = lHeader(lInstance, "Thing");
    EXPECT_FALSE(lWritten) << "no reference table";
    EXPECT_EQ(lTree.Root().Count("Thing"), 0) << "nothing is left open";
    KString lWarnings;
    lWriter->GetWarnings(lWarnings);
    EXPECT_NE(std::string(lWarnings.BufferConst()).find("not in the document references"), std::string::npos);
    std::vector<KPqxWriterPqx6::ReferenceEntry> lTable = {{lSource, "Reference_1"}};
    // The writer keeps just a pointer to this local table, so it is reset after the one write that
    // needs it.
    lWriter->mReferenceTable = &lTable;
    lTree = lHeader(lInstance, "Thing");
    lWriter->mReferenceTable = nullptr;
    EXPECT_TRUE(lWritten);
    ASSERT_NE(lTree.Find("Thing"), nullptr);
    const std::vector<std::string> lValues = Writer6Texts(*lTree.Find("Thing"));
    // The usual two values are followed by the word ReferenceTo and the name the table gives for
    // the source.
    ASSERT_EQ(lValues.size(), 4u);
    EXPECT_EQ(lValues[2], "ReferenceTo");
    EXPECT_EQ(lValues[3], "Reference_1");
    lInstance->Destroy();
    lSource->Destroy();
    lScene->Destroy();
}

// Covers when the flags are written as well as how they are masked. An ordinary object is measured
// against zero and an instance against its source, each by the low twenty bits.
TEST_F(PqxWriter6Properties, ObjectFlagsKeepTheLowTwentyBits)
{
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    struct Row
    {
        uint32_t mSource;
        uint32_t mObject;
        bool mInstance;
        int mWritten;
    };
    // 0x300000 has no low bits and writes nothing, while 0x100003 is cut to 3. An instance with 0
    // under a source with 2 must write the 0, or a reader would take over the 2. Under 0x100000
    // the low bits agree and nothing is written.
    for (const Row &lRow : {Row{0, 0x5, false, 5}, Row{0, 0x300000, false, -1}, Row{0, 0x100003, false, 3},
                            Row{0x2, 0, true, 0}, Row{0x100000, 0, true, -1}, Row{0, 0, false, -1}}) {
        SCOPED_TRACE(std::to_string(lRow.mSource) + " " + std::to_string(lRow.mObject));
        TestThing *lSource = MakeThing("source");
        lSource->SetAllObjectFlags(lRow.mSource);
        KPqxObject *lObject = lRow.mInstance ? lSource->Clone(1) : lSource;
        lObject->SetAllObjectFlags(lRow.mObject);
        const PqxFileTree lTree = WriteInto6(*lWriter, true, [&] { lWriter->WriteObjectFlags(lObject); });
        const PqxFileNode *lFlags = lTree.Find("ObjectFlags");
        // Here -1 stands for an absent field, which keeps it apart from a field that was written
        // with 0.
        EXPECT_EQ(lFlags ? int(lFlags->mValues.at(0).AsInteger()) : -1, lRow.mWritten);
        // In rows without an instance both pointers name the same object, which must not be
        // destroyed twice.
        if (lObject != lSource)
            lObject->Destroy();
        lSource->Destroy();
    }
}

// Marking can change an entry in either direction, so the rows start from the opposite of what is
// expected. TestThing appears with both marks and keeps each, which shows that other classes are
// left alone.
TEST_F(PqxWriter6Properties, DedicatedClassesAreNotGeneric)
{
    struct Row
    {
        KPqxClassId mClass;
        bool mBefore;
        bool mAfter;
    };
    const Row cRows[] = {{KPqxCollectionExclusive::ClassId, false, true},
                         {KPqxCollection::ClassId, true, false},
                         {KPqxSurfacePhong::ClassId, true, false},
                         {KPqxMesh::ClassId, true, false},
                         {KPqxCamera::ClassId, true, false},
                         {KPqxNode::ClassId, true, false},
                         {TestThing::ClassId, true, true},
                         {TestThing::ClassId, false, false}};
    Version6DefinitionList lList;
    for (const Row &lRow : cRows)
    {
        Version6DefinitionList::Entry lEntry = Writer6Entry(lRow.mClass.GetName().BufferConst());
        lEntry.mClassId = lRow.mClass;
        lEntry.mGeneric = lRow.mBefore;
        lList.mEntries.push_back(lEntry);
    }
    const Owned<Pqx6TestWriter> lWriter = NewWriter6(1);
    // Changes the entries in place and keeps their order, so the loop can compare them with the
    // rows by index.
    lWriter->MarkGenericTypes(lList);
    for (size_t i = 0; i < std::size(cRows); ++i)
        EXPECT_EQ(lList.mEntries[i].mGeneric, cRows[i].mAfter) << lList.mEntries[i].mTypeName.BufferConst();
}

// Needs neither a writer nor a scene, as the list works on its own; hence a plain TEST without the
// fixture.
TEST(PqxWriter6DefinitionList, EntriesMoveByName)
{
    struct Row
    {
        std::vector<std::string> mBefore;
        const char *mName;
        int mPosition;
        std::vector<std::string> mAfter;
    };
    // Taking the entry out comes before putting it in: Clip moved to 1 lands between Model and
    // Deformer. A position past the end, such as 7 in a list of three, means the end. A name that
    // is not in the list changes nothing.
    const Row cRows[] = {{{"Deformer", "Model"}, "Model", 0, {"Model", "Deformer"}},
                         {{"Deformer", "Model"}, "Folder", -1, {"Deformer", "Model"}},
                         {{"Model", "Deformer", "Clip"}, "Model", 7, {"Deformer", "Clip", "Model"}},
                         {{"Model", "Deformer", "Clip"}, "Clip", -1, {"Model", "Deformer", "Clip"}},
                         {{"Model", "Deformer", "Clip"}, "Clip", 1, {"Model", "Clip", "Deformer"}}};
    for (const Row &lRow : cRows) {
        Version6DefinitionList lList;
        for (const std::string &lName : lRow.mBefore)
            lList.mEntries.push_back(Writer6Entry(lName.c_str()));
        lList.MoveEntry(lRow.mName, lRow.mPosition);
        std::vector<std::string> lAfter;
        for (const Version6DefinitionList::Entry &lEntry : lList.mEntries)
            lAfter.push_back(lEntry.mTypeName.BufferConst());
        EXPECT_EQ(lAfter, lRow.mAfter) << lRow.mName << " " << lRow.mPosition;
    }
    Version6DefinitionList lList;
    lList.mEntries.push_back(Writer6Entry("Model"));
    // Compares addresses: Find hands out the entry inside the list, not a copy, so a change made
    // through it reaches the list.
    EXPECT_EQ(lList.Find("Model"), &lList.mEntries[0]);
    // The search respects upper and lower case, and a null name simply finds nothing.
    EXPECT_EQ(lList.Find("model"), nullptr);
    EXPECT_EQ(lList.Find(nullptr), nullptr);
}

} // namespace pqxsdk_2012_0::test::writer6_properties
