// The camera's class: its property table against a list written out here, repeated and forced
// definitions, the plate names and their copy, the foreground textures and the accessors.
#include "scene/KPqxCamera.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxNodeAttributes.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_camera_test {

// name|data type|default|A (animatable) or -|limits|enumeration entries
const char *const s_sExpectedTable = R"(Position|Vector|0,0,-50|A||
UpVector|Vector|0,1,0|A||
InterestPosition|Vector|0,0,0|A||
Roll|Roll|0|A||
OpticalCenterX|OpticalCenterX|0|A||
OpticalCenterY|OpticalCenterY|0|A||
BackgroundColor|Color|0.63,0.63,0.63|A||
TurnTable|Number|0|A||
DisplayTurnTableIcon|Bool|0|-||
UseMotionBlur|Bool|0|-||
UseRealTimeMotionBlur|Bool|1|-||
Motion Blur Intensity|Number|1|A||
AspectRatioMode|Enum|0|-||Window Size;Fixed Ratio;Fixed Resolution;Fixed Width;Fixed Height
AspectWidth|Number|320|-||
AspectHeight|Number|200|-||
PixelAspectRatio|Number|1|-|0.05 20|
FilmOffsetX|Number|0|A||
FilmOffsetY|Number|0|A||
FilmWidth|Number|0.816|-||
FilmHeight|Number|0.612|-||
FilmAspectRatio|Number|1.3333333333333333|-||
FilmSqueezeRatio|Number|1|-||
FilmFormatIndex|Enum|0|-||Aperture Format;16mm Theatrical;Super 16mm;35mm Academy;35mm TV Projection;35mm Full Aperture;35mm 185 Projection;35mm Anamorphic;70mm Projection;VistaVision;DynaVision;IMax
PreScale|Number|1|A||
FilmTranslateX|Number|0|A||
FilmTranslateY|Number|0|A||
FilmRollPivotX|Number|0|A||
FilmRollPivotY|Number|0|A||
FilmRollValue|Number|0|A||
FilmRollOrder|Enum|0|-||Rotate-Translate;Translate-Rotate
ApertureMode|Enum|2|-||Horizontal And Vertical;Horizontal;Vertical;Focal Length
GateFit|Enum|0|-||No Fit;Vertical Fit;Horizontal Fit;Fill Fit;Overscan Fit;Stretch Fit
FieldOfView|FieldOfView|25.114999771118164|A|1 179|
FieldOfViewX|FieldOfViewX|40|A|1 179|
FieldOfViewY|FieldOfViewY|40|A|1 179|
FocalLength|Number|34.89327621672628|A||
CameraFormat|Enum|0|-||Custom Format;D1 NTSC;NTSC;PAL;D1 PAL;HD;640 x 480;320 x 200;320 x 240;128 x 128;Full Screen
UseFrameColor|Bool|0|-||
FrameColor|Color|0.3,0.3,0.3|-||
ShowName|Bool|1|-||
ShowInfoOnMoving|Bool|1|-||
ShowGrid|Bool|1|-||
ShowOpticalCenter|Bool|0|-||
ShowAzimut|Bool|1|-||
ShowTimeCode|Bool|0|-||
ShowAudio|Bool|0|-||
AudioColor|Vector3D|0,1,0|-||
NearPlane|Number|10|-|0.001 600000|
FarPlane|Number|4000|-|0.001 600000|
AutoComputeClipPanes|Bool|0|-||
ViewCameraToLookAt|Bool|1|-||
ViewFrustumNearFarPlane|Bool|0|-||
ViewFrustumBackPlaneMode|Enum|2|-||Disabled;Always;When Media
BackPlaneDistance|Number|4000|A||
BackPlaneDistanceMode|Enum|1|-||Relative To Interest;Absolute From Camera
ViewFrustumFrontPlaneMode|Enum|2|-||Disabled;Always;When Media
FrontPlaneDistance|Number|10|A||
FrontPlaneDistanceMode|Enum|1|-||Relative To Interest;Absolute From Camera
LockMode|Bool|0|-||
LockInterestNavigation|Bool|0|-||
FitImage|Bool|0|-||
Crop|Bool|0|-||
Center|Bool|1|-||
KeepRatio|Bool|1|-||
BackgroundAlphaTreshold|Number|0.5|-||
ShowBackplate|Bool|1|-||
BackPlaneOffsetX|Number|0|A||
BackPlaneOffsetY|Number|0|A||
BackPlaneRotation|Number|0|A||
BackPlaneScaleX|Number|1|A||
BackPlaneScaleY|Number|1|A||
Background Texture|object||-||
FrontPlateFitImage|Bool|1|-||
FrontPlateCrop|Bool|0|-||
FrontPlateCenter|Bool|1|-||
FrontPlateKeepRatio|Bool|1|-||
Foreground Opacity|Number|1|-||
ShowFrontplate|Bool|1|-||
FrontPlaneOffsetX|Number|0|A||
FrontPlaneOffsetY|Number|0|A||
FrontPlaneRotation|Number|0|A||
FrontPlaneScaleX|Number|1|A||
FrontPlaneScaleY|Number|1|A||
Foreground Texture|object||-||
DisplaySafeArea|Bool|0|-||
DisplaySafeAreaOnRender|Bool|0|-||
SafeAreaDisplayStyle|Enum|1|-||Round;Square
SafeAreaAspectRatio|Number|1.33333333333333|-||
Use2DMagnifierZoom|Bool|0|-||
2D Magnifier Zoom|Number|100|A||
2D Magnifier X|Number|50|A||
2D Magnifier Y|Number|50|A||
CameraProjectionType|Enum|0|-||Perspective;Orthogonal
OrthoZoom|Number|1|-||
UseRealTimeDOFAndAA|Bool|0|-||
UseDepthOfField|Bool|0|-||
FocusSource|Enum|0|-||Camera Interest;Specific Distance
FocusAngle|Number|3.5|-||
FocusDistance|Number|200|-||
UseAntialiasing|Bool|0|-||
AntialiasingIntensity|Number|0.77777|-||
AntialiasingMethod|Enum|0|-||Camera Interest;Specific Distance
UseAccumulationBuffer|Bool|0|-||
FrameSamplingCount|Integer|7|-||
FrameSamplingType|Enum|1|-||Uniform;Stochastic
Color|Color|0.8,0.8,0.8|-||)";

// One parsed line of the table. mMin and mMax mean something only where mHasLimits is set, and
// mEntries stays empty for properties that are not enumerations.
struct ExpectedRow
{
    std::string mName;
    std::string mDataType;
    std::vector<double> mDefault;
    bool mAnimatable = false;
    bool mHasLimits = false;
    double mMin = 0.0;
    double mMax = 0.0;
    std::vector<std::string> mEntries;
};

// Splits the table into lines, each line at '|', and then the default at ',' and the entries at
// ';'. The row "PixelAspectRatio|Number|1|-|0.05 20|" gives the default {1}, not animatable,
// limits 0.05 and 20, and no entries.
std::vector<ExpectedRow> ExpectedRows()
{
    std::vector<ExpectedRow> lRows;
    for (const std::string &lLine : SplitText(s_sExpectedTable, '\n')) {
        std::vector<std::string> lFields = SplitText(lLine, '|');
        // Six fields are read by index below, so a line that splits into fewer is filled up with
        // empty strings.
        lFields.resize(6);
        ExpectedRow lRow;
        lRow.mName = lFields[0];
        lRow.mDataType = lFields[1];
        // One number for each component: "0,0,-50" gives three values. ExpectTable compares them
        // exactly, so the table has to carry all digits of a default such as 25.114999771118164.
        for (const std::string &lValue : SplitText(lFields[2], ','))
            lRow.mDefault.push_back(std::strtod(lValue.c_str(), nullptr));
        lRow.mAnimatable = lFields[3] == "A";
        if (!lFields[4].empty()) {
            lRow.mHasLimits = true;
            // The two limits are separated by a space, not a comma: "1 179" reads as minimum 1 and
            // maximum 179.
            std::istringstream(lFields[4]) >> lRow.mMin >> lRow.mMax;
        }
        if (!lFields[5].empty())
            lRow.mEntries = SplitText(lFields[5], ';');
        lRows.push_back(lRow);
    }
    return lRows;
}

// Several data type names share one value type: Vector, Color and Vector3D are all three doubles.
// Names without a branch, such as Number, Roll or FieldOfViewX, fall through to a single double,
// so a new table type that holds anything else needs a branch here.
EPqxType ExpectedValueType(const std::string &pDataType)
{
    if (pDataType == "Vector" || pDataType == "Color" || pDataType == "Vector3D")
        return ePqxDouble3;
    if (pDataType == "Bool")
        return ePqxBool;
    if (pDataType == "Integer")
        return ePqxInt;
    if (pDataType == "Enum")
        return ePqxEnum;
    if (pDataType == "object")
        return ePqxReference;
    return ePqxDouble;
}

/// Everything the definition decides about a property, for comparing two states.
std::string StateOf(const KPqxProperty &pProperty)
{
    std::ostringstream lOut;
    // Seventeen significant digits tell any two different doubles apart, so a tiny change of a
    // value still changes the text.
    lOut.precision(17);
    lOut << pProperty.GetName().BufferConst() << ':';
    for (double v : ValueOf(pProperty))
        lOut << v << ',';
    // Only these five flag bits enter the state. A change to another bit, such as 4 or 16, does
    // not alter the text.
    for (uint32_t lBit : {1u, 2u, 8u, 32u, 64u})
        lOut << pProperty.GetFlag(lBit);
    lOut << ':' << pProperty.GetMinLimit() << ' ' << pProperty.GetMaxLimit() << ':';
    for (int i = 0; i < pProperty.GetEnumCount(); ++i)
        lOut << pProperty.GetEnumValue(i).BufferConst() << ';';
    return lOut.str();
}

// One string for each property, in the object's own order. Comparing two lists therefore covers
// names, order and number of properties as well as their values, and a differing index points at a
// single property.
std::vector<std::string> StatesOf(const KPqxObject *pObject)
{
    std::vector<std::string> lStates;
    for (KPqxProperty p = pObject->GetFirstProperty(); p.IsValid(); p = pObject->GetNextProperty(p))
        lStates.push_back(StateOf(p));
    return lStates;
}

class PqxCamera : public ManagedObjects
{
protected:
    /// Checks every property of the camera, in order, against the written-out table.
    void ExpectTable(const KPqxCamera *pCamera)
    {
        const std::vector<ExpectedRow> lRows = ExpectedRows();
        // Catches a row lost or added when the table is edited. The number has to follow the
        // table.
        ASSERT_EQ(lRows.size(), 106u);
        KPqxProperty p = pCamera->GetFirstProperty();
        for (const ExpectedRow &lRow : lRows) {
            SCOPED_TRACE(lRow.mName);
            // The table and the camera are walked in step, so the order of the properties counts
            // too. The assertion leaves this helper before an invalid handle is read, but the
            // calling test goes on after it.
            ASSERT_TRUE(p.IsValid());
            EXPECT_STREQ(p.GetName().BufferConst(), lRow.mName.c_str());
            EXPECT_STREQ(p.GetPropertyDataType().GetName().BufferConst(), lRow.mDataType.c_str());
            EXPECT_EQ(p.GetPropertyDataType().GetType(), ExpectedValueType(lRow.mDataType));
            EXPECT_EQ(ValueOf(p), lRow.mDefault);
            EXPECT_EQ(p.GetFlag(KPqxProperty::eAnimatable), lRow.mAnimatable);
            // No property of a newly made camera may carry any of these bits, so the table has no
            // column for them.
            for (uint32_t lBit : {2u, 8u, 32u, 64u})
                EXPECT_FALSE(p.GetFlag(lBit)) << lBit;
            // The table knows limits only in pairs, and the values are compared only for rows that
            // have them.
            EXPECT_EQ(p.HasMinLimit() && p.HasMaxLimit(), lRow.mHasLimits);
            if (lRow.mHasLimits) {
                EXPECT_EQ(p.GetMinLimit(), lRow.mMin);
                EXPECT_EQ(p.GetMaxLimit(), lRow.mMax);
            }
            std::vector<std::string> lEntries;
            for (int i = 0; i < p.GetEnumCount(); ++i)
                lEntries.push_back(p.GetEnumValue(i).BufferConst());
            EXPECT_EQ(lEntries, lRow.mEntries);
            p = pCamera->GetNextProperty(p);
        }
        // The walk must end exactly with the last row. A property the camera has beyond the table
        // fails here.
        EXPECT_FALSE(p.IsValid());
    }
};

TEST_F(PqxCamera, EveryPropertyMatchesTheTableOnTheFirstAndOnLaterCameras)
{
    KPqxCamera *lFirst = KPqxCamera::Create(mManager, "first");
    // Both cameras exist before either is checked, so a second creation that disturbed the first
    // camera's properties would show as well.
    KPqxCamera *lSecond = KPqxCamera::Create(mManager, "second");
    ASSERT_NE(lFirst, nullptr);
    ASSERT_NE(lSecond, nullptr);
    {
        SCOPED_TRACE("first");
        ExpectTable(lFirst);
    }
    {
        SCOPED_TRACE("second");
        ExpectTable(lSecond);
    }
    // The handles are bound to the properties of their names.
    EXPECT_EQ(lSecond->FindProperty("2D Magnifier Zoom"), lSecond->Magnifier2DZoom);
    // Color and FrameSamplingType are the last two rows of the table, so the binding is also
    // checked at its end.
    EXPECT_EQ(lSecond->FindProperty("Color"), lSecond->Color);
    EXPECT_EQ(lSecond->FindProperty("FrameSamplingType"), lSecond->FrameSamplingType);
}

TEST_F(PqxCamera, ClassFactsAndCreation)
{
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "cam");
    EXPECT_EQ(lCamera->GetAttributeType(), 7);
    const KStringList lFlags = lCamera->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "Camera");
    EXPECT_TRUE(lCamera->Is(KPqxNodeAttribute::ClassId));

    // The cast says which kind of null is passed, a parent object and not a manager. Without a
    // parent no camera is made.
    EXPECT_EQ(KPqxCamera::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
    KPqxCamera *lInside = KPqxCamera::Create(lCamera, "inside");
    ASSERT_NE(lInside, nullptr);
    // A camera created with another object as its parent is connected as a source of that object's
    // RootProperty.
    EXPECT_TRUE(lCamera->RootProperty.IsConnectedSrcObject(lInside));

    // The stereo camera is built on the camera's definition.
    KPqxCameraStereo *lStereo = KPqxCameraStereo::Create(mManager, "stereo");
    ASSERT_NE(lStereo, nullptr);
    EXPECT_EQ(lStereo->FocalLength.Get<double>(ePqxDouble), 34.89327621672628);
}

TEST_F(PqxCamera, ARepeatedDefinitionChangesNothing)
{
    // The camera under test is made after another one, so it is not the first of its class.
    KPqxCamera::Create(mManager, "template");
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "cam");
    lCamera->SetNearPlane(25.0);
    lCamera->SetFormat(KPqxCamera::eHd);
    // Besides two values a flag is changed too, since a definition run again could put back
    // either.
    lCamera->FieldOfView.ModifyFlag(KPqxProperty::eHidden, true);
    const std::vector<std::string> lBefore = StatesOf(lCamera);
    // With false as the argument, the properties already there keep their changed state, and the
    // call still reports success.
    EXPECT_TRUE(lCamera->ConstructProperties(false));
    EXPECT_EQ(StatesOf(lCamera), lBefore);
}

TEST_F(PqxCamera, ResetRestoresEveryDefault)
{
    KPqxCamera::Create(mManager, "template");
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "cam");
    // The reference is this camera's own state before any change, so the test does not depend on
    // the written-out table.
    const std::vector<std::string> lDefaults = StatesOf(lCamera);
    lCamera->SetApertureFormat(KPqxCamera::eIMax);
    lCamera->SetFormat(KPqxCamera::eD1Pal);
    lCamera->SetFarPlane(5.0);
    lCamera->SetCrop(true);
    lCamera->SetFrontPlaneDistanceMode(KPqxCamera::eRelativeToInterest);
    // The same triple goes into two properties by different calls: Color takes it directly through
    // its typed handle, Position by address together with the type.
    const pqxDouble3 lRed = {{1.0, 0.0, 0.0}};
    lCamera->Color.Set(lRed);
    lCamera->Position.Set(&lRed, ePqxDouble3);
    const int lSamples = 3;
    lCamera->FrameSamplingCount.Set(&lSamples, ePqxInt);
    // Without this check, setters that did nothing would let the comparison after Reset succeed.
    ASSERT_NE(StatesOf(lCamera), lDefaults);

    lCamera->Reset();
    EXPECT_EQ(StatesOf(lCamera), lDefaults);
    // Reads the colour once more through the typed handle, which must give the restored default
    // and not the red set before.
    const pqxDouble3 lColor = lCamera->Color.Get();
    EXPECT_EQ(lColor, (pqxDouble3{{0.8, 0.8, 0.8}}));
}

TEST_F(PqxCamera, PlateNamesAreNullWhileEmptyAndAllFourAreCopied)
{
    using Getter = const char *(KPqxCamera::*)() const;
    using Setter = void (KPqxCamera::*)(const char *);
    // Pairs each setter with its getter as member pointers, so all four names go through the same
    // steps. The order fixes which text each one gets, from "name0" to "name3".
    const struct
    {
        Setter mSet;
        Getter mGet;
    } lMembers[] = {
        {&KPqxCamera::SetBackgroundMediaName, &KPqxCamera::GetBackgroundMediaName},
        {&KPqxCamera::SetBackgroundFileName, &KPqxCamera::GetBackgroundFileName},
        {&KPqxCamera::SetForegroundMediaName, &KPqxCamera::GetForegroundMediaName},
        {&KPqxCamera::SetForegroundFileName, &KPqxCamera::GetForegroundFileName},
    };
    KPqxCamera *lSource = KPqxCamera::Create(mManager, "source");
    KPqxCamera *lTarget = KPqxCamera::Create(mManager, "target");
    int i = 0;
    for (const auto &m : lMembers) {
        SCOPED_TRACE(i);
        EXPECT_EQ((lSource->*m.mGet)(), nullptr);
        (lSource->*m.mSet)("");
        // An empty string counts as no name: the getter gives null and not "".
        EXPECT_EQ((lSource->*m.mGet)(), nullptr);
        (lSource->*m.mSet)("x");
        (lSource->*m.mSet)(nullptr);
        // Setting null over "x" clears the name and does not leave the old one standing.
        EXPECT_EQ((lSource->*m.mGet)(), nullptr);
        // Each member gets its own text, so two members mixed up by a setter or by Copy would show
        // in the second loop.
        const std::string lName = "name" + std::to_string(i++);
        (lSource->*m.mSet)(lName.c_str());
        EXPECT_STREQ((lSource->*m.mGet)(), lName.c_str());
    }
    // Differs from the default of 10, so the check after the copy proves that property values are
    // taken over along with the names.
    lSource->SetNearPlane(42.0);

    lTarget->Copy(*lSource);
    // The counter starts again so that the same four texts are formed in the same order.
    i = 0;
    for (const auto &m : lMembers)
        EXPECT_STREQ((lTarget->*m.mGet)(), ("name" + std::to_string(i++)).c_str());
    EXPECT_EQ(lTarget->GetNearPlane(), 42.0);
    // Copy takes over the object's name as well: the target was created as "target".
    EXPECT_STREQ(lTarget->GetName(), "source");

    // From another class or from itself nothing changes.
    KPqxCamera *lOther = KPqxCamera::Create(mManager, "other");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    lOther->Copy(*lLight);
    // The name is a good witness here, because a copy that went ahead would have brought "light"
    // with it.
    EXPECT_STREQ(lOther->GetName(), "other");
    EXPECT_EQ(lOther->GetBackgroundMediaName(), nullptr);
    lTarget->Copy(*lTarget);
    // A copy onto itself that cleared the target before reading the source would lose this name.
    EXPECT_STREQ(lTarget->GetForegroundFileName(), "name3");
    EXPECT_EQ(lTarget->GetNearPlane(), 42.0);
}

TEST_F(PqxCamera, ForegroundTexturesAccumulateAndTheFirstIsThePlate)
{
    KPqxCamera *lCamera = KPqxCamera::Create(mManager, "cam");
    EXPECT_EQ(lCamera->GetForegroundTexture(), nullptr);
    KPqxTexture *lFirst = KPqxTexture::Create(mManager, "first");
    KPqxTexture *lSecond = KPqxTexture::Create(mManager, "second");
    EXPECT_TRUE(lCamera->SetForegroundTexture(lFirst));
    EXPECT_TRUE(lCamera->SetForegroundTexture(lSecond));
    EXPECT_EQ(lCamera->ForegroundTexture.GetSrcObjectCount<KPqxTexture>(), 2);
    // Setting a texture adds a connection and does not replace the earlier one, so after two calls
    // both are connected and the getter still gives the first.
    EXPECT_EQ(lCamera->GetForegroundTexture(), lFirst);
    // Null is refused with false.
    EXPECT_FALSE(lCamera->SetForegroundTexture(nullptr));
    EXPECT_EQ(lCamera->BackgroundTexture.GetSrcObjectCount(), 0);
}

TEST_F(PqxCamera, AccessorsReachTheirPropertiesWithTheInheritedValueCheck)
{
    KPqxCamera::Create(mManager, "template");
    KPqxCamera *c = KPqxCamera::Create(mManager, "cam");
    // Each accessor pair with its property; every value differs from the default.
    const struct
    {
        // A pointer to the member handle, so that the loop can reach the property on c without
        // looking it up by name.
        KPqxProperty KPqxCamera::*mProperty;
        std::function<void()> mSet;
        // Getters returning bool or an enumeration are converted to double, so one column serves
        // all: false reads as 0, ePlanesAlways as 1.
        std::function<double()> mGet;
        double mValue;
    } lCases[] = {
        {&KPqxCamera::ShowFrontplate, [c] { c->SetShowFrontplate(false); }, [c] { return c->GetShowFrontplate(); }, 0},
        {&KPqxCamera::ViewFrustumFrontPlaneMode, [c] { c->SetViewFrustumFrontPlaneMode(KPqxCamera::ePlanesAlways); },
         [c] { return c->GetViewFrustumFrontPlaneMode(); }, 1},
        {&KPqxCamera::FrontPlaneDistance, [c] { c->SetFrontPlaneDistance(-3.5); },
         [c] { return c->GetFrontPlaneDistance(); }, -3.5},
        {&KPqxCamera::FrontPlaneDistanceMode, [c] { c->SetFrontPlaneDistanceMode(KPqxCamera::eRelativeToInterest); },
         [c] { return c->GetFrontPlaneDistanceMode(); }, 0},
        {&KPqxCamera::ForegroundOpacity, [c] { c->SetForegroundOpacity(0.25); },
         [c] { return c->GetForegroundOpacity(); }, 0.25},
        {&KPqxCamera::BackgroundAlphaTreshold, [c] { c->SetBackgroundAlphaTreshold(0.75); },
         [c] { return c->GetBackgroundAlphaTreshold(); }, 0.75},
        {&KPqxCamera::BackPlaneDistanceMode, [c] { c->SetBackPlaneDistanceMode(KPqxCamera::eRelativeToInterest); },
         [c] { return c->GetBackPlaneDistanceMode(); }, 0},
        {&KPqxCamera::ViewCameraToLookAt, [c] { c->SetViewCameraToLookAt(false); },
         [c] { return c->GetViewCameraToLookAt(); }, 0},
        {&KPqxCamera::FitImage, [c] { c->SetFitImage(true); }, [c] { return c->GetFitImage(); }, 1},
        {&KPqxCamera::Crop, [c] { c->SetCrop(true); }, [c] { return c->GetCrop(); }, 1},
        {&KPqxCamera::Center, [c] { c->SetCenter(false); }, [c] { return c->GetCenter(); }, 0},
        {&KPqxCamera::KeepRatio, [c] { c->SetKeepRatio(false); }, [c] { return c->GetKeepRatio(); }, 0},
        {&KPqxCamera::FrontPlateFitImage, [c] { c->SetFrontPlateFitImage(false); },
         [c] { return c->GetFrontPlateFitImage(); }, 0},
        {&KPqxCamera::FrontPlateCrop, [c] { c->SetFrontPlateCrop(true); }, [c] { return c->GetFrontPlateCrop(); }, 1},
        {&KPqxCamera::FrontPlateCenter, [c] { c->SetFrontPlateCenter(false); },
         [c] { return c->GetFrontPlateCenter(); }, 0},
        {&KPqxCamera::FrontPlateKeepRatio, [c] { c->SetFrontPlateKeepRatio(false); },
         [c] { return c->GetFrontPlateKeepRatio(); }, 0},
        {&KPqxCamera::ViewFrustumNearFarPlane, [c] { c->SetViewFrustumNearFarPlane(true); },
         [c] { return c->GetViewFrustumNearFarPlane(); }, 1},
        {&KPqxCamera::ViewFrustumBackPlaneMode, [c] { c->SetViewFrustumBackPlaneMode(KPqxCamera::ePlanesDisabled); },
         [c] { return c->GetViewFrustumBackPlaneMode(); }, 0},
    };
    for (const auto &lCase : lCases) {
        const KPqxProperty &lProperty = c->*lCase.mProperty;
        SCOPED_TRACE(lProperty.GetName().BufferConst());
        // Taken anew for each case, because the changes of the earlier cases stay on the camera.
        const std::vector<std::string> lBefore = StatesOf(c);
        lCase.mSet();
        EXPECT_EQ(lCase.mGet(), lCase.mValue);
        // Reads the property itself. A setter and getter that agreed with each other but used the
        // wrong property would pass the line above and fail here.
        EXPECT_EQ(ValueOf(lProperty), std::vector<double>{lCase.mValue});
        // The value is now the camera's own. This holds because each value in the list differs
        // from the default; the Crop check at the end shows the opposite case.
        EXPECT_TRUE(lProperty.HasValueOverride());
        // Only that property changed.
        const std::vector<std::string> lAfter = StatesOf(c);
        // Counts the properties whose state text differs. SetFitImage(true) must give 1; a result
        // of 2 would mean that the setter also touched another property.
        int lChanged = 0;
        for (size_t i = 0; i < lAfter.size(); ++i)
            lChanged += lAfter[i] != lBefore[i];
        EXPECT_EQ(lChanged, 1);
    }
    // A value equal to the class default is not kept as the camera's own.
    c->SetCrop(false);
    // The loop had set Crop to true, so going back to false has to remove an override that was
    // there.
    EXPECT_FALSE(c->Crop.HasValueOverride());
    // Enumeration setters store any integer.
    c->SetViewFrustumBackPlaneMode(static_cast<KPqxCamera::EPlaneDisplayMode>(9));
    // The property has three entries, 0 to 2, yet 9 comes back unchanged. Code that reads the mode
    // can therefore meet values outside the enumeration.
    EXPECT_EQ(c->GetViewFrustumBackPlaneMode(), 9);
}

} // namespace pqx_camera_test
