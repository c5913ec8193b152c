// The occlusion filter on llvmpipe with synthetic frames: its registration and settings, the
// parameters its programs receive, the passes on a plane and in a corner, the ray limits of
// the hardware figure, and its textures over switching, resizing and destruction.
#include "Ambishade/Ambishade.h"

#include "FilterFixture.h"

#include "Camera.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Plugin.h"
#include "Shadercoat/CgProgram.h"
#include "Shadercoat/FullScreenPass.h"
#include "Shadercoat/Shadercoat.h"
#include "Texture.h"
#include "foundation/DataDirectory.h"
#include "support/LogCapture.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Side of the square test frames. Several expectations are bound to 128: the crease lies between
// columns 63 and 64, the work textures are 128 wide, and a square view makes both aperture
// tangents equal.
constexpr int s_iSide = 128;

/// Sets the hardware figure for the scope.
struct CapabilityScope
{
    // Saves the figure before overwriting it; the destructor puts it back even when an ASSERT
    // leaves the test early. The filter takes its starting values from the figure, so the scope
    // has to be declared before the filter.
    explicit CapabilityScope(int iFigure) : m_iPrevious(Shadercoat::ShaderCapabilities.m_iShaderCapacity)
    {
        Shadercoat::ShaderCapabilities.m_iShaderCapacity = iFigure;
    }
    ~CapabilityScope() { Shadercoat::ShaderCapabilities.m_iShaderCapacity = m_iPrevious; }
    int m_iPrevious;
};

/// A frame of the view's textures: colour, window depth, linear depth and face normals.
struct Frame
{
    // Owned here, while State() hands out plain pointers: the frame must outlive each state made
    // from it. A texture that was not set is passed on as null, as in the small frame that has
    // colour only.
    std::unique_ptr<Texture> m_pColor, m_pDepth, m_pLinearDepth, m_pFaceNormal;

    // Process may replace the colour pointer in the state with one of the filter's textures, so
    // tests take a new state before each frame instead of reusing the old one.
    ViewPortState State(bool bFloatColor = true) const
    {
        ViewPortState c;
        c.m_pColor = m_pColor.get();
        c.m_pDepth = m_pDepth.get();
        c.m_pLinearDepth = m_pLinearDepth.get();
        c.m_pFaceNormal = m_pFaceNormal.get();
        c.m_bFloatColor = bFloatColor;
        return c;
    }
};

float TanY()
{
    return std::tan(Kernel()->Scene()->ActiveCamera()->FOV() * 0.5f);
}

/// The frame of a surface seen through the active camera: per pixel its linear depth and
/// view-space normal from the function of the pixel's ray (x and y slopes).
template <class Surface>
Frame FrameOf(const Surface &fSurface, const FloatPicture &cColor)
{
    FloatPicture cDepth = FilledPicture(s_iSide, s_iSide, 0, 0, 0, 1), cLinear = cDepth, cNormal = cDepth;
    const float fTan = TanY();
    for (int y = 0; y < s_iSide; ++y)
        for (int x = 0; x < s_iSide; ++x)
        {
            // Slope through the pixel's centre. With 128 pixels, x = 0 gives -0.996 times the
            // tangent, and x = 63 and 64 give -0.0078 and +0.0078 times it, so no pixel looks
            // exactly along the axis.
            const float sx = ((x + 0.5f) / s_iSide * 2.0f - 1.0f) * fTan, sy = ((y + 0.5f) / s_iSide * 2.0f - 1.0f) * fTan;
            float z = 0.0f, n[3] = {0, 0, 0};
            fSurface(sx, sy, z, n);
            std::fill_n(cLinear.at(x, y), 3, z);
            // Window depth grows with distance but is not the camera's projection: a depth of 200
            // gives 0.7. The tests leave the filter on its view depth setting.
            std::fill_n(cDepth.at(x, y), 3, 0.5f + z * 0.001f);
            std::copy_n(n, 3, cNormal.at(x, y));
        }
    return {TextureOf(cColor, Image::e16float), TextureOf(cDepth, Image::e32float), TextureOf(cLinear, Image::e32float),
            TextureOf(cNormal, Image::e16float)};
}

/// A plane facing the camera at depth 200.
Frame PlaneFrame(const FloatPicture &cColor)
{
    return FrameOf(
        [](float, float, float &z, float *n) {
            z = 200.0f;
            n[2] = 1.0f;
        },
        cColor);
}

/// Two walls meeting at 90° in a vertical crease in the middle of the view, 200 away, each at
/// 45° to the view direction (the crease is the farthest line).
Frame CornerFrame(const FloatPicture &cColor)
{
    return FrameOf(
        [](float sx, float, float &z, float *n) {
            // Each wall satisfies z + |x| = 200 with x = sx × z, which solves to this. A slope of
            // 0.25 gives z = 160 and x = 40; a slope of 0 gives the crease at 200.
            z = 200.0f / (1.0f + std::fabs(sx));
            // The left wall faces right and the right wall faces left, both towards the viewer;
            // 0.7071 in two components makes unit length.
            n[0] = sx < 0.0f ? 0.70710678f : -0.70710678f;
            n[2] = 0.70710678f;
        },
        cColor);
}

// 0.5 is exact in a half-float texture, so a comparison sees what the filter changes and no
// rounding on the way in.
FloatPicture Grey()
{
    return FilledPicture(s_iSide, s_iSide, 0.5f, 0.5f, 0.5f, 1.0f);
}

// Starts from NaN, which equals nothing: a parameter that is not found, or a component that is not
// written, fails the caller's comparison as well. iIndex picks one of the four components, 0 to 3.
float Scalar(CgProgram &cProgram, const char *pName, int iIndex = 0)
{
    float a[4] = {NAN, NAN, NAN, NAN};
    EXPECT_TRUE(cProgram.ScalarParameterValues(QLatin1String(pName), a, 4)) << pName;
    return a[iIndex];
}

// -1 is none of the values the tests expect, so a failed read cannot pass for a setting.
int Integer(CgProgram &cProgram, const char *pName)
{
    int i = -1;
    EXPECT_TRUE(cProgram.IntegerParameterValues(QLatin1String(pName), &i, 1)) << pName;
    return i;
}

// Declares the fixture in the test's own scope, where it has to live to the end, so the macro
// cannot be wrapped in a block. It ends in an open skip statement that takes the semicolon after
// the call, and since GTEST_SKIP returns, it belongs directly in a test body.
#define KALVEX_REQUIRE_FILTER_VIEW(cFixture)                                                                           \
    KALVEX_REQUIRE_VIEW();                                                                                             \
    FilterFixture cFixture;                                                                                            \
    if (!cFixture.IsCurrent())                                                                                         \
    GTEST_SKIP() << "no OpenGL context"

} // namespace

TEST(Ambishade, RegistersAsAViewportFilterWithItsRecord)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Ambishade"));
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass, Ambishade::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Screen Space Ambient Occlusion"));
    EXPECT_TRUE(pClass->IsDerivedFrom(ViewPortFilter::StaticClass()));
    EXPECT_EQ(pClass->Version(), 1); // the precedence
    EXPECT_EQ(pClass->FileVersion(), 0);
    bool bRecord = false;
    // The comparisons inside the loop do not run when no record matches; bRecord makes that case
    // fail.
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Screen Space Ambient Occlusion"))
        {
            bRecord = true;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("Screen Space Ambient Occlusion Viewport Filter"));
            EXPECT_EQ(cPlugin.m_pInitialize, nullptr);
        }
    EXPECT_TRUE(bRecord);
}

TEST(Ambishade, StartsFromTheProgramsDefaultsClampedToTheHardware)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    // At 8192 the filter starts with four casts, although up to 32 are accepted there, while 3000
    // starts at six, its limit. The starting value and the limit are therefore separate things.
    const struct
    {
        int m_iFigure, m_iCasts, m_iDirections;
    } aCases[] = {{2048, 4, 4}, {3000, 6, 6}, {8192, 4, 6}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_iFigure);
        CapabilityScope cScope(c.m_iFigure);
        RedrawCounter cRedraws;
        Ambishade cFilter;
        EXPECT_EQ(cFilter.m_iNbSteps.Value(), c.m_iCasts);
        EXPECT_EQ(cFilter.m_iNbDirs.Value(), c.m_iDirections);
        // The direction count lives in the attribute, the random texture and the program, and the
        // three must agree after construction.
        EXPECT_EQ(cFilter.RandomTextureDirections(), c.m_iDirections);
        EXPECT_EQ(Integer(*cFilter.AOProgram(), "pNbDirs"), c.m_iDirections);
        EXPECT_EQ(cRedraws.m_iRedraws, 0);
    }
    Ambishade cFilter;
    EXPECT_EQ(cFilter.Name(), QStringLiteral("Ambient Occlusion"));
    EXPECT_EQ(cFilter.DisplayName(), QStringLiteral("Screen Space Ambient Occlusion"));
    EXPECT_EQ(cFilter.HelpID(), QStringLiteral("SSAOFilterHelp"));
    EXPECT_EQ(cFilter.Requirement(), 1570);
    const struct
    {
        AttributeFloatRange *m_pAttribute;
        float m_fValue, m_fMin, m_fMax;
        bool m_bShown;
    } aRanges[] = {{&cFilter.m_fRadius, 20.0f, 0.0f, 50.0f, true},
                   {&cFilter.m_fAttenuation, 1.0f, 0.0f, 5.0f, true},
                   {&cFilter.m_fContrast, 1.5f, 0.01f, 75.0f, true},
                   {&cFilter.m_fBlurRadius, 7.0f, 0.0f, 40.0f, true},
                   {&cFilter.m_fBlending, 1.0f, 0.0f, 10.0f, false}};
    for (const auto &r : aRanges)
    {
        SCOPED_TRACE(r.m_pAttribute->Name().toStdString());
        EXPECT_FLOAT_EQ(r.m_pAttribute->Value(), r.m_fValue);
        EXPECT_FLOAT_EQ(r.m_pAttribute->Min(), r.m_fMin);
        EXPECT_FLOAT_EQ(r.m_pAttribute->Max(), r.m_fMax);
        EXPECT_EQ(r.m_pAttribute->Visible(), r.m_bShown);
    }
    EXPECT_TRUE(cFilter.m_bUseViewDepth.Value());
    EXPECT_FALSE(cFilter.m_bUseViewDepth.Visible());
    EXPECT_TRUE(cFilter.m_bRandomizeDirs.Value());
    EXPECT_FALSE(cFilter.m_bRandomizeDirs.Visible());
    EXPECT_TRUE(cFilter.m_bBlur.Value());
    EXPECT_FALSE(cFilter.m_bOnlyAO.Value());
    // The attributes in the order the properties show them.
    std::map<int, QString> aByIndex;
    for (Attribute *pAttribute = cFilter.FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
        aByIndex[pAttribute->Index()] = pAttribute->Name();
    QStringList aNames;
    for (const auto &[iIndex, sName] : aByIndex)
        aNames << sName;
    const QStringList aOrder = {"Number of Casts", "Directions", "Cast Length", "Fade", "Darkness", "Use View Depth",
                                "Randomize Directions", "Blur", "Blur Radius", "Blending", "Only AO"};
    // Other attributes may stand before or after the filter's own, so the comparison takes eleven
    // names from the first one on.
    EXPECT_EQ(aNames.mid(aNames.indexOf(aOrder.first()), aOrder.size()), aOrder);
}

TEST(Ambishade, SendsTheCameraTheViewAndItsSettingsToThePrograms)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    Ambishade cFilter;
    cFilter.SetVisible(true);
    const Frame cFrame = PlaneFrame(Grey());
    ViewPortState cState = cFrame.State();
    // These three values differ from the defaults of 20, 7 and true, so the programs cannot show
    // the right numbers unless the settings reach them.
    cFilter.m_fRadius.SetValue(12.5f, 0);
    cFilter.m_fBlurRadius.SetValue(5.0f, 0);
    cFilter.m_bRandomizeDirs.SetValue(false, 0);
    cFilter.Process(cState);
    Camera &cCamera = *Kernel()->Scene()->ActiveCamera();
    CgProgram &cAO = *cFilter.AOProgram();
    const float fTan = std::tan(cCamera.FOV() * 0.5f);
    EXPECT_EQ(Integer(cAO, "pNbSteps"), cFilter.m_iNbSteps.Value());
    EXPECT_FLOAT_EQ(Scalar(cAO, "pTanAperture", 0), fTan);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pTanAperture", 1), fTan);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pNearFar", 0), cCamera.Near());
    EXPECT_FLOAT_EQ(Scalar(cAO, "pNearFar", 1), cCamera.Far());
    EXPECT_FLOAT_EQ(Scalar(cAO, "pResolution", 0), 128.0f);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pResolution", 3), 1.0f / 128.0f);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pZThresh"), fTan / 128.0f);
    // One vector carries the radius, its square and its inverse: 12.5, 156.25 and 0.08.
    EXPECT_FLOAT_EQ(Scalar(cAO, "pRadius", 0), 12.5f);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pRadius", 1), 12.5f * 12.5f);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pRadius", 2), 1.0f / 12.5f);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pAttenuation"), cFilter.m_fAttenuation.Value());
    EXPECT_FLOAT_EQ(Scalar(cAO, "pContrast"), cFilter.m_fContrast.Value());
    EXPECT_EQ(Integer(cAO, "pUseViewDepthTex"), 1);
    EXPECT_EQ(Integer(cAO, "pRandomizeDirs"), 0);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pDirsDelta"), float(6.2831855 / cFilter.m_iNbDirs.Value()));
    EXPECT_FLOAT_EQ(Scalar(cAO, "pInvNbDirs"), float(1.0 / cFilter.m_iNbDirs.Value()));
    // Sigma is 2 for the blur radius of 5 set above, so both passes expect a falloff of 1 / 8 =
    // 0.125.
    const float fSigma = 6.0f / 3.0f;
    for (CgProgram *pBlur : {cFilter.BlurXProgram(), cFilter.BlurYProgram()})
    {
        EXPECT_FLOAT_EQ(Scalar(*pBlur, "pBlurRadius"), 5.0f);
        EXPECT_FLOAT_EQ(Scalar(*pBlur, "pBlurFalloff"), 1.0f / (2.0f * fSigma * fSigma));
    }
    EXPECT_FLOAT_EQ(Scalar(*cFilter.BlurYProgram(), "pAmbientBlend"), 1.0f);

    // The camera's aperture and clipping planes reach the next frame without a resize.
    cCamera.SetFOV(0.5f);
    cCamera.SetNear(2.0f);
    cCamera.SetFar(900.0f);
    // The blend belongs to the program that writes the output: the Y blur so far, the no-blur
    // program from here on. The blur therefore has to be off before the value is looked for there.
    cFilter.m_bBlur.SetValue(false, 0);
    cFilter.m_fBlending.SetValue(2.5f, 0);
    cState = cFrame.State();
    cFilter.Process(cState);
    // Half of the new angle of 0.5. The frame was made under the old aperture, which does not
    // matter because this part reads parameters and no pixels.
    EXPECT_FLOAT_EQ(Scalar(cAO, "pTanAperture", 1), std::tan(0.25f));
    EXPECT_FLOAT_EQ(Scalar(cAO, "pNearFar", 0), 2.0f);
    EXPECT_FLOAT_EQ(Scalar(cAO, "pNearFar", 1), 900.0f);
    EXPECT_FLOAT_EQ(Scalar(*cFilter.NoBlurProgram(), "pAmbientBlend"), 2.5f);
}

TEST(Ambishade, LeavesAnOpenPlaneLitAndDarkensACornerTowardsItsCrease)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    Ambishade cFilter;
    cFilter.SetVisible(true);
    // With this set the state gets the occlusion texture itself as its colour, so the values can
    // be read without the picture mixed in.
    cFilter.m_bOnlyAO.SetValue(true, 0);
    const Frame cPlane = PlaneFrame(Grey());
    ViewPortState cState = cPlane.State();
    cFilter.Process(cState);
    ASSERT_EQ(cState.m_pColor, cFilter.m_pAmbient);
    const FloatPicture cOpen = PictureOf(*cFilter.m_pAmbient);
    for (size_t i = 0; i < cOpen.values.size(); i += 4)
        ASSERT_GE(cOpen.values[i], 0.95f) << "texel " << i / 4;

    const Frame cCorner = CornerFrame(Grey());
    cState = cCorner.State();
    cFilter.Process(cState);
    const FloatPicture cAO = PictureOf(*cFilter.m_pAmbient);
    // Written as a condition that must hold, so NaN fails it too.
    for (float v : cAO.values)
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << v;
    // The mean over a column, at growing distances left and right of the crease.
    auto Column = [&](int x) {
        // Averages rows 16 to 111, 96 of them. This evens out the variation from the randomised
        // directions and keeps off the top and bottom edges.
        float fSum = 0.0f;
        for (int y = 16; y < s_iSide - 16; ++y)
            fSum += cAO.at(x, y)[0];
        return fSum / float(s_iSide - 32);
    };
    // The crease falls between two columns. 52 and 75 are both 11.5 columns from it, 36 and 91
    // both 27.5, so the two sides are held to the same order; column 4 is far enough out to be
    // almost open.
    const float fCrease = 0.5f * (Column(63) + Column(64));
    EXPECT_LT(fCrease, 0.8f);
    EXPECT_LT(fCrease, Column(52));
    EXPECT_LT(Column(52), Column(36));
    EXPECT_LT(Column(75), Column(91));
    EXPECT_GT(Column(4), 0.9f);
}

TEST(Ambishade, CompositesBlurredOrUnblurredOcclusionIntoTheOutput)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    Ambishade cFilter;
    cFilter.SetVisible(true);
    // One row gets half the green, so a result that came out upside down or with its channels
    // swapped would no longer match.
    FloatPicture cColor = Grey();
    for (int x = 0; x < s_iSide; ++x)
        cColor.at(x, 5)[1] = 0.25f;
    const Frame cCorner = CornerFrame(cColor);

    // Without the blur the no-blur program multiplies the raw occlusion into the colour, and
    // the blurred texture keeps what it held.
    cFilter.m_bBlur.SetValue(false, 0);
    // False asks for 8-bit output, which the format check confirms. This first frame also gives
    // the blurred texture its size, so that it can be marked next.
    ViewPortState cState = cCorner.State(false);
    cFilter.Process(cState);
    ASSERT_EQ(cState.m_pColor, cFilter.m_pOutput);
    EXPECT_EQ(cFilter.m_pOutput->Format(), Image::e8integer);
    auto &gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    const float aMarker[4] = {0.125f, 0.25f, 0.375f, 0.5f};
    // The marker has four different values, exact in floating point. If a blur pass ran while the
    // blur is off, it would overwrite them.
    gl.glClearTexImage(cFilter.m_pBlurred->OpenGLName(), 0, GL_RGBA, GL_FLOAT, aMarker);
    cState = cCorner.State(false);
    cFilter.Process(cState);
    const FloatPicture cAO = PictureOf(*cFilter.m_pAmbient), cOut = PictureOf(*cFilter.m_pOutput);
    // Largest deviation from colour × occlusion, with the occlusion taken from red. One step of an
    // 8-bit channel is allowed for rounding.
    float fLargest = 0.0f;
    for (int y = 0; y < s_iSide; ++y)
        for (int x = 0; x < s_iSide; ++x)
            for (int k = 0; k < 3; ++k)
                fLargest = std::max(fLargest, std::fabs(cOut.at(x, y)[k] - cColor.at(x, y)[k] * cAO.at(x, y)[0]));
    EXPECT_LE(fLargest, 1.0f / 255.0f);
    const FloatPicture cUntouched = PictureOf(*cFilter.m_pBlurred);
    EXPECT_FLOAT_EQ(cUntouched.at(64, 64)[0], 0.125f);
    EXPECT_FLOAT_EQ(cUntouched.at(64, 64)[3], 0.5f);

    // With the blur, a constant occlusion (the plane's) stays constant: the colour comes out.
    cFilter.m_bBlur.SetValue(true, 0);
    // The plane's occlusion is close to 1 throughout, and State(true) turns the output to half
    // floats, so the bound can be much tighter than with 8 bits. Alpha is compared as well.
    const Frame cPlane = PlaneFrame(cColor);
    cState = cPlane.State(true);
    cFilter.Process(cState);
    ASSERT_EQ(cState.m_pColor, cFilter.m_pOutput);
    EXPECT_EQ(cFilter.m_pOutput->Format(), Image::e16float);
    const FloatPicture cBlurred = PictureOf(*cFilter.m_pOutput);
    fLargest = 0.0f;
    for (size_t i = 0; i < cBlurred.values.size(); ++i)
        fLargest = std::max(fLargest, std::fabs(cBlurred.values[i] - cColor.values[i]));
    EXPECT_LE(fLargest, 1e-3f);
}

TEST(Ambishade, KeepsTheRaysWithinTheHardwareAndTheDirectionsWithinThirtyTwo)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    // Each figure has its own limit: 2048 allows four casts, 3000 six and 8192 thirty-two. A
    // larger value is cut to the limit with one warning, while a value on the limit passes without
    // one.
    const struct
    {
        int m_iFigure, m_iCasts;
        const char *m_pWarning;
        int m_iCastsAfter, m_iDirectionsAfter;
    } aCases[] = {{2048, 5, "Your video hardware is limited to four rays.", 4, 4},
                  {3000, 5, nullptr, 5, 6},
                  {3000, 6, nullptr, 6, 6},
                  {3000, 7, "Your video hardware is limited to six rays.", 6, 6},
                  {8192, 33, "Your video hardware is limited to 32 rays.", 32, 6},
                  {8192, 32, nullptr, 32, 6}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_iFigure << " " << c.m_iCasts);
        CapabilityScope cScope(c.m_iFigure);
        Ambishade cFilter;
        // Set silently, so that the directions stay at six until the change of casts deals with
        // them; at 2048 that change cuts them to four.
        cFilter.m_iNbDirs.SetValue(6, Attribute::tfSilent);
        RedrawCounter cRedraws;
        LogCapture cLog;
        cFilter.m_iNbSteps.SetValue(c.m_iCasts, 0);
        EXPECT_EQ(cFilter.m_iNbSteps.Value(), c.m_iCastsAfter);
        EXPECT_EQ(cFilter.m_iNbDirs.Value(), c.m_iDirectionsAfter);
        EXPECT_EQ(cLog.Text().count(QStringLiteral("Your video hardware")), c.m_pWarning ? 1 : 0) << cLog.Text().toStdString();
        if (c.m_pWarning)
        {
            EXPECT_TRUE(cLog.Text().contains(QLatin1String(c.m_pWarning))) << cLog.Text().toStdString();
        }
        // One redraw even where the filter corrects the value it was given.
        EXPECT_EQ(cRedraws.m_iRedraws, 1);
        EXPECT_EQ(cFilter.RandomTextureDirections(), c.m_iDirectionsAfter);
    }

    Ambishade cFilter;
    RedrawCounter cRedraws;
    // Too many directions become 32, none becomes 1 and a value in range stays; texture and
    // program follow the corrected number.
    for (const auto &[iSet, iKept] : {std::pair{40, 32}, std::pair{0, 1}, std::pair{12, 12}})
    {
        cFilter.m_iNbDirs.SetValue(iSet, 0);
        EXPECT_EQ(cFilter.m_iNbDirs.Value(), iKept);
        EXPECT_EQ(cFilter.RandomTextureDirections(), iKept);
        EXPECT_EQ(Integer(*cFilter.AOProgram(), "pNbDirs"), iKept);
    }
    EXPECT_EQ(cRedraws.m_iRedraws, 3);
    // The texture holds the seeded turns for 32 directions: within one step of 2π / 32.
    cFilter.m_iNbDirs.SetValue(40, 0);
    const FloatPicture cRandom = PictureOf(cFilter.RandomTexture());
    const std::unique_ptr<float[]> aExpected = Ambishade::RandomTexels(32);
    ASSERT_EQ(cRandom.width, 64);
    ASSERT_EQ(cRandom.height, 64);
    for (size_t i = 0; i < cRandom.values.size(); ++i)
        ASSERT_NEAR(cRandom.values[i], aExpected[i], 1e-6f) << i;
    // Each group of four starts with the cosine of a turn; turns up to 2π / 32, or 11.25°, keep it
    // at 0.9808 or more.
    for (int i = 0; i < 64 * 64; ++i)
        ASSERT_GE(aExpected[size_t(i) * 4], std::cos(6.2831855f / 32.0f) - 1e-6f);
    // Any other setting redraws too.
    const int iBefore = cRedraws.m_iRedraws;
    cFilter.m_fContrast.SetValue(3.0f, 0);
    cFilter.m_bOnlyAO.SetValue(true, 0);
    EXPECT_EQ(cRedraws.m_iRedraws, iBefore + 2);
}

TEST(Ambishade, MakesItsWorkTexturesWhileOnAndResizesThemWithTheView)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    auto cFilter = std::make_unique<Ambishade>();
    cFilter->SetVisible(false);
    EXPECT_EQ(cFilter->m_pOutput, nullptr);
    EXPECT_EQ(cFilter->m_pAmbient, nullptr);
    EXPECT_EQ(cFilter->m_pBlurred, nullptr);
    // The random texture and the programs exist while the filter is off. Both are remembered here
    // to see that switching does not make them again.
    const uint32_t iRandom = cFilter->RandomTexture();
    CgProgram *pAO = cFilter->AOProgram();
    cFilter->SetVisible(true);
    ASSERT_NE(cFilter->m_pOutput, nullptr);
    // Switching on makes the texture objects without a size; the first frame gives them one.
    EXPECT_EQ(cFilter->m_pAmbient->Width(), 0u);

    const Frame cFrame = PlaneFrame(Grey());
    ViewPortState cState = cFrame.State();
    cFilter->Process(cState);
    const unsigned iAmbient = cFilter->m_pAmbient->OpenGLName();
    EXPECT_EQ(cFilter->m_pAmbient->Width(), 128u);
    EXPECT_EQ(cFilter->m_pAmbient->Format(), Image::e32float);
    EXPECT_EQ(cFilter->m_pBlurred->Format(), Image::e32float);
    cState = cFrame.State();
    cFilter->Process(cState);
    // Same size, same texture: a frame that leaves the view's size alone must not allocate again.
    EXPECT_EQ(cFilter->m_pAmbient->OpenGLName(), iAmbient);

    // A smaller view: the next frame makes all three at its size.
    Frame cSmall;
    // Only the colour is set, so depth and normals reach the filter as null; the size comes from
    // the colour texture.
    cSmall.m_pColor = TextureOf(FilledPicture(64, 32, 0.5f, 0.5f, 0.5f, 1.0f), Image::e16float);
    cState = cSmall.State();
    cFilter->Process(cState);
    for (Texture *pTexture : {cFilter->m_pOutput, cFilter->m_pAmbient, cFilter->m_pBlurred})
    {
        EXPECT_EQ(pTexture->Width(), 64u);
        EXPECT_EQ(pTexture->Height(), 32u);
    }
    cFilter->SetVisible(false);
    cFilter->SetVisible(true);
    EXPECT_EQ(cFilter->m_pOutput->Width(), 0u);
    EXPECT_EQ(cFilter->RandomTexture(), iRandom);
    EXPECT_EQ(cFilter->AOProgram(), pAO);

    auto &gl = *QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    // Checked before the reset, so that a false afterwards shows that destroying the filter freed
    // it.
    ASSERT_TRUE(gl.glIsTexture(iRandom));
    cFilter.reset();
    EXPECT_FALSE(gl.glIsTexture(iRandom));
}

TEST(Ambishade, PassesTheColourThroughWithoutCameraSizeOrPrograms)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    const Frame cFrame = PlaneFrame(Grey());
    {
        Ambishade cFilter;
        cFilter.SetVisible(true);
        Camera *pCamera = Kernel()->Scene()->ActiveCamera();
        // The rest of the test uses the same scene, so the camera is put back right after the
        // check. That check is an EXPECT, because leaving the test in between would skip the
        // restoring.
        Kernel()->Scene()->SetActiveCamera(nullptr);
        ViewPortState cState = cFrame.State();
        cFilter.Process(cState);
        EXPECT_EQ(cState.m_pColor, cFrame.m_pColor.get());
        Kernel()->Scene()->SetActiveCamera(pCamera);

        std::unique_ptr<Texture> pEmpty(CreateTexture());
        cState = cFrame.State();
        cState.m_pColor = pEmpty.get();
        cFilter.Process(cState);
        EXPECT_EQ(cState.m_pColor, pEmpty.get());
    }
    // Programs that could not be built (no shader file) are said once and change nothing.
    LogCapture cLog;
    // The shader files are looked for while the filter is constructed, so the wrong directory is
    // needed for just that statement. Two frames follow to show that the failure is not reported
    // again.
    detail::SetDataDirectory(QStringLiteral("/nonexistent"));
    Ambishade cFilter;
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    cFilter.SetVisible(true);
    for (int i = 0; i < 2; ++i)
    {
        ViewPortState cState = cFrame.State();
        cFilter.Process(cState);
        EXPECT_EQ(cState.m_pColor, cFrame.m_pColor.get());
    }
    EXPECT_EQ(cLog.Text().count(QStringLiteral("occlusion programs could not be built")), 1) << cLog.Text().toStdString();
    EXPECT_FALSE(cLog.Text().contains(QLatin1String("getCGParam")));
}

TEST(Ambishade, LooksUpEveryParameterOfItsProgramsWithoutAMiss)
{
    KALVEX_REQUIRE_FILTER_VIEW(cFixture);
    // Has to start before the filter, whose constructor builds the programs and looks up their
    // parameters.
    LogCapture cLog;
    Ambishade cFilter;
    EXPECT_FALSE(cLog.Text().contains(QLatin1String("getCGParam"))) << cLog.Text().toStdString();
    EXPECT_FALSE(cLog.Text().contains(QLatin1String("CgProgram"))) << cLog.Text().toStdString();
}
