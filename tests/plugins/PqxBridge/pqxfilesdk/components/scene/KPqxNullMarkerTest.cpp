// Nulls, markers and optical references: their tables, the marker's kinds with the
// properties each kind carries, the kind-gated values, the property getters, colour, reset and
// copy.
#include "scene/KPqxMarker.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxOpticalReference.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_null_marker_test {

// Each row reads name, type, default, a dash and, for an enum, its choices. The enum default is a
// position counted from 0, so Look 1 is Cross.
const char *const s_sNullTable = R"(Color|Color|0.8,0.8,0.8|-|
Size|Number|100|-|
Look|Enum|1|-|None;Cross)";

// Six rows, with Color first and the marker's five own properties after it; KindProperties drops
// exactly this many names, so a row added here means changing the count there. Look 5 counts from
// 0 and lands on Hard Cross. Color is red here although the class default is grey, which the new
// marker test checks separately.
const char *const s_sMarkerTable = R"(Color|Color|1,0,0|-|
Look|Enum|5|-|Box;Bone;Capsule;Circle;Cube;Hard Cross;Light Cross;Sphere;Square;Stick
DrawLink|Bool|0|-|
Size|Number|100|-|
ShowLabel|Bool|0|-|
IKPivot|Vector3D|0,0,0|-|)";

// The fixture takes mManager from ManagedObjects and creates its markers through it. Its two
// helpers split the work: one makes a marker of a given kind, the other lists what that kind
// added.
class PqxNullMarker : public ManagedObjects
{
protected:
    // The kind is set after creation, so each marker from here has gone through SetType on a plain
    // marker, the step that adds the kind's properties.
    KPqxMarker *MakeMarker(KPqxMarker::EMarkerType pType)
    {
        KPqxMarker *lMarker = KPqxMarker::Create(mManager, "marker");
        lMarker->SetType(pType);
        return lMarker;
    }
    /// The names after the marker's five own properties and "Color".
    static std::vector<std::string> KindProperties(const KPqxMarker *pMarker)
    {
        // This works by position, not by name: the six common properties must come first, and the
        // marker must have at least six, or the erase range would run past the end. What is left
        // keeps its order, so the comparisons in the tests check order as well as content.
        std::vector<std::string> lNames = PropertyNames(pMarker);
        lNames.erase(lNames.begin(), lNames.begin() + 6);
        return lNames;
    }
};

TEST_F(PqxNullMarker, ANewNull)
{
    KPqxNull::Create(mManager, "template");
    KPqxNull *lNull = KPqxNull::Create(mManager, "null");
    ExpectPropertyTable(lNull, s_sNullTable);
    // The attribute type is compared with a bare number, so renumbering the enum fails here even
    // if the code still compiles.
    EXPECT_EQ(lNull->GetAttributeType(), 1);
    EXPECT_STREQ(lNull->GetTypeName(), "Null");
    ASSERT_EQ(lNull->GetTypeFlags().GetCount(), 1);
    EXPECT_STREQ(lNull->GetTypeFlags().GetStringAt(0), "Null");
    EXPECT_EQ(KPqxNull::GetDefaultSize(), 100.0);

    // Both values differ from the defaults 100 and 1, so a Reset that skipped either property
    // would show.
    lNull->Size.Set(3.0);
    lNull->Look.Set(0);
    lNull->Reset();
    EXPECT_EQ(lNull->Size.Get(), 100.0);
    EXPECT_EQ(lNull->Look.Get(), 1);

    // The copy takes the other null's values.
    KPqxNull *lOther = KPqxNull::Create(mManager, "other");
    // Look stays at its default in both nulls, so Size, 12 against 100, is what shows that the
    // copy took place.
    lOther->Size.Set(12.0);
    lNull->Copy(*lOther);
    EXPECT_EQ(lNull->Size.Get(), 12.0);
    EXPECT_EQ(lNull->Look.Get(), 1);
    // The cast picks the overload that takes an object, since a bare nullptr could fit either
    // pointer type. Without an object to create from, the result is null.
    EXPECT_EQ(KPqxNull::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
}

TEST_F(PqxNullMarker, ANewMarkerIsAPlainRedMarkerOverTheGreyClassDefault)
{
    KPqxMarker::Create(mManager, "template");
    KPqxMarker *lMarker = KPqxMarker::Create(mManager, "marker");
    ExpectPropertyTable(lMarker, s_sMarkerTable);
    EXPECT_EQ(lMarker->GetType(), KPqxMarker::Marker);
    EXPECT_STREQ(lMarker->GetTypeName(), "Marker");
    EXPECT_EQ(lMarker->GetAttributeType(), 2);
    EXPECT_STREQ(lMarker->GetTypeFlags().GetStringAt(0), "Marker");
    // Red is a value on the instance, not a changed default. The green channel tells them apart:
    // 0.8 in the grey class default, 0 in the marker's red. A marker that wrote its red into the
    // class root would recolour the default of the whole class.
    const KPqxProperty lClassColor = lMarker->GetClassRootProperty().Find("Color");
    ASSERT_TRUE(lClassColor.IsValid());
    EXPECT_EQ(lClassColor.Get<pqxDouble3>(ePqxDouble3)[1], 0.8);
    EXPECT_TRUE(lMarker->Color.HasValueOverride());
}

TEST_F(PqxNullMarker, EachKindCarriesItsOwnProperties)
{
    // One row per kind: the expected type name, and the properties in the order in which SetType
    // adds them.
    struct Case
    {
        const char *mWhat;
        KPqxMarker::EMarkerType mType;
        const char *mTypeName;
        std::vector<std::string> mProperties;
    };
    // The value 7 matches none of the four kinds. GetType still hands it back unchanged, while the
    // type name falls back to Marker and no properties are added.
    const Case lCases[] = {
        {"plain", KPqxMarker::Marker, "Marker", {}},
        {"optical", KPqxMarker::OpticalMarker, "OpticalMarker", {"Occlusion"}},
        {"FK", KPqxMarker::FKEffector, "FKEffector", {}},
        {"IK", KPqxMarker::IKEffector, "IKEffector", {"IK Reach Translation", "IK Reach Rotation"}},
        {"outside the kinds", static_cast<KPqxMarker::EMarkerType>(7), "Marker", {}},
    };
    for (const Case &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        KPqxMarker *lMarker = MakeMarker(lCase.mType);
        EXPECT_EQ(lMarker->GetType(), lCase.mType);
        EXPECT_STREQ(lMarker->GetTypeName(), lCase.mTypeName);
        EXPECT_EQ(KindProperties(lMarker), lCase.mProperties);
        for (const std::string &lName : lCase.mProperties) {
            const KPqxProperty p = lMarker->FindProperty(lName.c_str());
            // Each kind property has a data type of its own, named like the property, yet its
            // value is read as a plain double and starts at 0.
            EXPECT_STREQ(p.GetPropertyDataType().GetName().BufferConst(), lName.c_str());
            EXPECT_TRUE(p.GetFlag(KPqxProperty::eAnimatable));
            EXPECT_EQ(p.Get<double>(ePqxDouble), 0.0);
        }
        // Back to a plain marker, the kind's properties go.
        lMarker->SetType(KPqxMarker::Marker);
        EXPECT_TRUE(KindProperties(lMarker).empty());
    }
}

TEST_F(PqxNullMarker, SetTypeKeepsWhatExists)
{
    KPqxMarker *lOptical = MakeMarker(KPqxMarker::OpticalMarker);
    lOptical->SetOcclusion(0.5);
    // Setting the same kind again must not recreate the property; a fresh Occlusion would read 0
    // instead of 0.5.
    lOptical->SetType(KPqxMarker::OpticalMarker);
    EXPECT_EQ(lOptical->GetOcclusion(), 0.5);

    // A property read from a file before the kind was set stays as it was.
    KPqxMarker *lRead = KPqxMarker::Create(mManager, "read");
    // The property is made by hand on a marker that is still plain, with a value of 0.25 and
    // without the animatable flag that SetType gives to properties it creates itself.
    KPqxProperty lReach = KPqxProperty::CreateOnObject(lRead, DTIKReachRotation, "IK Reach Rotation", "");
    const double lValue = 0.25;
    lReach.Set(&lValue, ePqxDouble);
    lRead->SetType(KPqxMarker::IKEffector);
    EXPECT_EQ(lRead->GetIKReachRotation(), 0.25);
    // The missing flag shows that SetType left the existing property alone instead of replacing it
    // or touching its flags.
    EXPECT_FALSE(lReach.GetFlag(KPqxProperty::eAnimatable));
    // Rotation comes first here because it existed already and SetType appended just the missing
    // Translation. On a marker that starts without either, the order is the other way round.
    EXPECT_EQ(KindProperties(lRead), (std::vector<std::string>{"IK Reach Rotation", "IK Reach Translation"}));
}

TEST_F(PqxNullMarker, KindValuesAnswerOnlyForTheirKind)
{
    // The gate works on the kind: a setter for another kind is ignored without an error, and the
    // matching getter answers 0.
    KPqxMarker *lOptical = MakeMarker(KPqxMarker::OpticalMarker);
    lOptical->SetIKReachRotation(1.0);
    lOptical->SetIKReachTranslation(1.0);
    EXPECT_EQ(lOptical->GetIKReachRotation(), 0.0);
    EXPECT_EQ(lOptical->GetIKReachTranslation(), 0.0);
    lOptical->SetOcclusion(0.75);
    EXPECT_EQ(lOptical->GetOcclusion(), 0.75);

    KPqxMarker *lEffector = MakeMarker(KPqxMarker::IKEffector);
    lEffector->SetOcclusion(1.0);
    EXPECT_EQ(lEffector->GetOcclusion(), 0.0);
    lEffector->SetIKReachTranslation(0.3);
    lEffector->SetIKReachRotation(0.6);
    EXPECT_EQ(lEffector->GetIKReachTranslation(), 0.3);
    EXPECT_EQ(lEffector->GetIKReachRotation(), 0.6);

    // Of the right kind but without the property: nothing to read or write.
    lEffector->FindProperty("IK Reach Rotation").Destroy();
    // The kind passes the gate, but the lookup finds no property. The setter does not create it
    // again, so 0.9 is dropped and the getter answers 0.
    lEffector->SetIKReachRotation(0.9);
    EXPECT_EQ(lEffector->GetIKReachRotation(), 0.0);
}

TEST_F(PqxNullMarker, EachPropertyGetterKeepsItsOwnHandle)
{
    // The getters return null for a property of another kind, so callers have to check before they
    // use the pointer.
    KPqxMarker *lEffector = MakeMarker(KPqxMarker::IKEffector);
    EXPECT_EQ(lEffector->GetOcclusionProperty(), nullptr);
    KPqxProperty *lTranslation = lEffector->GetIKReachTranslationProperty();
    KPqxProperty *lRotation = lEffector->GetIKReachRotationProperty();
    ASSERT_NE(lTranslation, nullptr);
    ASSERT_NE(lRotation, nullptr);
    // A later call does not retarget an earlier pointer: a write lands where it should.
    const double lValue = 0.4;
    // Both pointers were fetched before this write. If the getters shared one handle, it would now
    // refer to the rotation, and 0.4 would turn up there while the translation stayed 0.
    lTranslation->Set(&lValue, ePqxDouble);
    EXPECT_EQ(lEffector->GetIKReachTranslation(), 0.4);
    EXPECT_EQ(lEffector->GetIKReachRotation(), 0.0);
    EXPECT_STREQ(lTranslation->GetName().BufferConst(), "IK Reach Translation");

    KPqxMarker *lOptical = MakeMarker(KPqxMarker::OpticalMarker);
    KPqxProperty *lOcclusion = lOptical->GetOcclusionProperty();
    ASSERT_NE(lOcclusion, nullptr);
    EXPECT_EQ(lOptical->GetIKReachTranslationProperty(), nullptr);
    EXPECT_TRUE(lOcclusion->IsValid());
    // Once the kind changes, the pointer reads invalid.
    lOptical->SetType(KPqxMarker::FKEffector);
    // The old pointer can still be asked whether it is valid after its property has gone, while a
    // new call to the getter returns null.
    EXPECT_FALSE(lOcclusion->IsValid());
    EXPECT_EQ(lOptical->GetOcclusionProperty(), nullptr);
}

TEST_F(PqxNullMarker, ColourResetAndCopy)
{
    KPqxMarker *lMarker = KPqxMarker::Create(mManager, "marker");
    // The alpha of 0.1 is not kept: the colour reads back with alpha 1.
    lMarker->SetColor(KPqxColor(0.2, 0.4, 0.6, 0.1));
    const KPqxColor lColor = lMarker->GetColor();
    EXPECT_EQ(lColor.mRed, 0.2);
    EXPECT_EQ(lColor.mGreen, 0.4);
    EXPECT_EQ(lColor.mBlue, 0.6);
    EXPECT_EQ(lColor.mAlpha, 1.0);
    // The constructor limits alpha to the range 0 to 1, so 3 becomes 1 and -1 becomes 0. The 0.1
    // above was within range, so it is lost in the marker and not in the constructor.
    EXPECT_EQ(KPqxColor(0, 0, 0, 3.0).mAlpha, 1.0);
    EXPECT_EQ(KPqxColor(0, 0, 0, -1.0).mAlpha, 0.0);

    // Reset without its properties only makes the kind plain; the full form restores them too.
    lMarker->SetType(KPqxMarker::OpticalMarker);
    lMarker->Size.Set(4.0);
    lMarker->Reset(false);
    EXPECT_EQ(lMarker->GetType(), KPqxMarker::Marker);
    EXPECT_EQ(lMarker->Size.Get(), 4.0);
    lMarker->Reset();
    ExpectPropertyTable(lMarker, s_sMarkerTable, false);

    KPqxMarker *lEffector = MakeMarker(KPqxMarker::IKEffector);
    lEffector->SetIKReachRotation(0.8);
    lEffector->Look.Set(2);
    KPqxMarker *lPlain = KPqxMarker::Create(mManager, "plain");
    // The target starts plain and has to take over the kind together with the values: without the
    // kind, the gated getter would answer 0 instead of 0.8.
    lPlain->Copy(*lEffector);
    EXPECT_EQ(lPlain->GetType(), KPqxMarker::IKEffector);
    EXPECT_STREQ(lPlain->GetTypeName(), "IKEffector");
    EXPECT_EQ(lPlain->GetIKReachRotation(), 0.8);
    EXPECT_EQ(lPlain->Look.Get(), 2);

    // A clone is made with the kind of its source.
    auto *lClone = static_cast<KPqxMarker *>(lEffector->Clone(1));
    ASSERT_NE(lClone, nullptr);
    EXPECT_EQ(lClone->GetType(), KPqxMarker::IKEffector);
    EXPECT_EQ(lClone->Look.Get(), 2);
}

TEST_F(PqxNullMarker, AnOpticalReferenceHasOnlyTheColour)
{
    KPqxOpticalReference *lReference = KPqxOpticalReference::Create(mManager, "reference");
    EXPECT_EQ(PropertyNames(lReference), std::vector<std::string>{"Color"});
    EXPECT_EQ(lReference->GetAttributeType(), 11);
    // The type name and the type flag differ here, Optical against Marker, whereas for nulls and
    // plain markers the two are the same word.
    EXPECT_STREQ(lReference->GetTypeName(), "Optical");
    ASSERT_EQ(lReference->GetTypeFlags().GetCount(), 1);
    EXPECT_STREQ(lReference->GetTypeFlags().GetStringAt(0), "Marker");
}

} // namespace pqx_null_marker_test
