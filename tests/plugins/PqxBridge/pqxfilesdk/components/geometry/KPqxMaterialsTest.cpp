// Surface materials: the three property tables with their defaults and shading model names, a
// second definition of the properties, the copy between materials and the handles a container
// made material hands out.
#include "geometry/KPqxMaterials.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../ManagedObjects.h"
#include "../scene/PropertyTable.h"

#include <gtest/gtest.h>

#include <string>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_materials_test {

// The channels in the order of definition; the shading model is Lambert's.
const char *const s_sLambertChannels = R"(EmissiveColor|Color|0,0,0|-|
EmissiveFactor|Number|1|-|
AmbientColor|Color|0.2,0.2,0.2|-|
AmbientFactor|Number|1|-|
DiffuseColor|Color|0.8,0.8,0.8|-|
DiffuseFactor|Number|1|-|
Bump|Vector|0,0,0|-|
NormalMap|Vector|0,0,0|-|
BumpFactor|Number|1|-|
TransparentColor|Color|0,0,0|-|
TransparencyFactor|Number|0|-|
DisplacementColor|Color|0,0,0|-|
DisplacementFactor|Number|1|-|
VectorDisplacementColor|Color|0,0,0|-|
VectorDisplacementFactor|Number|1|-|)";

const char *const s_sPhongChannels = R"(SpecularColor|Color|0.2,0.2,0.2|-|
SpecularFactor|Number|1|-|
ShininessExponent|Number|20|-|
ReflectionColor|Color|0,0,0|-|
ReflectionFactor|Number|1|-|)";

std::string MaterialTable(const char *pModel, int pLevels)
{
    std::string lTable = std::string("ShadingModel|KString|") + pModel + "|-|\nMultiLayer|Bool|0|-|";
    if (pLevels > 1)
        lTable += std::string("\n") + s_sLambertChannels;
    if (pLevels > 2)
        lTable += std::string("\n") + s_sPhongChannels;
    return lTable;
}

pqxDouble3 Triple(double a, double b, double c)
{
    return pqxDouble3{{a, b, c}};
}

class PqxSurfaceMaterial : public ManagedObjects
{
};

TEST_F(PqxSurfaceMaterial, EachModelReadsItsNameAndDefaultsWithoutFlagsOrLabels)
{
    struct Case
    {
        KPqxObject *(*mCreate)(KPqxSdkManager *, const char *);
        const char *mModel;
        int mLevels;
    };
    const Case lCases[] = {
        {[](KPqxSdkManager *m, const char *n) -> KPqxObject * { return KPqxSurfaceMaterial::Create(m, n); }, "Unknown", 1},
        {[](KPqxSdkManager *m, const char *n) -> KPqxObject * { return KPqxSurfaceLambert::Create(m, n); }, "Lambert", 2},
        {[](KPqxSdkManager *m, const char *n) -> KPqxObject * { return KPqxSurfacePhong::Create(m, n); }, "Phong", 3},
    };
    for (const Case &c : lCases) {
        SCOPED_TRACE(c.mModel);
        // The first object of a class defines the class's page; the second inherits from it.
        for (const char *lName : {"first", "second"}) {
            SCOPED_TRACE(lName);
            KPqxObject *lMaterial = c.mCreate(mManager, lName);
            ASSERT_NE(lMaterial, nullptr);
            ExpectPropertyTable(lMaterial, MaterialTable(c.mModel, c.mLevels).c_str());
            for (KPqxProperty p = lMaterial->GetFirstProperty(); p.IsValid(); p = lMaterial->GetNextProperty(p)) {
                EXPECT_FALSE(p.GetFlag(~0u)) << p.GetName().BufferConst();
                EXPECT_TRUE(p.GetLabel(false).IsEmpty()) << p.GetName().BufferConst();
            }
        }
    }
}

TEST_F(PqxSurfaceMaterial, DefiningThePropertiesAgainAddsNothingAndKeepsValues)
{
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(mManager, "skin");
    const int lCount = lPhong->GetPropertyCount();
    lPhong->GetDiffuseColor().Set(Triple(0.1, 0.5, 0.9));
    lPhong->GetMultiLayer().Set(true);
    const pqxDouble3 lNormal = Triple(0.0, 0.0, 1.0);
    lPhong->FindProperty("NormalMap").Set(&lNormal, ePqxDouble3);
    lPhong->GetShininessExponent().Set(64.0);

    EXPECT_TRUE(lPhong->ConstructProperties(false));
    EXPECT_EQ(lPhong->GetPropertyCount(), lCount);
    EXPECT_EQ(lPhong->GetDiffuseColor().Get(), Triple(0.1, 0.5, 0.9));
    EXPECT_TRUE(lPhong->GetMultiLayer().Get());
    EXPECT_EQ(lPhong->NormalMap.Get(), Triple(0.0, 0.0, 1.0));
    EXPECT_EQ(lPhong->GetShininessExponent().Get(), 64.0);
    EXPECT_EQ(lPhong->GetShadingModel().Get(), "Phong");
}

TEST_F(PqxSurfaceMaterial, CopyTakesEveryLevelBetweenPhongsAndNothingAcrossClasses)
{
    KPqxSurfacePhong *lSource = KPqxSurfacePhong::Create(mManager, "source");
    lSource->GetMultiLayer().Set(true);
    lSource->GetEmissiveColor().Set(Triple(1.0, 0.5, 0.25));
    lSource->VectorDisplacementFactor.Set(0.5);
    lSource->GetTransparencyFactor().Set(0.75);
    lSource->GetReflectionFactor().Set(0.125);
    lSource->GetSpecularColor().Set(Triple(0.9, 0.9, 0.9));

    KPqxSurfacePhong *lTarget = KPqxSurfacePhong::Create(mManager, "target");
    lTarget->Copy(*lSource);
    EXPECT_TRUE(lTarget->GetMultiLayer().Get());
    EXPECT_EQ(lTarget->GetEmissiveColor().Get(), Triple(1.0, 0.5, 0.25));
    EXPECT_EQ(lTarget->VectorDisplacementFactor.Get(), 0.5);
    EXPECT_EQ(lTarget->GetTransparencyFactor().Get(), 0.75);
    EXPECT_EQ(lTarget->GetReflectionFactor().Get(), 0.125);
    EXPECT_EQ(lTarget->GetSpecularColor().Get(), Triple(0.9, 0.9, 0.9));
    EXPECT_EQ(lTarget->GetShadingModel().Get(), "Phong");

    KPqxSurfaceLambert *lLambert = KPqxSurfaceLambert::Create(mManager, "lambert");
    lLambert->Copy(*lSource);
    EXPECT_STREQ(lLambert->GetName(), "lambert");
    EXPECT_FALSE(lLambert->GetMultiLayer().Get());
    EXPECT_EQ(lLambert->GetEmissiveColor().Get(), Triple(0.0, 0.0, 0.0));
    EXPECT_EQ(lLambert->GetShadingModel().Get(), "Lambert");
    EXPECT_FALSE(lLambert->FindProperty("SpecularColor").IsValid());
}

TEST_F(PqxSurfaceMaterial, AContainerMadePhongHandsOutValidHandlesAtTheirDefaults)
{
    EXPECT_EQ(KPqxSurfacePhong::Create(static_cast<KPqxObject *>(nullptr), "none"), nullptr);
    TestThing *lNode = MakeThing("node");
    KPqxSurfacePhong *lPhong = KPqxSurfacePhong::Create(lNode, "made");
    ASSERT_NE(lPhong, nullptr);
    EXPECT_EQ(lNode->RootProperty.GetSrcObject<KPqxSurfaceMaterial>(0), lPhong);
    EXPECT_TRUE(lPhong->Is(KPqxSurfaceLambert::ClassId));

    const KPqxProperty lHandles[] = {
        lPhong->GetShadingModel(),     lPhong->GetMultiLayer(),        lPhong->GetEmissiveColor(),
        lPhong->GetEmissiveFactor(),   lPhong->GetAmbientColor(),      lPhong->GetAmbientFactor(),
        lPhong->GetDiffuseColor(),     lPhong->GetDiffuseFactor(),     lPhong->GetBump(),
        lPhong->GetBumpFactor(),       lPhong->GetTransparentColor(),  lPhong->GetTransparencyFactor(),
        lPhong->GetDisplacementColor(), lPhong->GetDisplacementFactor(), lPhong->GetSpecularColor(),
        lPhong->GetSpecularFactor(),   lPhong->GetShininessExponent(), lPhong->GetReflectionColor(),
        lPhong->GetReflectionFactor()};
    for (const KPqxProperty &h : lHandles) {
        ASSERT_TRUE(h.IsValid());
        EXPECT_EQ(h, lPhong->FindProperty(h.GetName().BufferConst())) << h.GetName().BufferConst();
    }
    // Writes through a handle land on the material.
    lPhong->GetAmbientColor().Set(Triple(0.3, 0.3, 0.3));
    EXPECT_EQ(lPhong->FindProperty("AmbientColor").Get<pqxDouble3>(ePqxDouble3), Triple(0.3, 0.3, 0.3));
    EXPECT_EQ(lPhong->GetDiffuseFactor().Get(), 1.0);
}

} // namespace pqx_materials_test
