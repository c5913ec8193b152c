// Node attributes of the three native readers: the kind keywords of each version, creation from
// a reference with the class template, version-6 sharing by name, the version-5 model record,
// the fields of markers, skeletons and nulls, and attributes attached through a whole read.
#include "ObjectsFixture.h"

#include "core/documents/KPqxScene.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxNodeAttribute.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxClassTemplates.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNode.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxVideo.h"
#include "support/pqx/PqxDefinitionsFile.h"

#include <functional>

namespace pqxsdk_2012_0::test {
namespace {

/// What a kind keyword makes: the class (empty for nothing), the attribute type (0 for an
/// object that is no attribute) and the marker or skeleton type (-1 for other kinds).
struct KindRow
{
    const char *mKeyword;
    const char *mClass;
    int mType;
    int mSubType;
};

/// The rows every version shares.
const std::vector<KindRow> cCommonKinds = {
    {"Null", "KPqxNull", 1, -1},
    {"Marker", "KPqxMarker", 2, 0},
    {"OpticalMarker", "KPqxMarker", 2, 1},
    {"FKEffector", "KPqxMarker", 2, 2},
    {"IKEffector", "KPqxMarker", 2, 3},
    {"Root", "KPqxSkeleton", 3, 0},
    {"Limb", "KPqxSkeleton", 3, 1},
    {"LimbNode", "KPqxSkeleton", 3, 2},
    {"Effector", "KPqxSkeleton", 3, 3},
    {"Camera", "KPqxCamera", 7, -1},
    {"CameraSwitcher", "KPqxCameraSwitcher", 9, -1},
    {"Light", "KPqxLight", 10, -1},
    {"Optical", "KPqxOpticalReference", 11, -1},
};

// Takes the base rows by value, so `cCommonKinds` stays as it is while each test adds its
// version's own rows. The result keeps the common rows first and in order, which matters because
// the tests match a row to its record or node by position.
std::vector<KindRow> With(std::vector<KindRow> pRows, std::initializer_list<KindRow> pMore)
{
    pRows.insert(pRows.end(), pMore);
    return pRows;
}

// Compares one row with what a reader made for it. The asserts leave only this helper, so after a
// fatal failure the caller still goes on to its next row; the trace names the keyword the failure
// belongs to.
void ExpectKind(const KindRow &pRow, KPqxObject *pObject)
{
    SCOPED_TRACE(pRow.mKeyword);
    // A row without a class expects no object at all, which differs from type 0 below, where an
    // object exists but is no attribute.
    if (!*pRow.mClass) {
        EXPECT_EQ(pObject, nullptr);
        return;
    }
    ASSERT_NE(pObject, nullptr);
    EXPECT_STREQ(pObject->GetRuntimeClassId().GetName(), pRow.mClass);
    auto *lAttribute = KPqxCast<KPqxNodeAttribute>(pObject);
    // A failed cast counts as type 0. That lets one comparison cover both cases: "Camera" must
    // give 7, while "NodeAttribute_Mesh" must not cast and so gives 0.
    EXPECT_EQ(lAttribute ? lAttribute->GetAttributeType() : 0, pRow.mType);
    // The sub-type is compared only for markers and skeletons, so the -1 of the other rows never
    // takes part in a check.
    if (auto *lMarker = KPqxCast<KPqxMarker>(pObject)) {
        EXPECT_EQ(int(lMarker->GetType()), pRow.mSubType);
    }
    if (auto *lSkeleton = KPqxCast<KPqxSkeleton>(pObject)) {
        EXPECT_EQ(int(lSkeleton->GetSkeletonType()), pRow.mSubType);
    }
}

// Compares each component by itself, so a failure shows which of the three is off;
// EXPECT_DOUBLE_EQ allows for rounding in the last places.
void ExpectXyz(const pqxDouble3 &pValue, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(pValue[0], x);
    EXPECT_DOUBLE_EQ(pValue[1], y);
    EXPECT_DOUBLE_EQ(pValue[2], z);
}

/// Version-7 "NodeAttribute" records in the "Objects" block, read through the dispatch.
class PqxNodeAttributes7 : public ObjectsFixture
{
protected:
    PqxNodeAttributes7()
        : ObjectsFixture(7100)
    {
    }

    /// A record of the id and kind holding the number properties.
    PqxFixtureField &Attribute(int64_t pId, const char *pKind,
                               std::initializer_list<std::pair<const char *, double>> pNumbers = {})
    {
        // The name follows from the id, so id 3 is written as "NodeAttribute::A3" and records of
        // different ids have different names.
        std::string lName = "NodeAttribute::A";
        lName.append(std::to_string(pId));
        return Record("NodeAttribute", {pId, lName.c_str(), pKind}, pNumbers);
    }

    /// Every record read, in both encodings, then the check.
    void ReadAll(const std::function<void(KPqxReaderNative7 &)> &pCheck,
                 const std::function<void(KPqxReaderNative7 &)> &pBefore = nullptr)
    {
        // Each encoding gets a reader and a scene of its own, so nothing read from the binary form
        // can satisfy a check on the text form. The manager is shared by both passes, so classes
        // registered with it outlive a single pass.
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            auto lReader = Open<KPqxReaderNative7>(lBinary);
            if (pBefore)
                pBefore(*lReader);
            KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
            // Only "NodeAttribute" records are asked for, so the check sees the objects as the
            // record reader left them, found by id in the reader.
            std::vector<KString> lTypes = Types({"NodeAttribute"});
            // If the read fails, the assert leaves this method, so the check does not run and
            // neither does a remaining encoding.
            ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
            pCheck(*lReader);
        }
    }
};

TEST_F(PqxNodeAttributes7, EveryKeywordMakesItsKindAndOthersAClassOfTheirOwn)
{
    // The added rows hold the cases special to version 7. "null" and "limbnode" show that keywords
    // are matched by case, and "Mesh", "Nurb" and "Patch" become plain object classes here,
    // although version 6 makes geometry from the same words.
    const std::vector<KindRow> cRows = With(cCommonKinds, {
                                                              {"CameraStereo", "KPqxCameraStereo", 8, -1},
                                                              {"LodGroup", "KPqxLodGroup", 18, -1},
                                                              {"CachedEffect", "KPqxCachedEffect", 20, -1},
                                                              {"null", "NodeAttribute_null", 0, -1},
                                                              {"limbnode", "NodeAttribute_limbnode", 0, -1},
                                                              {"Mesh", "NodeAttribute_Mesh", 0, -1},
                                                              {"Nurb", "NodeAttribute_Nurb", 0, -1},
                                                              {"Patch", "NodeAttribute_Patch", 0, -1},
                                                          });
    // Ids start at 1 because a record of id 0 yields nothing. They then follow the row order:
    // "Null" is 1, "Optical" is 13 and the first added row, "CameraStereo", is 14.
    int64_t lId = 1;
    for (const KindRow &lRow : cRows)
        Attribute(lId++, lRow.mKeyword, {{"Weight", 0.5}});
    ReadAll([&](KPqxReaderNative7 &pReader) {
        // The counter lives inside the check because the check runs once per encoding. Declared
        // outside, it would go on at 22 in the second pass and look up ids that no record has.
        int64_t lRead = 1;
        for (const KindRow &lRow : cRows) {
            KPqxObject *lObject = pReader.GetObjectById(lRead++);
            ExpectKind(lRow, lObject);
            // Every kind reads the record's property block.
            EXPECT_DOUBLE_EQ(Number(lObject, "Weight"), 0.5) << lRow.mKeyword;
        }
    });
}

TEST_F(PqxNodeAttributes7, UnknownKindsRegisterOneClassThatDerivesFromTheObject)
{
    // Two records of one unknown kind with different weights: the class must be shared, while the
    // values must stay with each object.
    Attribute(1, "Foo", {{"Weight", 2.5}});
    Attribute(2, "Foo", {{"Weight", 3.5}});
    Attribute(0, "Null");
    ReadAll([&](KPqxReaderNative7 &pReader) {
        KPqxObject *lFirst = pReader.GetObjectById(1);
        KPqxObject *lSecond = pReader.GetObjectById(2);
        // Both objects are dereferenced below, so a missing one ends this check; the assert leaves
        // the lambda only, and the other encoding is still tested.
        ASSERT_TRUE(lFirst && lSecond);
        EXPECT_STREQ(lFirst->GetRuntimeClassId().GetName(), "NodeAttribute_Foo");
        EXPECT_EQ(lFirst->GetRuntimeClassId(), lSecond->GetRuntimeClassId());
        // The class hangs directly under the base object class, which is why the cast to a node
        // attribute on the next line has to fail.
        EXPECT_EQ(lFirst->GetRuntimeClassId().GetParent(), KPqxObject::ClassId);
        EXPECT_FALSE(KPqxCast<KPqxNodeAttribute>(lFirst));
        EXPECT_DOUBLE_EQ(Number(lFirst, "Weight"), 2.5);
        EXPECT_DOUBLE_EQ(Number(lSecond, "Weight"), 3.5);
        EXPECT_EQ(pReader.GetData()->mObjectsById.count(0), 0u) << "id 0 yields nothing";
        // The same rule reached by a direct call: "Null" is a known keyword, so the null result
        // can only come from the id 0.
        EXPECT_EQ(pReader.ReadNodeAttribute("Null", "N", 0, nullptr), nullptr);
    });
}

TEST_F(PqxNodeAttributes7, ALightTakesTheRegisteredLightClassOrNothing)
{
    Attribute(1, "Light");
    // The same class name is registered twice in turn, first with a light as parent, then with a
    // null, so the two passes differ only in what the class derives from.
    for (const bool lDerivesFromLight : {true, false}) {
        SCOPED_TRACE(lDerivesFromLight ? "a light class" : "a null class");
        const KPqxClassId lClass =
            lDerivesFromLight ? mManager->RegisterClass("ORVTLightDefinition", KPqxLight::ClassId, KPqxLight::Allocate)
                              : mManager->RegisterClass("ORVTLightDefinition", KPqxNull::ClassId, KPqxNull::Allocate);
        ReadAll([&](KPqxReaderNative7 &pReader) {
            KPqxObject *lLight = pReader.GetObjectById(1);
            if (lDerivesFromLight) {
                ASSERT_NE(lLight, nullptr);
                // The exact runtime class is compared, since a cast to KPqxLight would also
                // succeed for an ordinary light and would not show that the registered class was
                // used.
                EXPECT_EQ(lLight->GetRuntimeClassId(), lClass);
            } else {
                // A registered class that is no light is not replaced by the built-in light class;
                // the record yields no object.
                EXPECT_EQ(lLight, nullptr);
            }
        });
        // The class must go before the next pass registers the name again, and before other code
        // sees it in this manager. This line is reached even when a check above fails, because
        // those asserts leave only the lambda or `ReadAll`.
        mManager->UnregisterClass(lClass);
    }
}

TEST_F(PqxNodeAttributes7, AReferenceOfTheKindIsClonedWithTheClassTemplate)
{
    Attribute(1, "Null");
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        KPqxObject *lTemplate = KPqxClassTemplates::CreateTemplate(*mManager, KPqxNull::ClassId);
        const double lMarker = 2.5;
        // The template gets a property that the test adds itself. Finding it with 2.5 on a result
        // shows that the template was applied to that object.
        KPqxProperty::CreateOnObject(lTemplate, DTNumber, "TemplateMarker").Set(&lMarker, ePqxDouble);
        // The template has to be in the reader's data before the first attribute is read, because
        // the reads below are expected to pick it up from there.
        KPqxClassTemplates::Adopt(lReader->GetData()->mClassTemplates, lTemplate, true);
        KPqxNull *lHeld = KPqxNull::Create(mManager, "held");
        // The size 7.0 marks this reference: a new null has 100.0, so the size of the result tells
        // a clone from a fresh object.
        lHeld->Size.Set(7.0);
        KPqxNull *lUnloadable = KPqxNull::Create(mManager, "unloadable");
        // Clears the content-loaded bit alone and keeps the other flags, so this reference differs
        // from the held one in that state and in its size, which stays at the default.
        lUnloadable->SetAllObjectFlags(lUnloadable->GetAllObjectFlags() & ~uint32_t(KPqxObject::eContentLoaded));
        // A reference of another class than the record's kind; it cannot serve as the start of a
        // null, so the reader has to make a new one.
        KPqxVideo *lVideo = KPqxVideo::Create(mManager, "video");
        KPqxFile &lFile = *FileOf(*lReader);
        ASSERT_TRUE(lFile.FieldReadBegin("Objects") && lFile.FieldReadBlockBegin());
        for (KPqxObject *lReference : std::initializer_list<KPqxObject *>{lHeld, lUnloadable, lVideo}) {
            SCOPED_TRACE(lReference->GetName());
            // Index 0 opens the same single record in each round, so the three references are
            // tried against identical file data. The block and the field are closed again after
            // the read, which the next round relies on.
            ASSERT_TRUE(lFile.FieldReadBeginInstance("NodeAttribute", 0) && lFile.FieldReadBlockBegin());
            auto *lNull = KPqxCast<KPqxNull>(lReader->ReadNodeAttribute("Null", "N", 1, lReference));
            lFile.FieldReadBlockEnd();
            lFile.FieldReadEnd();
            ASSERT_NE(lNull, nullptr);
            // A clone of a loaded null, the null itself when its content cannot load, else new.
            EXPECT_EQ(lNull == lReference, lReference == lUnloadable);
            // The name is compared only for results that are new objects; for the reference handed
            // back as it is, this test states nothing about the name.
            if (lReference != lUnloadable) {
                EXPECT_STREQ(lNull->GetName(), "N");
            }
            // Traced by reference: the held null gives 7.0 through its clone, the unloadable one
            // still has its own 100.0, and the video leads to a new null with 100.0.
            EXPECT_DOUBLE_EQ(lNull->Size.Get(), lReference == lHeld ? 7.0 : 100.0);
            // Expected for all three results, so the template also reaches the clone and the
            // reference that is returned itself, not just newly made objects.
            EXPECT_DOUBLE_EQ(Number(lNull, "TemplateMarker"), 2.5);
        }
    }
}

/// The fields of markers, skeletons and nulls, read through version-7 records (the three
/// readers share them).
class PqxMarkerSkeletonFields : public PqxNodeAttributes7
{
protected:
    /// A "Properties" field of number fields.
    static PqxFixtureField &Properties(PqxFixtureField &pRecord,
                                       std::initializer_list<std::pair<const char *, double>> pNumbers = {})
    {
        // Each call adds another "Properties" field to the record, so call it once per record and
        // use the returned field to add values that are not single numbers, such as a colour.
        PqxFixtureField &lProperties = pRecord.Field("Properties");
        for (const auto &[lName, lValue] : pNumbers)
            lProperties.Field(lName).Double(lValue);
        return lProperties;
    }
    /// A legacy "Channel" of the name, with a "Default" when one is given.
    static PqxFixtureField &Channel(PqxFixtureField &pBlock, const char *pName, const double *pDefault = nullptr)
    {
        // The channel is returned so that calls can be nested: a "Color" channel holds the
        // component channels "X", "Y" and "Z" as fields of its own. Without a default and without
        // nested fields it is just the name.
        PqxFixtureField &lChannel = pBlock.Field("Channel").String(pName);
        if (pDefault)
            lChannel.Field("Default").Double(*pDefault);
        return lChannel;
    }

    template <typename T>
    static T *Of(KPqxReaderNative7 &pReader, int64_t pId)
    {
        // Reports a missing or wrongly typed object with its id and then returns null. A fatal
        // assert is not possible in a function that returns a value, so callers have to test the
        // result before using it.
        T *lObject = KPqxCast<T>(pReader.GetObjectById(pId));
        EXPECT_NE(lObject, nullptr) << pId;
        return lObject;
    }
};

TEST_F(PqxMarkerSkeletonFields, MarkerPropertiesAndLegacyColourChannels)
{
    // The default colour is taken from a fresh marker instead of being written out, so the checks
    // for untouched components hold whatever that default is.
    KPqxMarker *lFresh = KPqxMarker::Create(mManager, "fresh");
    const pqxDouble3 lDefault = lFresh->Color.Get();
    const double lHalf = 0.5;
    const double lQuarter = 0.25;
    // 1: only a colour; 2: every field.
    Properties(Attribute(1, "Marker")).Field("Color").Double(1).Double(0).Double(0);
    PqxFixtureField &lAll = Properties(Attribute(2, "Marker"), {{"Size", 20}});
    lAll.Field("Look").Int(3);
    lAll.Field("ShowLabel").Int(1);
    lAll.Field("IKPivot").Double(1).Double(2).Double(3);
    // 3: the legacy layout; a channel of another name first, "X" without a block, a second
    // "Color" channel that is not read, and reach values found after the channels.
    PqxFixtureField &lLegacy = Attribute(3, "IKEffector");
    Channel(lLegacy, "Other", &lQuarter);
    PqxFixtureField &lColor = Channel(lLegacy, "Color");
    // The only component that counts in this record: "Y" has a default of 0.5 and lies in the
    // first "Color" channel.
    Channel(lColor, "Y", &lHalf);
    lColor.Field("Channel").String("X");
    // "W" is no colour component, so its 0.25 must not turn up anywhere in the colour.
    Channel(lColor, "W", &lQuarter);
    Channel(Channel(lLegacy, "Color"), "Z", &lQuarter);
    lLegacy.Field("IKReachTranslation").Double(0.5);
    lLegacy.Field("IKReachRotation").Double(0.75);
    // 4: a "Color" channel without a block changes nothing.
    Attribute(4, "Marker").Field("Channel").String("Color");
    ReadAll([&](KPqxReaderNative7 &pReader) {
        if (KPqxMarker *lMarker = Of<KPqxMarker>(pReader, 1)) {
            // Only the colour was in the block; the lines after it check that absent fields leave
            // look, size and label at the values shown.
            ExpectXyz(lMarker->Color.Get(), 1, 0, 0);
            EXPECT_EQ(lMarker->Look.Get(), 5);
            EXPECT_DOUBLE_EQ(lMarker->Size.Get(), 100.0);
            EXPECT_FALSE(lMarker->ShowLabel.Get());
        }
        if (KPqxMarker *lMarker = Of<KPqxMarker>(pReader, 2)) {
            EXPECT_EQ(lMarker->Look.Get(), 3);
            EXPECT_DOUBLE_EQ(lMarker->Size.Get(), 20.0);
            EXPECT_TRUE(lMarker->ShowLabel.Get());
            ExpectXyz(lMarker->IKPivot.Get(), 1, 2, 3);
            ExpectXyz(lMarker->Color.Get(), lDefault[0], lDefault[1], lDefault[2]);
        }
        if (KPqxMarker *lMarker = Of<KPqxMarker>(pReader, 3)) {
            // Only the middle component changes. "X" had no value to read, and the 0.25 for "Z"
            // sits in the second "Color" channel, so both keep the default; a reader that merged
            // the channels would give 0.25 as the last component.
            ExpectXyz(lMarker->Color.Get(), lDefault[0], 0.5, lDefault[2]);
            EXPECT_EQ(lMarker->GetType(), KPqxMarker::IKEffector);
            // The field names have no spaces but the property names do: "IKReachTranslation" in
            // the record ends up as "IK Reach Translation" on the marker.
            EXPECT_DOUBLE_EQ(Number(lMarker, "IK Reach Translation"), 0.5);
            EXPECT_DOUBLE_EQ(Number(lMarker, "IK Reach Rotation"), 0.75);
            EXPECT_TRUE(lMarker->FindProperty("IK Reach Rotation").GetFlag(KPqxProperty::eAnimatable));
        }
        if (KPqxMarker *lMarker = Of<KPqxMarker>(pReader, 4))
            ExpectXyz(lMarker->Color.Get(), lDefault[0], lDefault[1], lDefault[2]);
    });
}

TEST_F(PqxMarkerSkeletonFields, ReachValuesNeedThePropertiesTheMarkerHasAlready)
{
    // The 0.5 is there to be passed over: the marker below lacks the property at the time the
    // value is read.
    Attribute(1, "IKEffector").Field("IKReachTranslation").Double(0.5);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative7>(lBinary);
        // An IK effector without its reach properties: its clone keeps the kind and lacks them.
        KPqxMarker *lReference = KPqxMarker::Create(mManager, "reference");
        // The type is set first and the reach properties are removed afterwards, which leaves a
        // marker that is an IK effector by type but has neither property.
        lReference->SetType(KPqxMarker::IKEffector);
        lReference->FindProperty("IK Reach Translation").Destroy();
        lReference->FindProperty("IK Reach Rotation").Destroy();
        KPqxFile &lFile = *FileOf(*lReader);
        // The fields are opened by hand because `ReadAll` reads whole records without a reference,
        // while this case needs one passed to `ReadNodeAttribute`.
        ASSERT_TRUE(lFile.FieldReadBegin("Objects") && lFile.FieldReadBlockBegin());
        ASSERT_TRUE(lFile.FieldReadBegin("NodeAttribute") && lFile.FieldReadBlockBegin());
        auto *lMarker = KPqxCast<KPqxMarker>(lReader->ReadNodeAttribute("IKEffector", "N", 1, lReference));
        ASSERT_NE(lMarker, nullptr);
        // The marker has to be a clone; if the reference itself came back, the checks below would
        // say nothing about how a clone is completed.
        ASSERT_NE(lMarker, lReference);
        // Created after the values were offered, with their defaults, animatable.
        for (const char *lName : {"IK Reach Translation", "IK Reach Rotation"}) {
            const KPqxProperty lProperty = lMarker->FindProperty(lName);
            ASSERT_TRUE(lProperty.IsValid()) << lName;
            // 0.0 and not the 0.5 of the record shows the order: the value finds no property to go
            // to, and the property is created only later with its default.
            EXPECT_DOUBLE_EQ(lProperty.Get<double>(ePqxDouble), 0.0) << lName;
            EXPECT_TRUE(lProperty.GetFlag(KPqxProperty::eAnimatable)) << lName;
        }
    }
}

TEST_F(PqxMarkerSkeletonFields, SkeletonFieldsByType)
{
    // The same size is stored in two places: directly in this record, and inside the "Properties"
    // block of the next one. The expected values differ by a factor of one hundred.
    Attribute(1, "LimbNode").Field("Size").Double(0.25);
    Properties(Attribute(2, "LimbNode"), {{"Size", 0.25}});
    PqxFixtureField &lLimb = Attribute(3, "Limb");
    lLimb.Field("LimbLength").Double(2);
    Properties(lLimb).Field("Color").Double(1).Double(0).Double(0);
    // Has the same colour as the limb above, but for a root it must be ignored; only the size is
    // taken from the block.
    PqxFixtureField &lRoot = Attribute(4, "Root");
    Properties(lRoot, {{"Size", 5}}).Field("Color").Double(1).Double(0).Double(0);
    // Gives a size in both places, 0.25 outside and 5 inside, and neither may reach an effector,
    // whose size stays 100.0.
    PqxFixtureField &lEffector = Attribute(5, "Effector");
    lEffector.Field("Size").Double(0.25);
    Properties(lEffector, {{"Size", 5}});
    // A "Properties" field without a block reads nothing, and the size outside is not read.
    PqxFixtureField &lNoBlock = Attribute(6, "LimbNode");
    lNoBlock.Field("Properties").Int(1);
    lNoBlock.Field("Size").Double(0.25);
    ReadAll([&](KPqxReaderNative7 &pReader) {
        const struct
        {
            int64_t mId;
            double mSize;
            double mLength;
        } cRows[] = {{1, 25.0, 1.0}, {2, 0.25, 1.0}, {3, 100.0, 2.0}, {4, 5.0, 1.0}, {5, 100.0, 1.0}, {6, 100.0, 1.0}};
        // Traced by id: 1 has 0.25 outside the block and gives 0.25 x 100 = 25.0; 2 has it inside
        // and keeps 0.25; 3 takes only its length 2.0 and its colour; 4 takes the size 5.0; 5 and
        // 6 keep 100.0.
        for (const auto &lRow : cRows) {
            SCOPED_TRACE(lRow.mId);
            KPqxSkeleton *lSkeleton = Of<KPqxSkeleton>(pReader, lRow.mId);
            ASSERT_NE(lSkeleton, nullptr);
            EXPECT_DOUBLE_EQ(lSkeleton->Size.Get(), lRow.mSize);
            EXPECT_DOUBLE_EQ(lSkeleton->LimbLength.Get(), lRow.mLength);
            // Records 3 and 4 store the same colour, yet only the limb takes it; the root and all
            // other rows stay at 0.8 for each component.
            if (lRow.mId == 3)
                ExpectXyz(lSkeleton->Color.Get(), 1, 0, 0);
            else
                ExpectXyz(lSkeleton->Color.Get(), 0.8, 0.8, 0.8);
        }
    });
}

TEST_F(PqxMarkerSkeletonFields, NullSizeFromItsBlockAndLookFromTheProperties)
{
    // Both values are in the legacy block, but only the size is read from there: 50 arrives, while
    // the look stays 1 in spite of the stored 0.
    Properties(Attribute(1, "Null"), {{"Size", 50}, {"Look", 0}});
    // The counterpart: here the look is an entry of the property block, and from there the 0 does
    // reach the null.
    Record("NodeAttribute", {int64_t(2), "NodeAttribute::A2", "Null"}, {}, false)
        .Field("Properties70")
        .Field("P")
        .String("Look")
        .String("enum")
        .String("")
        .String("")
        .Int(0);
    ReadAll([&](KPqxReaderNative7 &pReader) {
        if (KPqxNull *lNull = Of<KPqxNull>(pReader, 1)) {
            EXPECT_DOUBLE_EQ(lNull->Size.Get(), 50.0);
            EXPECT_EQ(lNull->Look.Get(), 1);
        }
        if (KPqxNull *lNull = Of<KPqxNull>(pReader, 2)) {
            EXPECT_EQ(lNull->Look.Get(), 0);
        }
    });
}

/// Version-6 "Model" records: each read by the model attribute reader into a fresh node.
class PqxNodeAttributes6 : public ObjectsFixture
{
protected:
    PqxNodeAttributes6()
        : ObjectsFixture(6100)
    {
    }

    PqxFixtureField &Model(const char *pName, const char *pKind, const char *pAttributeName = nullptr,
                           const char *pReferenceTo = nullptr)
    {
        // A null pointer leaves the field out of the record altogether, which is not the same as
        // writing the field with an empty name.
        PqxFixtureField &lRecord = Record("Model", {pName, pKind});
        if (pAttributeName)
            lRecord.Field("NodeAttributeName").String(pAttributeName);
        if (pReferenceTo)
            lRecord.Field("NodeAttributeRefTo").String(pReferenceTo);
        return lRecord;
    }

    struct Result
    {
        // What one call left behind: the node it was given, its return value and its output flag.
        // They are kept apart because a read can succeed without attaching an attribute.
        KPqxNode *mNode;
        bool mReturned;
        bool mIncludeProperties;
    };

    /// Each "Model" record's attribute read with its sub-type as the kind, in order, by one
    /// reader; the setup runs on the reader first.
    void ReadEach(const std::function<void(KPqxReaderNative6 &, const std::vector<Result> &)> &pCheck,
                  const std::function<void(KPqxReaderNative6 &)> &pSetup = nullptr,
                  KPqxDocumentReferenceMap *pReferences = nullptr)
    {
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            auto lReader = Open<KPqxReaderNative6>(lBinary);
            if (pSetup)
                pSetup(*lReader);
            KPqxFile &lFile = *FileOf(*lReader);
            ASSERT_TRUE(lFile.FieldReadBegin("Objects") && lFile.FieldReadBlockBegin());
            std::vector<Result> lResults;
            // Each round opens the next "Model" field and closes it at the end; the loop stops
            // when none is left, so the results stand in the order of the records.
            while (lFile.FieldReadBegin("Model")) {
                // The record's name comes before its sub-type and has to be consumed, or the name
                // would be taken for the kind.
                lFile.FieldReadString();
                const KString lKind = lFile.FieldReadString();
                // Both flags start as false, so a true one can only come from the call below.
                Result lResult{KPqxNode::Create(mManager, "M"), false, false};
                EXPECT_TRUE(lFile.FieldReadBlockBegin());
                lResult.mReturned =
                    lReader->ReadModelNodeAttribute(lResult.mNode, lKind, pReferences, lResult.mIncludeProperties);
                lFile.FieldReadBlockEnd();
                lFile.FieldReadEnd();
                lResults.push_back(lResult);
            }
            // The check runs after all models are read, since some expectations span several
            // records, such as two nodes that share one attribute.
            pCheck(*lReader, lResults);
        }
    }
};

TEST_F(PqxNodeAttributes6, EveryKeywordMakesItsKindWithoutClassLookUp)
{
    // Compared with version 7, "Mesh", "Nurb" and "Patch" make geometry here, while "CachedEffect"
    // and unknown words make nothing instead of a class of their own.
    const std::vector<KindRow> cRows =
        With(cCommonKinds, {{"CameraStereo", "KPqxCameraStereo", 8, -1}, {"LodGroup", "KPqxLodGroup", 18, -1},
                            {"Mesh", "KPqxMesh", 4, -1},         {"Nurb", "KPqxNurb", 5, -1},
                            {"Patch", "KPqxPatch", 6, -1},       {"CachedEffect", "", 0, -1},
                            {"Subdiv", "", 0, -1},               {"NurbsSurface", "", 0, -1},
                            {"NurbsCurve", "", 0, -1},           {"TrimNurbsSurface", "", 0, -1},
                            {"Bogus", "", 0, -1},                {"null", "", 0, -1}});
    for (const KindRow &lRow : cRows)
        Model("Model::M", lRow.mKeyword);
    ReadEach([&](KPqxReaderNative6 &pReader, const std::vector<Result> &pResults) {
        ASSERT_EQ(pResults.size(), cRows.size());
        for (size_t i = 0; i < cRows.size(); ++i) {
            ExpectKind(cRows[i], pResults[i].mNode->GetNodeAttribute());
            // An unknown kind is no failure: "Bogus" attaches nothing and the call still returns
            // true. Only the flag on the next lines tells the two outcomes apart.
            EXPECT_TRUE(pResults[i].mReturned);
            // Without an attribute the model reads its properties alone.
            EXPECT_EQ(pResults[i].mIncludeProperties, *cRows[i].mClass != 0) << cRows[i].mKeyword;
        }
        EXPECT_TRUE(pReader.mAttributeMap.empty()) << "no name, no registration";
    });
}

TEST_F(PqxNodeAttributes6, AttributesSharedByNameOrStartedFromAReference)
{
    // The first two models name the same camera, so the second must get the object made for the
    // first.
    Model("Model::A", "Camera", "Camera::Cam");
    Model("Model::B", "Camera", "Camera::Cam");
    Model("Model::C", "Null", "");
    Model("Model::D", "Null", "Null::Copy", "Held");
    // No reference is given here; what matters is the attribute name, under which the setup has
    // already placed a video.
    Model("Model::E", "Null", "Null::Bad");
    Model("Model::F", "Null", "Null::FromMap", "Registered");
    KPqxNull *lHeld = KPqxNull::Create(mManager, "held");
    lHeld->Size.Set(7.0);
    KPqxNull *lRegistered = KPqxNull::Create(mManager, "registered");
    lRegistered->Size.Set(9.0);
    KPqxVideo *lVideo = KPqxVideo::Create(mManager, "video");
    KPqxDocumentReferenceMap lReferences;
    // The two references show two ways to the start object: this one carries it directly, while
    // "Registered" has none and must be found in the reader's attribute map under its name.
    lReferences.AddReference(true, "Held", "Null::held", "", "").object = lHeld;
    lReferences.AddReference(false, "Registered", "Null::registered", "", "");
    ReadEach(
        [&](KPqxReaderNative6 &pReader, const std::vector<Result> &pResults) {
            ASSERT_EQ(pResults.size(), 6u);
            auto *lCamera = KPqxCast<KPqxCamera>(pResults[0].mNode->GetNodeAttribute());
            ASSERT_NE(lCamera, nullptr);
            EXPECT_STREQ(lCamera->GetName(), "Cam");
            EXPECT_EQ(pReader.mAttributeMap.Find("Camera::Cam"), lCamera);
            EXPECT_TRUE(pResults[0].mIncludeProperties);
            EXPECT_EQ(pResults[1].mNode->GetNodeAttribute(), lCamera);
            // The flag keeps the shared camera from being read twice; only the model that created
            // it supplies its properties.
            EXPECT_FALSE(pResults[1].mIncludeProperties) << "the second model reads no attribute properties";
            KPqxNodeAttribute *lUnnamed = pResults[2].mNode->GetNodeAttribute();
            ASSERT_NE(lUnnamed, nullptr);
            EXPECT_STREQ(lUnnamed->GetName(), "");
            auto *lCopy = KPqxCast<KPqxNull>(pResults[3].mNode->GetNodeAttribute());
            ASSERT_NE(lCopy, nullptr);
            // The reference serves as a pattern: the result is another object with the record's
            // own name and the size 7.0 of the held null.
            EXPECT_NE(lCopy, lHeld);
            EXPECT_STREQ(lCopy->GetName(), "Copy");
            EXPECT_DOUBLE_EQ(lCopy->Size.Get(), 7.0);
            // The name is taken by an object that is no node attribute, so the read reports
            // failure and the node stays without one; the next record is still read normally.
            EXPECT_FALSE(pResults[4].mReturned);
            EXPECT_EQ(pResults[4].mNode->GetNodeAttribute(), nullptr);
            auto *lFromMap = KPqxCast<KPqxNull>(pResults[5].mNode->GetNodeAttribute());
            ASSERT_NE(lFromMap, nullptr);
            // 9.0 is the size of the null placed in the map, so the start object did come from
            // there.
            EXPECT_DOUBLE_EQ(lFromMap->Size.Get(), 9.0);
            // The two entries set up, the camera, the copy and the one started from the map.
            EXPECT_EQ(pReader.mAttributeMap.size(), 5u);
        },
        [&](KPqxReaderNative6 &pReader) {
            // The map belongs to the reader, and each encoding opens a new one, so the entries are
            // put in again before each pass.
            pReader.mAttributeMap.Insert("Null::Bad", lVideo);
            pReader.mAttributeMap.Insert("Registered", lRegistered);
        },
        &lReferences);
}

TEST_F(PqxNodeAttributes6, ModelRecordsAttachTheirKindAndCopyItsProperties)
{
    Record("Model", {"Model::Cam", "Camera"}, {{"FocalLength", 50.0}});
    // This record and the next differ only in their names, so the name alone makes the one a
    // camera switcher and the other a mesh.
    Record("Model", {"Model::Camera Switcher", ""});
    Record("Model", {"Model::Other", ""});
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        auto lReader = Open<KPqxReaderNative6>(lBinary);
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        KPqxObjectTypeEntries lTypes;
        lTypes.push_back({"Model", "", ""});
        ASSERT_TRUE(lReader->ReadObjects(lScene, lTypes, nullptr));
        // Nodes are looked up under the full name with its "Model::" prefix. A name that is not
        // found and a node without an attribute both give null.
        const auto lAttributeOf = [&](const char *pName) -> KPqxNodeAttribute * {
            auto *lNode = KPqxCast<KPqxNode>(lReader->mObjectNameMap.Find(pName));
            return lNode ? lNode->GetNodeAttribute() : nullptr;
        };
        // The focal length is stored in the model's record, yet it must be readable from the
        // camera, so the model's property is passed on to its attribute.
        EXPECT_DOUBLE_EQ(Number(KPqxCast<KPqxCamera>(lAttributeOf("Model::Cam")), "FocalLength"), 50.0);
        EXPECT_NE(KPqxCast<KPqxCameraSwitcher>(lAttributeOf("Model::Camera Switcher")), nullptr);
        EXPECT_NE(KPqxCast<KPqxMesh>(lAttributeOf("Model::Other")), nullptr);
    }
}

/// Version-5 model records, each read by the attribute reader into a fresh node.
class PqxNodeAttributes5 : public ObjectsFixture
{
protected:
    PqxNodeAttributes5()
        : ObjectsFixture(5800)
    {
    }

    /// Each "Model" record's attribute read in order; the file has the layout before version 6
    /// unless it has definitions.
    void ReadEach(const std::function<void(const std::vector<KPqxNode *> &)> &pCheck)
    {
        for (const bool lBinary : cObjectEncodings) {
            SCOPED_TRACE(lBinary ? "binary" : "text");
            auto lReader = Open<KPqxReaderNative5>(lBinary);
            // The layout is settled before the first field is read, because the attribute reads
            // below depend on it.
            lReader->DetectPreVersion6Layout(false);
            KPqxFile &lFile = *FileOf(*lReader);
            ASSERT_TRUE(lFile.FieldReadBegin("Objects") && lFile.FieldReadBlockBegin());
            std::vector<KPqxNode *> lNodes;
            while (lFile.FieldReadBegin("Model")) {
                lNodes.push_back(KPqxNode::Create(mManager, "M"));
                EXPECT_TRUE(lFile.FieldReadBlockBegin());
                // The list gets an entry before each read, otherwise the count of 0 checked after
                // the read would hold without the reader doing anything. The node itself serves as
                // that entry.
                lReader->mIndexedObjects.Add(lNodes.back());
                // Expected to be true for each record, also for types that attach nothing; which
                // attribute was made is left to the check.
                EXPECT_TRUE(lReader->ReadNodeAttribute(lNodes.back()));
                EXPECT_EQ(lReader->mIndexedObjects.GetCount(), 0) << "the model's texture list is emptied";
                lFile.FieldReadBlockEnd();
                lFile.FieldReadEnd();
            }
            pCheck(lNodes);
        }
    }
};

TEST_F(PqxNodeAttributes5, TheTypeFieldMakesTheKindAndNoTypeAMesh)
{
    // In this version the word "Mesh" makes nothing; a mesh comes from a record without a "Type"
    // field. "LodGroup", "CachedEffect" and "CameraStereo" make nothing either.
    const std::vector<KindRow> cRows =
        With(cCommonKinds, {{"Nurb", "KPqxNurb", 5, -1},  {"Patch", "KPqxPatch", 6, -1},  {"", "KPqxMesh", 4, -1},
                            {"Mesh", "", 0, -1},          {"LodGroup", "", 0, -1},        {"CachedEffect", "", 0, -1},
                            {"CameraStereo", "", 0, -1},  {"Bogus", "", 0, -1},           {"null", "", 0, -1}});
    for (const KindRow &lRow : cRows) {
        PqxFixtureField &lRecord = Record("Model", {"Model::M", ""}, {}, false);
        // A row without a keyword must not write "Type" at all. It writes another field instead,
        // so that the record still has a block for `ReadEach` to open.
        if (*lRow.mKeyword)
            lRecord.Field("Type").String(lRow.mKeyword);
        else
            lRecord.Field("Version").Int(232);
    }
    ReadEach([&](const std::vector<KPqxNode *> &pNodes) {
        ASSERT_EQ(pNodes.size(), cRows.size());
        for (size_t i = 0; i < cRows.size(); ++i) {
            ExpectKind(cRows[i], pNodes[i]->GetNodeAttribute());
            if (KPqxNodeAttribute *lAttribute = pNodes[i]->GetNodeAttribute()) {
                EXPECT_STREQ(lAttribute->GetName(), "");
            }
        }
    });
}

TEST_F(PqxNodeAttributes5, LegacyUserPropertiesLandOnTheNodeExceptForASwitcher)
{
    // The order of the kinds is the order of `cExpected` below; change both together.
    for (const char *lKind : {"Null", "CameraSwitcher", "Bogus", ""}) {
        PqxFixtureField &lRecord = Record("Model", {"Model::M", ""}, {}, false);
        if (*lKind)
            lRecord.Field("Type").String(lKind);
        PqxFixtureField &lUser = lRecord.Field("UserProperty");
        lUser.Field("Name").String("Extra");
        lUser.Field("Type").String("Number");
        lUser.Field("Value").Double(4.0);
    }
    ReadEach([&](const std::vector<KPqxNode *> &pNodes) {
        ASSERT_EQ(pNodes.size(), 4u);
        // By position: the null and the record without a type, a mesh, pass the user property on
        // to the node; the switcher and the unknown type do not.
        const bool cExpected[] = {true, false, false, true};
        for (size_t i = 0; i < pNodes.size(); ++i) {
            SCOPED_TRACE(i);
            bool lFound = false;
            // Walks all properties of the node and looks for the user flag alone, so this test
            // does not check the name "Extra" or the value 4.0.
            for (KPqxProperty lProperty = pNodes[i]->GetFirstProperty(); lProperty.IsValid();
                 lProperty = pNodes[i]->GetNextProperty(lProperty))
                lFound = lFound || lProperty.GetFlag(KPqxProperty::eUser);
            EXPECT_EQ(lFound, cExpected[i]);
        }
        // Shows that the missing property of the second node is not caused by a failed read, as
        // its switcher was made and attached.
        EXPECT_NE(KPqxCast<KPqxCameraSwitcher>(pNodes[1]->GetNodeAttribute()), nullptr);
    });
}

/// Whole version-7 reads: attributes attached to their models by "OO" connections.
class PqxNodeAttributesRead : public ReaderFixture
{
};

TEST_F(PqxNodeAttributesRead, ANullIsAttachedAndAnUnknownKindIsNoAttribute)
{
    PqxFixtureFile lFixture = DefinitionsFile(7100, {{"Model", 2, {}}, {"NodeAttribute", 2, {}}});
    PqxFixtureField &lObjects = lFixture.Field("Objects");
    // A node's attribute is its default one as its property block says, as files store it.
    for (const int64_t lId : {int64_t(1), int64_t(2)})
        lObjects.Field("Model")
            .Long(lId)
            .String(lId == 1 ? "Model::WithNull" : "Model::WithFoo")
            .String("Null")
            .Field("Properties70")
            .Field("P")
            .String("DefaultAttributeIndex")
            .String("int")
            .String("Integer")
            .String("")
            .Int(0);
    // This attribute and the next are built alike and connected alike; they differ in their kind,
    // which has to decide whether the model ends up with an attribute.
    lObjects.Field("NodeAttribute").Long(3).String("NodeAttribute::N").String("Null").Field("TypeFlags").String("Null");
    lObjects.Field("NodeAttribute").Long(4).String("NodeAttribute::F").String("Foo").Field("TypeFlags").String("Foo");
    // Each connection gives the source id first and then the target: the two models go under id 0,
    // the scene's root, then attribute 3 goes to model 1 and attribute 4 to model 2.
    PqxFixtureField &lConnections = lFixture.Field("Connections");
    lConnections.Field("C").String("OO").Long(1).Long(0);
    lConnections.Field("C").String("OO").Long(2).Long(0);
    lConnections.Field("C").String("OO").Long(3).Long(1);
    lConnections.Field("C").String("OO").Long(4).Long(2);
    for (const bool lBinary : cObjectEncodings) {
        SCOPED_TRACE(lBinary ? "binary" : "text");
        // Each encoding is written to a file name of its own, so the second pass does not
        // overwrite the file of the first.
        const std::string lPath = Write(lFixture, lBinary, lBinary ? "attributesb.pqx" : "attributest.pqx");
        Owned<KPqxReaderNative7> lReader = Make<KPqxReaderNative7>();
        ASSERT_TRUE(lReader->FileOpen(lPath.c_str()));
        KPqxScene *lScene = KPqxScene::Create(mManager, "scene");
        ASSERT_TRUE(lReader->Read(lScene)) << lReader->GetLastErrorString();
        KPqxNode *lRoot = lScene->GetRootNode();
        // Both models must be there before the children are fetched by index; the name check after
        // it confirms that index 0 is the model with the null.
        ASSERT_EQ(lRoot->GetChildCount(), 2);
        KPqxNode *lWithNull = lRoot->GetChild(0);
        KPqxNode *lWithFoo = lRoot->GetChild(1);
        ASSERT_STREQ(lWithNull->GetName(), "WithNull");
        auto *lNull = KPqxCast<KPqxNull>(lWithNull->GetNodeAttribute());
        ASSERT_NE(lNull, nullptr);
        EXPECT_STREQ(lNull->GetName(), "N");
        // The "Foo" object is connected like the null, but its class is no node attribute, so the
        // model has none, while the read as a whole still succeeds.
        EXPECT_EQ(lWithFoo->GetNodeAttribute(), nullptr);
    }
}

} // namespace
} // namespace pqxsdk_2012_0::test
