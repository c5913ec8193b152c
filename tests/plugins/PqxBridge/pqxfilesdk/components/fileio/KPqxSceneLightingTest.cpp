// The lighting record of a scene: defaults, clamps, the plane list and copying.
#include "fileio/KPqxError.h"
#include "fileio/KPqxSceneLighting.h"

#include <gtest/gtest.h>

#include <array>

using namespace pqxsdk_2012_0;

namespace pqx_scene_lighting_test {

std::array<double, 4> Components(const KPqxColor &pColor)
{
    return {pColor.mRed, pColor.mGreen, pColor.mBlue, pColor.mAlpha};
}

class PqxSceneLighting : public ::testing::Test
{
protected:
    PqxSceneLighting() { mLighting.Create(); }

    KPqxSceneLighting mLighting;
};

TEST_F(PqxSceneLighting, CreateGivesTheDefaultsAndRestoreDefaultsBringsThemBack)
{
    for (int lPass = 0; lPass < 2; ++lPass) {
        SCOPED_TRACE(lPass);
        EXPECT_EQ(Components(mLighting.GetAmbientColor()), (std::array<double, 4>{0.4, 0.4, 0.4, 0.0}));
        EXPECT_FALSE(mLighting.GetFogEnable());
        EXPECT_EQ(Components(mLighting.GetFogColor()), (std::array<double, 4>{1.0, 1.0, 1.0, 0.0}));
        EXPECT_EQ(mLighting.GetFogStart(), 0.3);
        EXPECT_EQ(mLighting.GetFogEnd(), 1000.0);
        EXPECT_EQ(mLighting.GetFogDensity(), 0.002);
        EXPECT_EQ(mLighting.GetFogMode(), 0);
        EXPECT_FALSE(mLighting.GetShadowEnable());
        EXPECT_EQ(mLighting.GetShadowIntensity(), 0.0);
        EXPECT_EQ(mLighting.GetShadowPlaneCount(), 0);
        EXPECT_EQ(mLighting.GetLastErrorID(), -1);
        // Everything changed, then restored.
        mLighting.SetAmbientColor(KPqxColor(0.1, 0.2, 0.3, 0.4));
        mLighting.SetFogEnable(true);
        mLighting.SetFogColor(KPqxColor(0.5, 0.5, 0.5, 0.5));
        mLighting.SetFogEnd(5000.0);
        mLighting.SetFogStart(7.0);
        mLighting.SetFogDensity(-3.0);
        mLighting.SetFogMode(9);
        mLighting.SetShadowEnable(true);
        mLighting.SetShadowIntensity(12.0);
        mLighting.AddShadowPlane(KPqxShadowPlane());
        mLighting.RestoreDefaults();
    }
}

TEST_F(PqxSceneLighting, SettersClampTheirValues)
{
    struct
    {
        const char *mWhat;
        void (KPqxSceneLighting::*mSet)(double);
        double (KPqxSceneLighting::*mGet)() const;
        double mValue;
        double mStored;
    } const lCases[] = {
        {"start beyond the end", &KPqxSceneLighting::SetFogStart, &KPqxSceneLighting::GetFogStart, 2000.0, 1000.0},
        {"negative start", &KPqxSceneLighting::SetFogStart, &KPqxSceneLighting::GetFogStart, -5.0, 0.0},
        {"start inside", &KPqxSceneLighting::SetFogStart, &KPqxSceneLighting::GetFogStart, 10.0, 10.0},
        {"end before the start", &KPqxSceneLighting::SetFogEnd, &KPqxSceneLighting::GetFogEnd, 0.1, 0.3},
        {"end after the start", &KPqxSceneLighting::SetFogEnd, &KPqxSceneLighting::GetFogEnd, 50.0, 50.0},
        {"intensity above", &KPqxSceneLighting::SetShadowIntensity, &KPqxSceneLighting::GetShadowIntensity, 500.0,
         300.0},
        {"intensity below", &KPqxSceneLighting::SetShadowIntensity, &KPqxSceneLighting::GetShadowIntensity, -1.0,
         0.0},
        {"density as given", &KPqxSceneLighting::SetFogDensity, &KPqxSceneLighting::GetFogDensity, -7.5, -7.5},
    };
    for (const auto &c : lCases) {
        SCOPED_TRACE(c.mWhat);
        mLighting.RestoreDefaults();
        (mLighting.*c.mSet)(c.mValue);
        EXPECT_EQ((mLighting.*c.mGet)(), c.mStored);
    }
    mLighting.SetAmbientColor(KPqxColor(2.0, -1.0, 0.5, 3.0));
    EXPECT_EQ(Components(mLighting.GetAmbientColor()), (std::array<double, 4>{1.0, 0.0, 0.5, 1.0}));
    KPqxColor lWild;
    lWild.mRed = -2.0;
    lWild.mAlpha = 9.0;
    mLighting.SetFogColor(lWild);
    EXPECT_EQ(Components(mLighting.GetFogColor()), (std::array<double, 4>{0.0, 0.0, 0.0, 1.0}));
}

TEST_F(PqxSceneLighting, ThePlaneListAnswersByIndexAndReportsOutOfRange)
{
    const KPqxShadowPlane lDefault;
    EXPECT_TRUE(lDefault.mEnable);
    EXPECT_EQ(lDefault.mOrigin, KPqxVector4(0, 0, 0, 0));
    EXPECT_EQ(lDefault.mNormal, KPqxVector4(0, 1, 0, 0));

    KPqxShadowPlane lTilted;
    lTilted.mEnable = false;
    lTilted.mNormal = KPqxVector4(1, 0, 0, 0);
    ASSERT_TRUE(mLighting.AddShadowPlane(lDefault));
    ASSERT_TRUE(mLighting.AddShadowPlane(lTilted));
    ASSERT_EQ(mLighting.GetShadowPlaneCount(), 2);
    ASSERT_NE(mLighting.GetShadowPlane(1), nullptr);
    EXPECT_FALSE(mLighting.GetShadowPlane(1)->mEnable);
    EXPECT_EQ(mLighting.GetShadowPlane(1)->mNormal, KPqxVector4(1, 0, 0, 0));
    EXPECT_EQ(mLighting.GetLastErrorID(), -1);
    for (int lIndex : {2, -1}) {
        SCOPED_TRACE(lIndex);
        EXPECT_EQ(mLighting.GetShadowPlane(lIndex), nullptr);
        EXPECT_EQ(mLighting.GetLastErrorID(), 0);
        EXPECT_STREQ(mLighting.GetLastErrorString(), "Index out of range.");
    }
    mLighting.RemoveAllShadowPlanes();
    EXPECT_EQ(mLighting.GetShadowPlaneCount(), 0);
    EXPECT_EQ(mLighting.GetShadowPlane(0), nullptr);
}

TEST_F(PqxSceneLighting, CopyFromCopiesEveryMemberAndThePlanes)
{
    KPqxSceneLighting lOther;
    ASSERT_TRUE(lOther.Create());
    lOther.SetAmbientColor(KPqxColor(0.1, 0.2, 0.3, 0.4));
    lOther.SetFogEnable(true);
    lOther.SetFogColor(KPqxColor(0.5, 0.6, 0.7, 0.8));
    lOther.SetFogMode(2);
    lOther.SetFogEnd(900.0);
    lOther.SetFogStart(20.0);
    lOther.SetFogDensity(0.5);
    lOther.SetShadowEnable(true);
    lOther.SetShadowIntensity(42.0);
    KPqxShadowPlane lPlane;
    lPlane.mOrigin = KPqxVector4(1, 2, 3, 0);
    lOther.AddShadowPlane(lPlane);
    lOther.AddShadowPlane(KPqxShadowPlane());
    mLighting.AddShadowPlane(KPqxShadowPlane());
    mLighting.AddShadowPlane(KPqxShadowPlane());
    mLighting.AddShadowPlane(KPqxShadowPlane());

    mLighting.CopyFrom(lOther);
    EXPECT_EQ(Components(mLighting.GetAmbientColor()), (std::array<double, 4>{0.1, 0.2, 0.3, 0.4}));
    EXPECT_TRUE(mLighting.GetFogEnable());
    EXPECT_EQ(Components(mLighting.GetFogColor()), (std::array<double, 4>{0.5, 0.6, 0.7, 0.8}));
    EXPECT_EQ(mLighting.GetFogMode(), 2);
    EXPECT_EQ(mLighting.GetFogStart(), 20.0);
    EXPECT_EQ(mLighting.GetFogEnd(), 900.0);
    EXPECT_EQ(mLighting.GetFogDensity(), 0.5);
    EXPECT_TRUE(mLighting.GetShadowEnable());
    EXPECT_EQ(mLighting.GetShadowIntensity(), 42.0);
    ASSERT_EQ(mLighting.GetShadowPlaneCount(), 2);
    EXPECT_EQ(mLighting.GetShadowPlane(0)->mOrigin, KPqxVector4(1, 2, 3, 0));
    EXPECT_NE(mLighting.GetShadowPlane(0), lOther.GetShadowPlane(0)) << "the planes are copies";

    mLighting.CopyFrom(mLighting);
    EXPECT_EQ(mLighting.GetShadowPlaneCount(), 2);
    EXPECT_EQ(mLighting.GetFogStart(), 20.0);
}

TEST_F(PqxSceneLighting, DestroyLeavesAHandleWithoutRecord)
{
    mLighting.AddShadowPlane(KPqxShadowPlane());
    mLighting.Destroy();
    EXPECT_FALSE(mLighting.IsValid());
    EXPECT_EQ(mLighting.GetShadowPlaneCount(), 0);
    EXPECT_EQ(mLighting.GetShadowPlane(0), nullptr);
    EXPECT_EQ(mLighting.GetLastErrorID(), -1);
    EXPECT_FALSE(mLighting.AddShadowPlane(KPqxShadowPlane()));
    ASSERT_TRUE(mLighting.Create());
    EXPECT_EQ(mLighting.GetFogEnd(), 1000.0);
}

} // namespace pqx_scene_lighting_test
