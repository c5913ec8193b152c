// The camera's optics: clipping planes that clamp and drag, film and picture presets, film-back
// and aspect setters with their minimums, the pixel ratio, and field of view against focal length.
#include "scene/KPqxCamera.h"

#include "core/manager/KPqxSdkManager.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_camera_optics_test {

using Cam = KPqxCamera;

// Holds one ready camera for tests that change it step by step, while the table tests create a
// fresh one per case so that the class defaults apply again.
class PqxCameraOptics : public ManagedObjects
{
protected:
    PqxCameraOptics()
    {
        // The first camera builds the class defaults; the tested one inherits them.
        KPqxCamera::Create(mManager, "template");
        c = KPqxCamera::Create(mManager, "cam");
    }
    static double Number(const KPqxProperty &p) { return p.Get<double>(ePqxDouble); }
    // Writes the property directly, without the clamping and the switch to a custom format that
    // the camera's setters perform. Tests use this to set up states the setters would alter.
    static void SetNumber(KPqxProperty &p, double v) { p.Set(&v, ePqxDouble); }
    static void SetIndex(KPqxProperty &p, int v) { p.Set(&v, ePqxEnum); }

    KPqxCamera *c = nullptr;
};

TEST_F(PqxCameraOptics, ClippingPlanesClampToTheirLimitsAndDragTheOtherPlane)
{
    const struct
    {
        const char *mWhat;
        std::function<void(Cam *)> mDo;
        double mNear;
        double mFar;
    } lCases[] = {
        {"near 0", [](Cam *k) { k->SetNearPlane(0.0); }, 0.001, 4000.0},
        {"near beyond far", [](Cam *k) { k->SetNearPlane(5000.0); }, 5000.0, 5000.0},
        {"near above the maximum", [](Cam *k) { k->SetNearPlane(1e7); }, 600000.0, 600000.0},
        {"far below near", [](Cam *k) { k->SetFarPlane(1.0); }, 1.0, 1.0},
        {"far negative", [](Cam *k) { k->SetFarPlane(-5.0); }, 0.001, 0.001},
        {"far above the maximum", [](Cam *k) { k->SetFarPlane(1e9); }, 10.0, 600000.0},
        {"both inside", [](Cam *k) { k->SetNearPlane(2.5); k->SetFarPlane(7.5); }, 2.5, 7.5},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        Cam *k = KPqxCamera::Create(mManager, lCase.mWhat);
        lCase.mDo(k);
        EXPECT_EQ(k->GetNearPlane(), lCase.mNear);
        EXPECT_EQ(k->GetFarPlane(), lCase.mFar);
    }
}

TEST_F(PqxCameraOptics, FieldOfViewAndFocalLengthFollowTheApertureMode)
{
    // The expected angles fit 2 * atan(film size * 25.4 / (2 * focal length)), with the film size
    // in inches. For the vertical mode at 35 mm that is 0.612 * 25.4 / 70 = 0.2221, or 25.04
    // degrees. In the anamorphic case the width counts with its squeeze ratio, 0.864 * 2 = 1.728
    // inches. A zero focal length or angle gives 0 instead of reaching the division.
    const struct
    {
        const char *mWhat;
        std::function<void(Cam *)> mSetUp;
        bool mToAngle;
        double mArgument;
        double mExpected;
    } lCases[] = {
        {"vertical, angle of 35 mm", [](Cam *) {}, true, 35.0, 25.04083635713725},
        {"vertical, focal length of 40 degrees", [](Cam *) {}, false, 40.0, 21.354493494969105},
        {"horizontal, angle", [](Cam *k) { k->SetApertureMode(Cam::eHorizontal); }, true, 35.0, 32.98714011470927},
        {"horizontal, focal length", [](Cam *k) { k->SetApertureMode(Cam::eHorizontal); }, false, 40.0,
         28.47265799329214},
        {"anamorphic, both directions",
         [](Cam *k) {
             k->SetApertureFormat(Cam::e35mmAnamorphic);
             k->SetApertureMode(Cam::eHorizAndVert);
         },
         true, 50.0, 47.394493672681634},
        {"zero focal length", [](Cam *) {}, true, 0.0, 0.0},
        {"zero angle", [](Cam *) {}, false, 0.0, 0.0},
        {"negative focal length", [](Cam *) {}, true, -35.0, -25.04083635713725},
        {"zero film back", [](Cam *k) { SetNumber(k->FilmHeight, 0.0); }, true, 35.0, 0.0},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        // A new camera for each case keeps the aperture mode and film size of one case out of the
        // next.
        Cam *k = KPqxCamera::Create(mManager, lCase.mWhat);
        lCase.mSetUp(k);
        const double lResult =
            lCase.mToAngle ? k->ComputeFieldOfView(lCase.mArgument) : k->ComputeFocalLength(lCase.mArgument);
        EXPECT_NEAR(lResult, lCase.mExpected, 1e-12);
        // The conversions store nothing.
        EXPECT_EQ(Number(k->FocalLength), 34.89327621672628);
    }
    // The two conversions are each other's inverse.
    EXPECT_NEAR(c->ComputeFieldOfView(c->ComputeFocalLength(33.0)), 33.0, 1e-12);
}

TEST_F(PqxCameraOptics, FilmPresetsSetTheFilmBackAndOtherIndicesMarkItCustom)
{
    const struct
    {
        int mIndex;
        double mWidth, mHeight, mSqueeze;
    } lPresets[] = {
        {1, 0.404, 0.295, 1.0}, {2, 0.493, 0.292, 1.0}, {3, 0.864, 0.630, 1.0}, {4, 0.816, 0.612, 1.0},
        {5, 0.980, 0.735, 1.0}, {6, 0.825, 0.446, 1.0}, {7, 0.864, 0.732, 2.0}, {8, 2.066, 0.906, 1.0},
        {9, 1.485, 0.991, 1.0}, {10, 2.080, 1.480, 1.0}, {11, 2.772, 2.072, 1.0},
    };
    for (const auto &p : lPresets) {
        SCOPED_TRACE(p.mIndex);
        c->SetApertureFormat(static_cast<Cam::EFilmFormat>(p.mIndex));
        EXPECT_EQ(c->GetApertureFormat(), p.mIndex);
        EXPECT_EQ(c->GetApertureWidth(), p.mWidth);
        EXPECT_EQ(c->GetApertureHeight(), p.mHeight);
        EXPECT_EQ(c->GetSqueezeRatio(), p.mSqueeze);
        // The ratio is plain width over height. The squeeze ratio is left out even for preset 7,
        // where 0.864 / 0.732 = 1.18 is expected, not twice that.
        EXPECT_EQ(Number(c->FilmAspectRatio), p.mWidth / p.mHeight);
    }
    c->SetApertureFormat(Cam::e35mmAnamorphic);
    EXPECT_EQ(Number(c->FilmAspectRatio), 1.180327868852459);

    // Outside 1 to 11 only the index goes to 0 and the ratio is recomputed.
    for (int lIndex : {12, 0, -1}) {
        SCOPED_TRACE(lIndex);
        c->SetApertureFormat(Cam::e35mmAnamorphic);
        // The width no longer matches the preset, so the checks can tell that it is kept as it
        // stands and that the ratio is worked out anew as 1 / 0.732. Height and squeeze still come
        // from the preset.
        SetNumber(c->FilmWidth, 1.0);
        c->SetApertureFormat(static_cast<Cam::EFilmFormat>(lIndex));
        EXPECT_EQ(c->GetApertureFormat(), 0);
        EXPECT_EQ(c->GetApertureWidth(), 1.0);
        EXPECT_EQ(c->GetApertureHeight(), 0.732);
        EXPECT_EQ(c->GetSqueezeRatio(), 2.0);
        EXPECT_EQ(Number(c->FilmAspectRatio), 1.0 / 0.732);
    }
}

TEST_F(PqxCameraOptics, FilmBackSettersHaveAMinimumAndFallBackToTheCustomFormat)
{
    // The current width changes nothing, not even the format index.
    c->SetApertureFormat(Cam::e35mmAcademy);
    c->SetApertureWidth(0.864);
    EXPECT_EQ(c->GetApertureFormat(), Cam::e35mmAcademy);

    // The minimum is 0.0001, and the aspect ratio is computed from the clamped width, not from the
    // 0 that was passed.
    c->SetApertureWidth(0.0);
    EXPECT_EQ(c->GetApertureWidth(), 0.0001);
    EXPECT_EQ(c->GetApertureFormat(), 0);
    EXPECT_EQ(Number(c->FilmAspectRatio), 0.0001 / 0.630);

    // The preset is applied again before each setter, because the format is already 0 and a
    // further switch to custom would not be visible.
    c->SetApertureFormat(Cam::e35mmAnamorphic);
    c->SetApertureHeight(-2.0);
    EXPECT_EQ(c->GetApertureHeight(), 0.0001);
    EXPECT_EQ(c->GetApertureFormat(), 0);

    // The squeeze ratio leaves the film aspect ratio alone but still makes the film back custom.
    c->SetApertureFormat(Cam::e35mmAnamorphic);
    c->SetSqueezeRatio(0.5);
    EXPECT_EQ(c->GetSqueezeRatio(), 0.5);
    EXPECT_EQ(c->GetApertureFormat(), 0);
    EXPECT_EQ(Number(c->FilmAspectRatio), 0.864 / 0.732);
    c->SetSqueezeRatio(0.00001);
    EXPECT_EQ(c->GetSqueezeRatio(), 0.0001);
}

TEST_F(PqxCameraOptics, AspectModesWriteTheirDimensionsWithTheirMinimums)
{
    const struct
    {
        int mMode;
        double mWidth, mHeight;
        double mExpectedWidth, mExpectedHeight;
    } lCases[] = {
        {0, -5.0, -6.0, -5.0, -6.0},   {1, 0.0, 99.0, 0.001, 1.0},   {1, 2.5, 99.0, 2.5, 1.0},
        {2, 0.5, -3.0, 1.0, 1.0},      {2, 800.0, 600.0, 800.0, 600.0}, {3, 0.0, 0.0, 1.0, 0.001},
        {4, 0.0, 0.0, 0.001, 1.0},     {7, 5.0, 5.0, 320.0, 200.0},  {-1, 5.0, 5.0, 320.0, 200.0},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mMode);
        Cam *k = KPqxCamera::Create(mManager, "aspect");
        // Starting from a picture preset makes the switch to the custom format at the end visible.
        k->SetFormat(Cam::eHd);
        ASSERT_EQ(k->GetFormat(), Cam::eHd);
        SetNumber(k->AspectWidth, 320.0);
        SetNumber(k->AspectHeight, 200.0);
        k->SetAspect(static_cast<Cam::EAspectRatioMode>(lCase.mMode), lCase.mWidth, lCase.mHeight);
        EXPECT_EQ(Number(k->AspectWidth), lCase.mExpectedWidth);
        EXPECT_EQ(Number(k->AspectHeight), lCase.mExpectedHeight);
        // The mode is stored as passed, even for 7 and -1, for which no dimension is written.
        EXPECT_EQ(k->GetAspectRatioMode(), lCase.mMode);
        EXPECT_EQ(k->GetFormat(), Cam::eCustomFormat);
    }
}

TEST_F(PqxCameraOptics, PicturePresetsCarryTheirExactPixelRatios)
{
    const struct
    {
        int mIndex;
        double mWidth, mHeight, mPixelRatio;
    } lPresets[] = {
        {1, 720, 486, 0.8999999999775},    {2, 640, 480, 0.999999999975},     {3, 570, 486, 1.1368421052347366},
        {4, 720, 576, 1.06666666664},      {5, 1920, 1080, 0.99999999995625}, {6, 640, 480, 0.999999999975},
        {7, 320, 200, 0.8333333333124999}, {8, 320, 240, 0.999999999975},     {10, 1280, 1024, 1.06666666664},
    };
    for (const auto &p : lPresets) {
        SCOPED_TRACE(p.mIndex);
        Cam *k = KPqxCamera::Create(mManager, "preset");
        k->SetFormat(static_cast<Cam::ECameraFormat>(p.mIndex));
        EXPECT_EQ(k->GetFormat(), p.mIndex);
        EXPECT_EQ(k->GetAspectRatioMode(), Cam::eFixedResolution);
        EXPECT_EQ(Number(k->AspectWidth), p.mWidth);
        EXPECT_EQ(Number(k->AspectHeight), p.mHeight);
        EXPECT_EQ(k->GetPixelRatio(), p.mPixelRatio);
    }
}

TEST_F(PqxCameraOptics, APicturePresetReturnsToTheRememberedAspectMode)
{
    const struct
    {
        const char *mWhat;
        int mMode;
        int mFormat;
        double mWidth, mHeight, mPixelRatio;
        int mFinalMode;
    } lCases[] = {
        {"window size", Cam::eWindowSize, Cam::eNtsc, 640.0, 480.0, 0.999999999975, Cam::eFixedResolution},
        {"fixed width", Cam::eFixedWidth, Cam::e640x480, 640.0, 0.75, 0.999999999975, Cam::eFixedWidth},
        {"fixed ratio", Cam::eFixedRatio, Cam::eD1Ntsc, 720.0 / 486.0 * 0.8999999999775, 1.0, 0.8999999999775,
         Cam::eFixedRatio},
        {"fixed height", Cam::eFixedHeight, Cam::eD1Pal, 720.0 / 576.0, 576.0, 1.06666666664, Cam::eFixedHeight},
    };
    for (const auto &lCase : lCases) {
        SCOPED_TRACE(lCase.mWhat);
        Cam *k = KPqxCamera::Create(mManager, lCase.mWhat);
        // The mode is written directly because SetAspect would change the dimensions and the
        // format as well.
        SetIndex(k->AspectRatioMode, lCase.mMode);
        k->SetFormat(static_cast<Cam::ECameraFormat>(lCase.mFormat));
        EXPECT_EQ(k->GetAspectRatioMode(), lCase.mFinalMode);
        EXPECT_EQ(Number(k->AspectWidth), lCase.mWidth);
        EXPECT_EQ(Number(k->AspectHeight), lCase.mHeight);
        EXPECT_EQ(k->GetPixelRatio(), lCase.mPixelRatio);
        // Going back to the earlier mode must not mark the picture as custom, which is what a call
        // to SetAspect does.
        EXPECT_EQ(k->GetFormat(), lCase.mFormat);
    }
}

TEST_F(PqxCameraOptics, IndicesWithoutAPresetOnlyMakeThePictureCustom)
{
    for (int lIndex : {9, 0, -3, 11}) {
        SCOPED_TRACE(lIndex);
        Cam *k = KPqxCamera::Create(mManager, "custom");
        k->SetFormat(Cam::eHd);
        // The mode is changed after the preset, so the checks show that it is left alone together
        // with the preset's size and pixel ratio.
        SetIndex(k->AspectRatioMode, Cam::eFixedHeight);
        k->SetFormat(static_cast<Cam::ECameraFormat>(lIndex));
        EXPECT_EQ(k->GetFormat(), Cam::eCustomFormat);
        EXPECT_EQ(Number(k->AspectWidth), 1920.0);
        EXPECT_EQ(Number(k->AspectHeight), 1080.0);
        EXPECT_EQ(k->GetAspectRatioMode(), Cam::eFixedHeight);
        EXPECT_EQ(k->GetPixelRatio(), 0.99999999995625);
    }
    // "128 x 128" keeps its entry.
    EXPECT_STREQ(c->CameraFormat.GetEnumValue(9).BufferConst(), "128 x 128");
}

TEST_F(PqxCameraOptics, PixelRatioClampsAndANewValueMakesThePictureCustom)
{
    c->SetFormat(Cam::eHd);
    // This is the value the preset already stored, so the call changes nothing and the format
    // survives. A value of 1.0 would count as new.
    c->SetPixelRatio(0.99999999995625);
    EXPECT_EQ(c->GetFormat(), Cam::eHd);
    // The ratio is limited to 0.05 to 20, so 100 is stored as 20 and 0 as 0.05.
    c->SetPixelRatio(100.0);
    EXPECT_EQ(c->GetPixelRatio(), 20.0);
    EXPECT_EQ(c->GetFormat(), Cam::eCustomFormat);
    c->SetPixelRatio(0.0);
    EXPECT_EQ(c->GetPixelRatio(), 0.05);
    c->SetPixelRatio(1.5);
    EXPECT_EQ(c->GetPixelRatio(), 1.5);

    // The result is the picture's aspect ratio divided by width over height: 4/3 / (640 / 480) =
    // 1. A zero size counts as 1, so 0 by 0 returns the aspect ratio itself, and 4 by 0 gives 1 /
    // (4 / 1) = 0.25.
    EXPECT_EQ(KPqxCamera::PixelRatioForResolution(640, 480, 4.0 / 3.0), 1.0);
    EXPECT_EQ(KPqxCamera::PixelRatioForResolution(0, 0, 2.0), 2.0);
    EXPECT_EQ(KPqxCamera::PixelRatioForResolution(720, 486, 4.0 / 3.0), 4.0 / 3.0 / (720.0 / 486.0));
    EXPECT_EQ(KPqxCamera::PixelRatioForResolution(4, 0, 1.0), 0.25);
}

} // namespace pqx_camera_optics_test
