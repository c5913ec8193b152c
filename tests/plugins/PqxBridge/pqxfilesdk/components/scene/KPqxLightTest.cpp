// The light: its property table against a list written out here, the shared "Color", the
// reset, the texture link and the creation forms.
#include "scene/KPqxLight.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTexture.h"

#include "../../ManagedObjects.h"
#include "PropertyTable.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_light_test {

// A row holds the name, the type, the default, a flag column and, for an enum, its labels
// separated by semicolons. Both new lights and a light after Reset are compared with these rows,
// so a change to a default has to be made here too.
const char *const s_sLightTable = R"(Color|Color|1,1,1|A|
LightType|Enum|0|-|Point Light;Infinite Light;Spot Light
CastLightOnObject|Bool|1|-|
DrawVolumetricLight|Bool|1|-|
DrawGroundProjection|Bool|1|-|
DrawFrontFacingVolumetricLight|Bool|0|-|
Intensity|Number|100|A|
HotSpot|Number|0|A|
Cone angle|Number|45|A|
Fog|Number|50|A|
DecayType|Enum|0|-|None;Linear;Quadratic;Cubic
DecayStart|Number|0|A|
FileName|KString||-|
EnableNearAttenuation|Bool|0|-|
NearAttenuationStart|Number|0|A|
NearAttenuationEnd|Number|0|A|
EnableFarAttenuation|Bool|0|-|
FarAttenuationStart|Number|0|A|
FarAttenuationEnd|Number|0|A|
CastShadows|Bool|0|-|
ShadowColor|Color|0,0,0|A|)";

class PqxLight : public ManagedObjects
{
};

TEST_F(PqxLight, EveryPropertyMatchesTheTableOnTheFirstAndOnLaterLights)
{
    KPqxLight *lFirst = KPqxLight::Create(mManager, "first");
    KPqxLight *lSecond = KPqxLight::Create(mManager, "second");
    ASSERT_NE(lSecond, nullptr);
    // The first light has its Intensity set to 7 before the second is compared with the table, so
    // a value leaking from one light to the other would show up as 7 instead of 100.
    for (KPqxLight *lLight : {lFirst, lSecond}) {
        SCOPED_TRACE(lLight->GetName());
        ExpectPropertyTable(lLight, s_sLightTable);
        // A repeated definition neither duplicates an entry nor resets a value.
        lLight->Intensity.Set(7.0);
        // Defining the properties again must leave them as they are. Labels added a second time
        // would give 6 enum entries instead of 3, and a restored default would turn the 7 back
        // into 100.
        lLight->ConstructProperties(false);
        EXPECT_EQ(lLight->LightType.GetEnumCount(), 3);
        EXPECT_EQ(lLight->Intensity.Get(), 7.0);
    }
    // The property's name contains a space although the member's does not, so a lookup by name has
    // to use the spaced form.
    EXPECT_EQ(lSecond->FindProperty("Cone angle"), lSecond->ConeAngle);
    EXPECT_EQ(lSecond->FindProperty("ShadowColor"), lSecond->ShadowColor);
    EXPECT_EQ(lFirst->GetAttributeType(), 10);
    const KStringList lFlags = lFirst->GetTypeFlags();
    ASSERT_EQ(lFlags.GetCount(), 1);
    EXPECT_STREQ(lFlags.GetStringAt(0), "Light");
}

TEST_F(PqxLight, ColorIsTheNodeAttributesOwnProperty)
{
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    // The base pointer selects the Color member of the node attribute. Writing through it and
    // reading by name from the light proves that both reach one property.
    KPqxNodeAttribute *lBase = lLight;
    int lColors = 0;
    for (const std::string &lName : PropertyNames(lLight))
        lColors += lName == "Color";
    EXPECT_EQ(lColors, 1);
    pqxDouble3 lRed;
    lRed[0] = 1.0;
    lBase->Color.Set(lRed);
    EXPECT_EQ(lLight->FindProperty("Color").Get<pqxDouble3>(ePqxDouble3), lRed);
    // The white default belongs to lights only; other attributes keep theirs.
    KPqxNodeAttribute *lPlain = KPqxNodeAttribute::Create(mManager, "plain");
    // A light starts at 1,1,1, so 0.8 here shows that creating a light did not change the default
    // of a plain attribute.
    EXPECT_EQ(lPlain->Color.Get()[0], 0.8);
    EXPECT_FALSE(lPlain->Color.GetFlag(KPqxProperty::eAnimatable));
}

TEST_F(PqxLight, ResetBringsBackEveryDefault)
{
    KPqxLight::Create(mManager, "template");
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    // The changed values cover a number, an enum, a string and a bool, so Reset is tried on each
    // of these types. LightType 2 is the third label, Spot Light.
    lLight->Intensity.Set(10.0);
    lLight->LightType.Set(2);
    lLight->FileName.Set(KString("gobo.tga"));
    lLight->CastShadows.Set(true);
    lLight->Reset();
    ExpectPropertyTable(lLight, s_sLightTable);
    EXPECT_EQ(lLight->Intensity.Get(), 100.0);
}

TEST_F(PqxLight, TheTextureIsTheFirstTextureSourceOfTheRoot)
{
    KPqxLight *lLight = KPqxLight::Create(mManager, "light");
    EXPECT_EQ(lLight->GetTexture(), nullptr);
    EXPECT_FALSE(lLight->SetTexture(nullptr));
    // The result only says that the object was connected. A light is accepted as a source, but
    // GetTexture passes over it because it is not a texture.
    EXPECT_TRUE(lLight->SetTexture(KPqxLight::Create(mManager, "not a texture")));
    EXPECT_EQ(lLight->GetTexture(), nullptr);
    KPqxFileTexture *lFirst = KPqxFileTexture::Create(mManager, "first");
    KPqxFileTexture *lSecond = KPqxFileTexture::Create(mManager, "second");
    EXPECT_TRUE(lLight->SetTexture(lFirst));
    // Setting a second texture adds a connection and does not replace the first, so GetTexture
    // still returns the one connected earlier.
    EXPECT_TRUE(lLight->SetTexture(lSecond));
    EXPECT_EQ(lLight->GetTexture(), lFirst);
}

TEST_F(PqxLight, CreationInAContainer)
{
    const int lBefore = mManager->GetObjectCount();
    // The cast chooses the overload that takes a container; a bare nullptr would not say which
    // overload is meant. The object count shows that the refusal leaves nothing behind.
    EXPECT_EQ(KPqxLight::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
    EXPECT_EQ(mManager->GetObjectCount(), lBefore);
    KPqxObject *lContainer = KPqxObject::Create(mManager, "container");
    KPqxLight *lLight = KPqxLight::Create(lContainer, "inside");
    ASSERT_NE(lLight, nullptr);
    // No manager is passed in this form, so the light has to take it from its container.
    EXPECT_EQ(lLight->GetPqxSdkManager(), mManager);
    EXPECT_TRUE(lContainer->RootProperty.IsConnectedSrcObject(lLight));
}

} // namespace pqx_light_test
