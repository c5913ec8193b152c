// The stencil without drawing: its attributes, matrices, file rules, reactions and records.
#include "StencilTestSupport.h"

#include "Preferences.h"
#include "Texture.h"
#include "app/XKernel.h"
#include "foundation/XTransformation.h"
#include "objectmodel/VectorDisplacementPreview.h"
#include "render/VectorDisplacementPicture.h"
#include "support/LogCapture.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The identifiers of the node's attributes in the order they were made, from the first one
// with the identifier on.
QStringList AttributeIDsFrom(const Node &cNode, const QString &sFirst)
{
    QStringList aIDs;
    // The list's own order is not relied on: each pass picks the attributes whose Index equals
    // iIndex, which gives the order of creation. An index of 64 or more would be left out without
    // notice, so the bound has to stay above the number of attributes.
    for (int iIndex = 0; iIndex < 64; ++iIndex)
        for (const Attribute *p = cNode.FirstAttribute(); p; p = p->Next())
            if (p->Index() == iIndex)
                aIDs << p->ID();
    // Attributes with a lower index than sFirst, such as those a base class makes first, are cut
    // off, so a test lists just the ones from sFirst on.
    return aIDs.mid(aIDs.indexOf(sFirst));
}

// Compares element by element because matrix products round differently when they are formed in
// another order. EXPECT rather than ASSERT lets one run report all the elements that differ.
void ExpectMatrixNear(const Matrix &cActual, const Matrix &cExpected, float fTolerance = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(cActual(r, c), cExpected(r, c), fTolerance) << "element " << r << ", " << c;
}

// The fourth diagonal element stays 1 from SetIdentity, so the result scales x, y and z and leaves
// the homogeneous coordinate alone.
Matrix Diagonal(float x, float y, float z = 1.0f)
{
    Matrix cM;
    cM.SetIdentity();
    cM(0, 0) = x;
    cM(1, 1) = y;
    cM(2, 2) = z;
    return cM;
}

// The recorded messages pile up over the life of the fixture and are not cleared by reading, so
// the tests compare running totals.
int HUDShows(const StencilFixture &f, int iKind)
{
    int iCount = 0;
    for (const auto &cCall : f.m_cScene.m_cServices.m_cInterface.m_aHUDMessages)
        iCount += cCall.m_iKind == iKind;
    return iCount;
}

// Hides are recorded in a list of their own, as bare kinds, so showing and hiding the same kind
// never cancel out in the counts.
int HUDHides(const StencilFixture &f, int iKind)
{
    int iCount = 0;
    for (const int iHidden : f.m_cScene.m_cServices.m_cInterface.m_aHiddenHUDKinds)
        iCount += iHidden == iKind;
    return iCount;
}

// Looks at the origin from (0, 0, 10).
void AimCameraAtOrigin(XCamera &cCamera)
{
    cCamera.SetPosition(Vector(0.0f, 0.0f, 10.0f));
    cCamera.SetTarget(Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 1.0f, 0.0f));
}

} // namespace

// Pins the defaults of a stencil made on its own, without a camera. The identifiers are compared
// in order of creation, so moving or inserting an attribute fails here too.
TEST(Stencil, ANewStencilHasItsAttributesAndParts)
{
    StencilFixture f;
    Stencil cStencil;
    EXPECT_EQ(AttributeIDsFrom(cStencil, QStringLiteral("Image")),
              QStringList({"Image", "Visibility", "Invert", "Use Tiles", "Show Tiles", "Factor", "Offset", "Hide When Sculpt",
                           "Mirror", "Flip X", "Flip Y", "Import", "Export", "State", "File", "Translation", "Rotation",
                           "Scale", "QuietSet"}));
    EXPECT_FLOAT_EQ(cStencil.m_fVisibility.Value(), 0.57f);
    EXPECT_FALSE(cStencil.m_bInvert.Value());
    EXPECT_FALSE(cStencil.m_bUseTiles.Value());
    EXPECT_TRUE(cStencil.m_bShowTiles.Value());
    EXPECT_EQ(cStencil.m_fFactor.Value(), 1.0f);
    EXPECT_EQ(cStencil.m_fOffset.Value(), 1.0f);
    EXPECT_TRUE(cStencil.m_bHideWhenSculpt.Value());
    EXPECT_FALSE(cStencil.m_bMirror.Value());
    EXPECT_FALSE(cStencil.m_bFlipX.Value() || cStencil.m_bFlipY.Value() || cStencil.m_bState.Value());
    EXPECT_TRUE(cStencil.m_sFile.Value().isEmpty());
    EXPECT_EQ(cStencil.m_cTranslation.Value(), Vector(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(cStencil.m_fRotation.Value(), 0.0f);
    EXPECT_EQ(cStencil.m_fScale.Value(), 1.0f);
    EXPECT_FALSE(cStencil.m_bQuietSet.Value());
    EXPECT_FALSE(cStencil.m_bQuietSet.Visible());
    // -1 stands until a picture is set; the texture test in the view finds mode 0 after
    // SetImageFile.
    EXPECT_EQ(cStencil.ColorMode(), -1);
    EXPECT_EQ(cStencil.Name(), QStringLiteral("Stencil"));
    // The image object exists from the start but holds no pixels. Code that asks whether a picture
    // is loaded must therefore look at its size, not at the pointer.
    ASSERT_NE(cStencil.StencilImage(), nullptr);
    EXPECT_EQ(cStencil.m_pImageAttribute.Value(), cStencil.StencilImage());
    EXPECT_NE(cStencil.DisplayTexture(), nullptr);
    EXPECT_NE(cStencil.LuminanceTexture(), nullptr);
    // Two separate texture objects are needed because the colour mode can empty one while the
    // other stays filled.
    EXPECT_NE(cStencil.DisplayTexture(), cStencil.LuminanceTexture());
    EXPECT_TRUE(cStencil.ObjectMatrix().IsIdentity());
    EXPECT_EQ(cStencil.OpacityImage(), nullptr);
}

TEST(Stencil, PlacementFollowsFlipsRotationScaleAndTheView)
{
    // A view 200 × 100 and a picture of aspect 2: k = aspect × view height / view width = 1.
    StencilFixture f(QSize(200, 100));
    const float fAngle = 0.4f;
    // The angle column is the rotation that takes effect. Either flip reverses its sign, and both
    // flips together reverse it once, not twice: the last row expects -0.4, not 0.4.
    const struct
    {
        bool m_bFlipX, m_bFlipY;
        float m_fAngle, m_fSignX, m_fSignY;
    } aCases[] = {{false, false, fAngle, 1.0f, 1.0f},
                  {true, false, -fAngle, -1.0f, 1.0f},
                  {false, true, -fAngle, 1.0f, -1.0f},
                  {true, true, -fAngle, -1.0f, -1.0f}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "flip x " << c.m_bFlipX << ", flip y " << c.m_bFlipY);
        Stencil &s = f.CameraStencil();
        s.SetAspect(2.0f);
        // Silent sets are enough here because TMatrix works from the current attribute values when
        // it is called; no reaction has to run in between.
        s.m_fRotation.SetValue(fAngle, Attribute::tfSilent);
        s.m_fScale.SetValue(1.5f, Attribute::tfSilent);
        // The z of 3 must have no effect: the expected translation below carries x and y alone.
        s.m_cTranslation.SetValue(Vector(0.25f, -0.5f, 3.0f), Attribute::tfSilent);
        s.m_bFlipX.SetValue(c.m_bFlipX, Attribute::tfSilent);
        s.m_bFlipY.SetValue(c.m_bFlipY, Attribute::tfSilent);
        Matrix cR;
        cR.FromEuler(Vector(0.0f, 0.0f, c.m_fAngle));
        Matrix cT;
        // The translation sits in row 3, so points are row vectors and a product applies from left
        // to right. The picture is first squeezed to its aspect (y × 1 / 2), then rotated, then
        // scaled with the flip signs, and shifted last. Rotating after the scale would shear the
        // picture in a view that is not square.
        cT.SetIdentity();
        cT(3, 0) = 0.25f;
        cT(3, 1) = -0.5f;
        // S: 1.5 × k in x, 1.5 × view aspect (2) × k in y.
        ExpectMatrixNear(s.TMatrix(), Diagonal(1.0f, 0.5f) * cR * Diagonal(1.5f * c.m_fSignX, 3.0f * c.m_fSignY) * cT);
    }

    // Scale 1 shows the picture as tall as a perspective view, pixel for pixel in an
    // orthographic one.
    Stencil &s = f.CameraStencil();
    // The camera's stencil still holds the last case of the loop, so each value that enters the
    // matrix is put back by hand.
    s.m_fRotation.SetValue(0.0f, Attribute::tfSilent);
    s.m_fScale.SetValue(1.0f, Attribute::tfSilent);
    s.m_cTranslation.SetValue(Vector(), Attribute::tfSilent);
    s.m_bFlipX.SetValue(false, Attribute::tfSilent);
    s.m_bFlipY.SetValue(false, Attribute::tfSilent);
    ASSERT_TRUE(s.LoadImageFile(f.WriteImage("a.png", 40, 20)));
    // For the picture of 40 × 20 the aspect is 2 again, so y = 1 × 0.5 (picture) × 2 (view) × 1
    // (k) = 1: the picture's edge meets the edge of the view.
    EXPECT_NEAR(s.TMatrix().Transform(Vector(1.0f, 1.0f, 0.0f), 1.0f).y, 1.0f, 1e-6f);
    f.Camera()->SetOrthographic(true);
    // Half the picture's width in pixels over half the view's width.
    EXPECT_NEAR(s.TMatrix().Transform(Vector(1.0f, 1.0f, 0.0f), 1.0f).x, 20.0f / 100.0f, 1e-6f);
    f.Camera()->SetOrthographic(false);
}

TEST(Stencil, TheFinalMatrixTakesWorldPointsToImagePixels)
{
    StencilFixture f;
    // Aimed this way the world origin falls in the middle of the view, and the expected pixels
    // below follow from the stencil alone.
    AimCameraAtOrigin(*f.Camera());
    Stencil &s = f.CameraStencil();
    // A picture 5 × 4 pixels: half sizes 2 and 2 with integer halving.
    s.SetImageFile(f.WriteImage("five.png", 5, 4), 0.57f, false, true);
    // A hidden stencil does not update its matrix, as the end of this test shows, so the checks
    // below need it visible.
    ASSERT_TRUE(s.Visible());
    // The matrix contains the camera's perspective, so the result has to be divided by its fourth
    // coordinate; ProjectedTransform rather than Transform is the call for that.
    const Vector cOrigin = s.FinalMatrix().ProjectedTransform(Vector(0.0f, 0.0f, 0.0f), 1.0f);
    EXPECT_NEAR(cOrigin.x, 2.0f, 1e-4f);
    EXPECT_NEAR(cOrigin.y, 2.0f, 1e-4f);
    // Shifted right by half the view, the picture (1.25 view halves wide) has the origin 0.4
    // of its half width left of its centre.
    s.m_cTranslation.SetValue(Vector(0.5f, 0.0f, 0.0f), Attribute::tfSilent);
    // The silent set above leaves the stored matrix as it was. Unlike TMatrix, FinalMatrix returns
    // a kept result, which UpdateMatrix renews.
    s.UpdateMatrix();
    const Vector cShifted = s.FinalMatrix().ProjectedTransform(Vector(0.0f, 0.0f, 0.0f), 1.0f);
    // The shift of 0.5 over the half width of 1.25 is 0.4; of the 2 pixels of half width that is
    // 0.8, which puts the origin at pixel 1.2.
    EXPECT_NEAR(cShifted.x, 2.0f - 0.4f * 2.0f, 1e-4f);
    EXPECT_NEAR(cShifted.y, 2.0f, 1e-4f);
    // The stencil's own type must be the last one the dialogs were asked to show; back() relies on
    // the calls above having recorded at least one.
    EXPECT_EQ(f.m_cScene.m_cServices.m_cDialogs.m_aShownTypes.back(), QStringLiteral("Stencil"));

    // The object matrix goes first; the mirror reflects through the first plane's normal.
    XTransformation cPlacement;
    cPlacement.SetPosition(Vector(1.0f, 0.0f, 0.0f));
    s.SetObjectMatrix(&cPlacement);
    // With row vectors the left factor applies first: an object point goes to world space by the
    // placement and from there to image pixels.
    ExpectMatrixNear(s.ObjectFinalMatrix(), cPlacement.LocalToWorldMatrix() * s.FinalMatrix());
    f.m_cScene.m_cServices.m_cInterface.m_aMirrorPlaneNormals = {Vector(1.0f, 0.0f, 0.0f)};
    // The reflection stands leftmost, so it works in the object's space before the placement. The
    // point (1, 0, 0) becomes (-1, 0, 0) and the placement moves it to the origin; mirrored after
    // the placement it would end at (-2, 0, 0).
    ExpectMatrixNear(s.MirroredFinal(), Diagonal(-1.0f, 1.0f) * s.ObjectFinalMatrix());

    // Hidden, the matrix stays as it was.
    const Matrix cBefore = s.FinalMatrix();
    // Turning the state off is what makes the following UpdateMatrix leave the matrix alone,
    // although the translation has changed.
    s.m_bState.SetValue(false, 0);
    s.m_cTranslation.SetValue(Vector(-0.5f, 0.0f, 0.0f), Attribute::tfSilent);
    s.UpdateMatrix();
    // Compared exactly, without tolerance, because nothing may be computed anew.
    EXPECT_TRUE(s.FinalMatrix() == cBefore);
}

TEST(Stencil, SetImageFileLoadsOnlyWhatChanged)
{
    StencilFixture f;
    Stencil &s = f.CameraStencil();
    const QString sFile = f.WriteImage("a.png", 8, 4);

    // Starts from an empty stencil, so the name, the visibility, the inversion and the state all
    // change in this one call.
    s.SetImageFile(sFile, 0.4f, true, true);
    EXPECT_TRUE(s.Visible());
    EXPECT_EQ(s.m_sFile.Value(), sFile);
    EXPECT_EQ(s.StencilImage()->xSize(), 8);
    EXPECT_FLOAT_EQ(s.Aspect(), 2.0f);
    EXPECT_TRUE(s.m_bInvert.Value());
    EXPECT_FLOAT_EQ(s.m_fVisibility.Value(), 0.4f);
    // Several attributes changed, yet the help of kind 5 is shown once and not once for each of
    // them.
    EXPECT_EQ(HUDShows(f, 5), 1);

    // The same file, visibility and inversion: nothing is read and no event fires.
    f.WriteImage("a.png", 6, 6);
    // The file on disk is now 6 × 6 under the same name, so the width tells whether it was read: 8
    // means the old pixels were kept, 6 means a new load.
    s.SetImageFile(sFile, 0.4f, true, true);
    EXPECT_EQ(s.StencilImage()->xSize(), 8);
    EXPECT_EQ(HUDShows(f, 5), 1);

    // "%Force" reloads and never reaches "File".
    s.SetImageFile(sFile + QStringLiteral("%Force"), 0.4f, true, true);
    EXPECT_EQ(s.StencilImage()->xSize(), 6);
    // The suffix is cut off before the name is stored; kept, it would make the next call with the
    // plain name look like a change.
    EXPECT_EQ(s.m_sFile.Value(), sFile);
    EXPECT_FLOAT_EQ(s.Aspect(), 1.0f);

    // An empty name hides and keeps the file and the picture.
    s.SetImageFile(QString(), 0.4f, true, true);
    // Keeping the name and the pixels lets the stencil be shown again without choosing a file.
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(s.m_sFile.Value(), sFile);
    EXPECT_EQ(s.StencilImage()->xSize(), 6);

    // A stencil that holds the name but no pixels (as read from a file) loads them.
    Stencil cRead;
    cRead.m_sFile.SetValue(sFile, Attribute::tfSilent);
    // The name and the visibility equal what the stencil already holds, so the missing pixels are
    // the reason left to load. This is the state a stencil is in right after its record has been
    // read.
    cRead.SetImageFile(sFile, cRead.m_fVisibility.Value(), false, true);
    EXPECT_EQ(cRead.StencilImage()->xSize(), 6);
    EXPECT_TRUE(cRead.Visible());

    // Without an active camera only "State" goes off.
    f.m_cScene.m_pScene->SetActiveCamera(nullptr);
    Stencil cLonely;
    // Starts switched on, so that the switch going off can be observed.
    cLonely.m_bState.SetValue(true, Attribute::tfSilent);
    cLonely.SetImageFile(sFile, 0.4f, false, true);
    EXPECT_FALSE(cLonely.Visible());
    // The name is not taken over and nothing is read, although the file exists and can be loaded.
    EXPECT_TRUE(cLonely.m_sFile.Value().isEmpty());
    EXPECT_EQ(cLonely.StencilImage()->xSize(), 0);
}

TEST(Stencil, AFileThatCannotBeLoadedIsReportedAndLeavesTheStencilHidden)
{
    StencilFixture f;
    Stencil &s = f.CameraStencil();
    // A good picture is loaded first, so the failure has a name and a visible state to clear.
    s.SetImageFile(f.WriteImage("a.png", 4, 4), 0.5f, false, true);
    ASSERT_TRUE(s.Visible());
    const QString sMissing = QDir(f.m_cScene.m_cTemp.path()).filePath(QStringLiteral("missing.png"));
    // The capture starts after the good load, so the text searched below comes from the failing
    // one.
    LogCapture cLog;
    s.SetImageFile(sMissing, 0.5f, false, true);
    EXPECT_TRUE(cLog.Text().contains(sMissing)) << cLog.Text().toStdString();
    // A name that failed is not kept, and the name of the earlier picture does not come back
    // either.
    EXPECT_TRUE(s.m_sFile.Value().isEmpty());
    EXPECT_FALSE(s.Visible());
    EXPECT_EQ(s.Aspect(), 1.0f);
}

TEST(Stencil, VectorDisplacementStampsAreKnownByName)
{
    // The mark counts after an underscore or a dot, in upper or lower case, and more text may
    // follow it, as in b_vdm_c. After a dash or joined directly to the word it does not count.
    const struct
    {
        const char *m_pName;
        bool m_bStamp;
    } aCases[] = {{"rock_VDM.tif", true}, {"Rock.vdm.exr", true}, {"a/b_vdm_c.png", true},
                  {"rock-vdm.tif", false}, {"rock.tif", false}, {"rockvdm.tif", false}};
    for (const auto &c : aCases)
        EXPECT_EQ(Stencil::IsVectorDisplacementName(QString::fromLatin1(c.m_pName)), c.m_bStamp) << c.m_pName;
}

TEST(Stencil, TheVectorDisplacementPictureNormalisesByChannelOne)
{
    StencilFixture f;
    // The kernel hands out a base pointer, hence the cast; the test owns the new image and the
    // unique_ptr deletes it.
    std::unique_ptr<Image> pStamp(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pStamp->Create(2, 1, 4, Image::e32float, false, PixelDescriptor::eRGBA);
    // Green is channel 1 and sets the range: 0.25 here and 0.75 in the next pixel give a scale of
    // 1 / (0.75 - 0.25) = 2.
    pStamp->SetColorAt(0, 0, Color(0.5f, 0.25f, 0.0f, 1.0f));
    pStamp->SetColorAt(1, 0, Color(0.0f, 0.75f, 1.0f, 1.0f));
    std::unique_ptr<Image> pPicture(detail::CreateVectorDisplacementPicture(*pStamp));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->xSize(), 2);
    EXPECT_EQ(pPicture->cSize(), 4);
    // lo 0.25, hi 0.75, s 2.
    const Color c0 = pPicture->ColorAt(0u, 0u);
    // The expected values equal the distance from lo times s. Red is |0.5 - 0.25| × 2 = 0.5, green
    // is 0, and blue is |0 - 0.25| × 2 = 0.5, so an offset below lo shows as bright as one equally
    // far above it.
    EXPECT_NEAR(c0.r, 0.5f, 0.01f);
    EXPECT_NEAR(c0.g, 0.0f, 0.01f);
    EXPECT_NEAR(c0.b, 0.5f, 0.01f);
    // Alpha is twice the luminance of the shown colour: 2 × (0.15 + 0.055) = 0.41. Green is 0 here
    // and adds nothing.
    EXPECT_NEAR(c0.a, 2.0f * (0.3f * 0.5f + 0.11f * 0.5f), 0.01f);
    const Color c1 = pPicture->ColorAt(1u, 0u);
    EXPECT_NEAR(c1.r, 0.5f, 0.01f);
    EXPECT_NEAR(c1.g, 1.0f, 0.01f);
    // |1 - 0.25| × 2 = 1.5 is limited to 1, and so is the alpha of this pixel.
    EXPECT_NEAR(c1.b, 1.0f, 0.01f);
    EXPECT_NEAR(c1.a, 1.0f, 0.01f);

    // A constant channel 1 shows the offsets unscaled instead of dividing by zero.
    pStamp->SetColorAt(1, 0, Color(0.0f, 0.25f, 0.5f, 1.0f));
    pPicture.reset(detail::CreateVectorDisplacementPicture(*pStamp));
    // With lo = hi = 0.25 the scale is 1, so blue is 0.5 - 0.25 = 0.25.
    EXPECT_NEAR(pPicture->ColorAt(1u, 0u).b, 0.25f, 0.01f);
    EXPECT_TRUE(std::isfinite(pPicture->ColorAt(0u, 0u).r));
}

TEST(Stencil, ChangesShowAndHideTheHelpAndRedrawTheCamera)
{
    StencilFixture f;
    Stencil &s = f.CameraStencil();
    // A flag of 0 instead of tfSilent lets the stencil react to the change; the reactions are the
    // subject of this test.
    s.m_bState.SetValue(true, 0);
    EXPECT_EQ(HUDShows(f, 5), 1);
    s.m_bState.SetValue(false, 0);
    EXPECT_EQ(HUDHides(f, 5), 1) << "hidden without a file: the help goes";
    s.m_sFile.SetValue(QStringLiteral("x.png"), Attribute::tfSilent);
    // The state is off already. Setting it again still runs the reaction, which now finds a file
    // name and shows kind 6 instead of hiding kind 5.
    s.m_bState.SetValue(false, 0);
    EXPECT_EQ(HUDShows(f, 6), 1) << "hidden with a file: how to show it again";
    s.m_sFile.SetValue(QString(), 0);
    // Clearing the file name reacts as well: a second hide, without any change of the state.
    EXPECT_EQ(HUDHides(f, 5), 2);

    s.SetImageFile(f.WriteImage("a.png", 4, 4), 0.5f, false, true);
    AimCameraAtOrigin(*f.Camera());
    // The camera has moved since the picture was set, so the matrix is brought up to date before
    // it is taken as the reference.
    s.UpdateMatrix();
    const Matrix cBefore = s.FinalMatrix();
    ASSERT_TRUE(s.Visible());
    // Set silently, the rotation waits; it is the reaction to the flip on the next line that takes
    // both into the matrix.
    s.m_fRotation.SetValue(0.5f, Attribute::tfSilent);
    s.m_bFlipX.SetValue(true, 0);
    EXPECT_FALSE(s.FinalMatrix() == cBefore) << "a flip updates the matrix";

    // A region asked for twice is drawn twice: two frames consume it.
    f.Camera()->EndRedrawFrame();
    f.Camera()->EndRedrawFrame();
    // Without this the last check could pass on a request left over from the steps above.
    ASSERT_FALSE(f.Camera()->IsRedrawPending());
    s.m_fFactor.SetValue(0.5f, 0);
    EXPECT_TRUE(f.Camera()->IsRedrawPending());
}

TEST(Stencil, ImportTakesTheQuietFileOrAsksForOne)
{
    StencilFixture f;
    Preferences *pPreferences = Kernel()->Preferences();
    ASSERT_NE(pPreferences, nullptr);
    const QString sFile = f.WriteImage("in/a.png", 4, 4);
    const QString sFolder = QFileInfo(sFile).path();

    // Records the arguments before the base class decides whether to load, so a call shows up even
    // when the file has not changed.
    RecordingStencil s;
    {
        // The block ends the life of this object, which puts the previous dialogs back before the
        // loop installs its own. Were its answer ever used, it would appear as the file name in
        // the recorded call.
        ScriptedFileDialogs cDialogs(QStringLiteral("never asked"));
        pPreferences->defaultstencildir.SetValue(QStringLiteral("/start"), Attribute::tfSilent);
        s.m_sFile.SetValue(sFile, Attribute::tfSilent);
        s.m_bQuietSet.SetValue(true, Attribute::tfSilent);
        s.m_eImport.Trigger();
        EXPECT_TRUE(ScriptedFileDialogs::s_aQuestions.empty());
        ASSERT_EQ(s.m_aCalls.size(), 1u);
        EXPECT_EQ(s.m_aCalls[0].m_sFile, sFile);
        // 0.57 is the stencil's untouched default: an import passes on the current visibility
        // instead of choosing one.
        EXPECT_FLOAT_EQ(s.m_aCalls[0].m_fVisibility, 0.57f);
        EXPECT_TRUE(s.m_aCalls[0].m_bShow);
        // The quiet way also remembers the folder, so the next dialog would open where this file
        // lies.
        EXPECT_EQ(pPreferences->defaultstencildir.Value(), sFolder);
    }
    s.m_bQuietSet.SetValue(false, Attribute::tfSilent);
    // The empty answer is what a cancelled dialog returns. It comes second, after the folder was
    // changed once, so the presets are renewed in each round.
    for (const QString &sAnswer : {sFile, QString()})
    {
        SCOPED_TRACE(sAnswer.toStdString());
        ScriptedFileDialogs cDialogs(sAnswer);
        s.m_aCalls.clear();
        pPreferences->defaultstencildir.SetValue(QStringLiteral("/start"), Attribute::tfSilent);
        s.m_eImport.Trigger();
        // ASSERT because the next line takes element 0, which must exist.
        ASSERT_EQ(ScriptedFileDialogs::s_aQuestions.size(), 1u);
        const auto &q = ScriptedFileDialogs::s_aQuestions[0];
        EXPECT_EQ(q.m_sCaption, QStringLiteral("Choose an image file"));
        EXPECT_EQ(q.m_sFolder, QStringLiteral("/start"));
        // Just the frame of the filter is pinned; the formats listed between the brackets are left
        // open.
        EXPECT_TRUE(q.m_sFilter.startsWith(QStringLiteral("All Formats (")) && q.m_sFilter.endsWith(QLatin1Char(')')))
            << q.m_sFilter.toStdString();
        // A cancelled dialog changes nothing.
        EXPECT_EQ(s.m_aCalls.size(), sAnswer.isEmpty() ? 0u : 1u);
        EXPECT_EQ(pPreferences->defaultstencildir.Value(), sAnswer.isEmpty() ? QStringLiteral("/start") : sFolder);
    }
}

TEST(Stencil, ExportSavesThePictureWhereTheUserChose)
{
    StencilFixture f;
    Stencil &s = f.CameraStencil();
    s.SetImageFile(f.WriteImage("a.png", 3, 2), 0.5f, false, true);
    const QString sOut = QDir(f.m_cScene.m_cTemp.path()).filePath(QStringLiteral("out/saved.png"));
    QDir().mkpath(QFileInfo(sOut).path());
    // One script answers both the open and the save dialog, and the recorded question does not say
    // which of them asked.
    ScriptedFileDialogs cDialogs(sOut);
    s.m_eExport.Trigger();
    ASSERT_EQ(ScriptedFileDialogs::s_aQuestions.size(), 1u);
    EXPECT_TRUE(ScriptedFileDialogs::s_aQuestions[0].m_sCaption.isEmpty());
    EXPECT_TRUE(ScriptedFileDialogs::s_aQuestions[0].m_sFilter.startsWith(QStringLiteral("All image formats (")));
    // Reading the file back shows that it holds a picture that can be decoded, with the size of
    // the one loaded.
    EXPECT_EQ(QImage(sOut).size(), QSize(3, 2));
    // Export and import share this preference, so each starts where the other last went.
    EXPECT_EQ(Kernel()->Preferences()->defaultstencildir.Value(), QFileInfo(sOut).path());
}

TEST(StencilRecord, ARecordRoundTripsAndThenSetsItsFile)
{
    StencilFixture f;
    const QString sFile = f.WriteImage("a.png", 4, 2);
    Stencil cSource;
    cSource.m_fRotation.SetValue(0.3f, Attribute::tfSilent);
    // The z of 0.9 is there to be lost: the reader must come back with 0.
    cSource.m_cTranslation.SetValue(Vector(0.1f, 0.2f, 0.9f), Attribute::tfSilent);
    cSource.m_fScale.SetValue(1.5f, Attribute::tfSilent);
    // Matches the 4 × 2 file, so loading it after the record has been read does not contradict the
    // stored aspect.
    cSource.SetAspect(2.0f);
    cSource.m_sFile.SetValue(sFile, Attribute::tfSilent);
    cSource.m_fVisibility.SetValue(0.25f, Attribute::tfSilent);
    cSource.m_bState.SetValue(true, Attribute::tfSilent);
    cSource.m_bInvert.SetValue(true, Attribute::tfSilent);
    cSource.m_bUseTiles.SetValue(true, Attribute::tfSilent);
    cSource.m_bShowTiles.SetValue(false, Attribute::tfSilent);
    cSource.m_fFactor.SetValue(0.5f, Attribute::tfSilent);
    cSource.m_fOffset.SetValue(0.75f, Attribute::tfSilent);
    cSource.m_bHideWhenSculpt.SetValue(false, Attribute::tfSilent);
    cSource.m_bFlipX.SetValue(true, Attribute::tfSilent);
    cSource.m_bMirror.SetValue(true, Attribute::tfSilent);

    // 299 is the last version before the fuller record that starts at 300, so the two rounds cover
    // both sides of that limit.
    for (const int iVersion : {Stream::s_iCurrentVersion, 299})
    {
        SCOPED_TRACE(iVersion);
        RecordStream cOut(iVersion);
        cSource.Serialize(cOut);
        RecordingStencil cRead;
        // Neither the default 0.57 nor the stored 0.25, so the value shows whether the record
        // carried a visibility or left the old one in place.
        cRead.m_fVisibility.SetValue(0.9f, Attribute::tfSilent);
        RecordStream cIn(iVersion, cOut.Bytes());
        cRead.Serialize(cIn);
        // Reader and writer must agree on the length in both versions; leftover bytes would shift
        // whatever follows in a file.
        EXPECT_TRUE(cIn.AtEnd());
        EXPECT_FLOAT_EQ(cRead.m_fRotation.Value(), 0.3f);
        EXPECT_EQ(cRead.m_cTranslation.Value(), Vector(0.1f, 0.2f, 0.0f)) << "z is not stored";
        EXPECT_FLOAT_EQ(cRead.m_fScale.Value(), 1.5f);
        EXPECT_EQ(cRead.m_sFile.Value(), sFile);
        EXPECT_FALSE(cRead.m_bMirror.Value()) << "not stored";
        const bool bFull = iVersion >= 300;
        EXPECT_FLOAT_EQ(cRead.m_fVisibility.Value(), bFull ? 0.25f : 0.9f);
        EXPECT_EQ(cRead.m_bUseTiles.Value(), bFull);
        // The source has false and the default is true, so a 299 record, which lacks the field,
        // leaves true. Hide When Sculpt below works the same way.
        EXPECT_EQ(cRead.m_bShowTiles.Value(), !bFull);
        EXPECT_FLOAT_EQ(cRead.m_fFactor.Value(), bFull ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(cRead.m_fOffset.Value(), bFull ? 0.75f : 1.0f);
        EXPECT_EQ(cRead.m_bHideWhenSculpt.Value(), !bFull);
        EXPECT_EQ(cRead.m_bFlipX.Value(), bFull);
        ASSERT_EQ(cRead.m_aCalls.size(), 1u);
        EXPECT_EQ(cRead.m_aCalls[0].m_sFile, sFile);
        EXPECT_FLOAT_EQ(cRead.m_aCalls[0].m_fVisibility, bFull ? 0.25f : 0.9f);
        EXPECT_EQ(cRead.m_aCalls[0].m_bInvert, bFull);
        // A 299 record carries no state, so the file is set with the stencil hidden. The picture
        // is loaded all the same, as the width below shows.
        EXPECT_EQ(cRead.m_aCalls[0].m_bShow, bFull);
        // The stencil held the name without pixels: the stored file was loaded.
        EXPECT_EQ(cRead.StencilImage()->xSize(), 4);
    }
}

TEST(StencilRecord, CutOrImpossibleRecordsAreReportedCorrupt)
{
    StencilFixture f;
    Stencil cSource;
    cSource.m_sFile.SetValue(QStringLiteral("x.png"), Attribute::tfSilent);
    RecordStream cOut(Stream::s_iCurrentVersion);
    cSource.Serialize(cOut);
    // The stencil's own fields, before the tree-node part that ends the record.
    RecordStream cTreePart(Stream::s_iCurrentVersion);
    // The qualified call bypasses the override and writes the base part alone, which gives its
    // length.
    cSource.TreeNode::Serialize(cTreePart);
    // Runs from an empty record to one that lacks the last byte of the stencil's own fields. With
    // 60 such bytes the lengths would be 0 to 59.
    for (qsizetype iLength = 0; iLength < cOut.Bytes().size() - cTreePart.Bytes().size(); ++iLength)
    {
        Stencil cRead;
        RecordStream cIn(Stream::s_iCurrentVersion, cOut.Bytes().left(iLength));
        bool bRaised = false;
        try
        {
            cRead.Serialize(cIn);
        }
        catch (Error *pError)
        {
            // The error is thrown as a pointer, so the handler has to dispose of it through
            // Discard.
            pError->Discard();
            bRaised = true;
        }
        EXPECT_TRUE(bRaised) << "cut to " << iLength << " bytes";
    }
    QByteArray aBad = cOut.Bytes();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // 16 is a byte offset into the record, so it must move with any change to the fields before
    // the aspect. memcpy is used because the offset need not be aligned for a float, and data()
    // detaches the copy from the stream's bytes.
    std::memcpy(aBad.data() + 16, &fNaN, sizeof(float)); // the aspect
    Stencil cRead;
    RecordStream cIn(Stream::s_iCurrentVersion, aBad);
    bool bRaised = false;
    try
    {
        // The record has its full length this time, so the value that is not a number is what must
        // raise the error.
        cRead.Serialize(cIn);
    }
    catch (Error *pError)
    {
        pError->Discard();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
}

TEST(Stencil, TheKernelsStencilChoiceResetsTheObjectMatrixAndTiles)
{
    StencilFixture f;
    Stencil &s = f.CameraStencil();
    XTransformation cPlacement;
    cPlacement.SetPosition(Vector(3.0f, 0.0f, 0.0f));
    s.SetObjectMatrix(&cPlacement);
    // Makes sure there is a placement to reset; otherwise the identity below would prove nothing.
    ASSERT_FALSE(s.ObjectMatrix().IsIdentity());
    auto *pKernel = dynamic_cast<XKernel *>(Kernel());
    ASSERT_NE(pKernel, nullptr);
    // The suffix %Tile is an instruction and not part of the name: it switches the tiles on, and
    // the interface is asked to select plain "rock".
    pKernel->m_sStencilToUse.SetValue(QStringLiteral("rock%Tile"), 0);
    EXPECT_TRUE(s.ObjectMatrix().IsIdentity());
    EXPECT_TRUE(s.m_bUseTiles.Value());
    EXPECT_EQ(f.m_cScene.m_cServices.m_cInterface.m_aSelectedStencils, QStringList({"rock"}));
}
