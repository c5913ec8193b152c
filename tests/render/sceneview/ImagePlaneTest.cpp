// Image planes, their interface and the projection planes, without drawing.
#include "StencilTestSupport.h"

#include "ImagePlaneInterface.h"
#include "ViewPort.h"
#include "objectmodel/KernelState.h"
#include "render/ImagePlane.h"
#include "render/ProjectionPlane.h"
#include "support/LogCapture.h"

#include <QtCore/QTextStream>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A projection plane that counts the attribute events it hears.
class CountingPlane : public ProjectionPlane
{
public:
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // The count comes before the forwarded call, which keeps the plane reacting as a plain
        // ProjectionPlane would.
        ++m_iEvents;
        ProjectionPlane::OnNodeEvent(cAttribute, eType);
    }
    int m_iEvents = 0;
};

} // namespace

TEST(ImagePlane, ANewPlaneIsAStencilWithADepth)
{
    StencilFixture f;
    ImagePlane cPlane;
    EXPECT_EQ(cPlane.Name(), QStringLiteral("ImagePlane"));
    EXPECT_EQ(cPlane.m_fDepth.Value(), 0.0f);
    EXPECT_EQ(cPlane.m_fDepth.ID(), QStringLiteral("Depth"));
    EXPECT_FALSE(cPlane.Visible());
    EXPECT_TRUE(cPlane.IsKindOf(Stencil::StaticClass()));
    // The interface has the stencil class as its first parent, not ImagePlane.
    EXPECT_EQ(ImagePlaneInterface::StaticClass()->Parent(0), Stencil::StaticClass());
}

TEST(ImagePlane, AnOldRecordKeepsItsStateAndTheInversion)
{
    StencilFixture f;
    const QString sFile = f.WriteImage("plane.png", 6, 3);
    // Both stored states are tried, so a reader that merely kept a fixed state would fail one of
    // the two rounds.
    for (const bool bStoredState : {true, false})
    {
        SCOPED_TRACE(bStoredState);
        ImagePlane cSource;
        cSource.m_sFile.SetValue(sFile, Attribute::tfSilent);
        cSource.m_fDepth.SetValue(0.3f, Attribute::tfSilent);
        cSource.m_fVisibility.SetValue(0.6f, Attribute::tfSilent);
        cSource.m_bState.SetValue(bStoredState, Attribute::tfSilent);
        // 299 is the last version with the old layout, as the records change at 300.
        RecordStream cOut(299);
        cSource.Serialize(cOut);

        ImagePlane cRead;
        // Set on the reader and never on the source: if it is still true after reading, the old
        // record has left it alone.
        cRead.m_bInvert.SetValue(true, Attribute::tfSilent);
        RecordStream cIn(299, cOut.Bytes());
        cRead.Serialize(cIn);
        // The reader has to use up exactly the bytes the writer produced; a rest would mean that
        // the two disagree about the layout.
        EXPECT_TRUE(cIn.AtEnd());
        EXPECT_EQ(cRead.Visible(), bStoredState);
        EXPECT_TRUE(cRead.m_bInvert.Value());
        EXPECT_FLOAT_EQ(cRead.m_fDepth.Value(), 0.3f);
        EXPECT_FLOAT_EQ(cRead.m_fVisibility.Value(), 0.6f);
        // The reader was never handed the picture, so its width of 6 shows that reading the record
        // also loaded the file. The aspect is width by height, 6 / 3 = 2.
        EXPECT_EQ(cRead.StencilImage()->xSize(), 6);
        EXPECT_FLOAT_EQ(cRead.Aspect(), 2.0f);
    }

    // From version 300 on: the depth, then the stencil record.
    ImagePlane cSource;
    cSource.m_fDepth.SetValue(0.7f, Attribute::tfSilent);
    // The reverse of the loop above: the source holds the inversion and the reader is left as
    // built.
    cSource.m_bInvert.SetValue(true, Attribute::tfSilent);
    RecordStream cOut(Stream::s_iCurrentVersion);
    cSource.Serialize(cOut);
    ImagePlane cRead;
    RecordStream cIn(Stream::s_iCurrentVersion, cOut.Bytes());
    cRead.Serialize(cIn);
    EXPECT_TRUE(cIn.AtEnd());
    EXPECT_FLOAT_EQ(cRead.m_fDepth.Value(), 0.7f);
    EXPECT_TRUE(cRead.m_bInvert.Value());
}

TEST(ImagePlane, TheCameraLogsAndRecordsItsImagePlane)
{
    StencilFixture f;
    // The working folder is "work" in the test's folder; "out.png" lies beside it.
    const QString sInside = f.WriteImage("work/pics/in.png", 4, 4);
    const QString sOutside = f.WriteImage("out.png", 2, 2);

    const QString sPrevious = QDir::currentPath();
    // The recorded path is relative to the working folder, which belongs to the whole process, so
    // the previous one is put back before the checks.
    QDir::setCurrent(QDir(f.m_cScene.m_cTemp.path()).filePath(QStringLiteral("work")));
    QString sScript;
    QTextStream cScript(&sScript);
    detail::SetCommandRecording(true);
    // The stream lives on this stack frame and must be detached before it goes out of scope. It
    // writes straight into sScript, so no flush is needed before the string is compared.
    detail::SetScriptStream(&cScript);
    LogCapture cLog;
    f.Camera()->SetImagePlane(sInside);
    f.Camera()->SetImagePlane(sOutside);
    detail::SetScriptStream(nullptr);
    detail::SetCommandRecording(false);
    QDir::setCurrent(sPrevious);

    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Image plane set to %1\n").arg(sInside)));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Image plane set to %1\n").arg(sOutside)));
    // Both calls are logged with their full paths, but a single command is recorded:
    // work/pics/in.png becomes pics/in.png, while the picture beside the working folder leaves no
    // line in the script.
    EXPECT_EQ(sScript, QStringLiteral("imageplane \"pics/in.png\"\n"));
    ImagePlane *pPlane = f.Camera()->ImagePlane();
    // Leaving the second picture out of the script does not keep it from being set on the plane.
    EXPECT_EQ(pPlane->m_sFile.Value(), sOutside);
    EXPECT_TRUE(pPlane->Visible());
    EXPECT_EQ(pPlane->m_fVisibility.Value(), 1.0f);
    EXPECT_EQ(f.m_cScene.m_cServices.m_cDialogs.m_aShownTypes.back(), QStringLiteral("ImagePlane"));
}

TEST(ImagePlane, TheInterfaceAnswersForTheActiveCamerasPlane)
{
    // Fetched before the fixture exists and used through all three stages, without a scene, with
    // one and without an active camera, so its answers have to follow the current state.
    ImagePlaneInterface *pInterface = ViewPort::ActiveImagePlane();
    ASSERT_NE(pInterface, nullptr);
    EXPECT_EQ(pInterface, ViewPort::ActiveImagePlane());
    {
        // No scene: neutral answers.
        EXPECT_TRUE(pInterface->TMatrix().IsIdentity());
        EXPECT_TRUE(pInterface->ImageToScreenMatrix().IsIdentity());
        EXPECT_EQ(pInterface->Image(), nullptr);
        EXPECT_FALSE(pInterface->Visible());
        EXPECT_EQ(pInterface->Depth(), 0.0f);
    }
    StencilFixture f(QSize(200, 100));
    XCamera &cCamera = *f.Camera();
    ImagePlane &cPlane = *cCamera.ImagePlane();
    cPlane.SetImageFile(f.WriteImage("p.png", 8, 4), 0.5f, false, true);
    // Depth, scale and the camera's 2D scale all get values away from the neutral ones, so an
    // identity matrix or a depth of 0 cannot pass by accident.
    cPlane.m_fDepth.SetValue(0.25f, Attribute::tfSilent);
    cPlane.m_fScale.SetValue(0.5f, Attribute::tfSilent);
    cCamera.SetScale2D(1.5f);
    EXPECT_TRUE(pInterface->Visible());
    EXPECT_EQ(pInterface->Depth(), 0.25f);
    EXPECT_EQ(pInterface->Image(), cPlane.StencilImage());
    EXPECT_TRUE(pInterface->TMatrix() == cPlane.TMatrix());
    // The order of the factors matters, since matrix products do not commute.
    EXPECT_TRUE(pInterface->ImageToScreenMatrix() ==
                cCamera.ViewTransform2D() * cPlane.TMatrix() * cCamera.PixelScaleMatrix());
    f.m_cScene.m_pScene->SetActiveCamera(nullptr);
    // The plane itself is still visible; without an active camera the interface returns to its
    // neutral answers.
    EXPECT_FALSE(pInterface->Visible());
    EXPECT_TRUE(pInterface->ImageToScreenMatrix().IsIdentity());
}

TEST(XCameraRecord, AnImagePlaneRecordOfVersion109IsReadAndDropped)
{
    StencilFixture f;
    XCamera &cCamera = *f.Camera();
    cCamera.ImagePlane()->m_sFile.SetValue(QStringLiteral("old.png"), Attribute::tfSilent);
    RecordStream cOut(109);
    cCamera.Serialize(cOut);

    auto *pRead = new XCamera();
    RecordStream cIn(109, cOut.Bytes());
    pRead->Serialize(cIn);
    // The plane's bytes have to be consumed even though no plane is kept, or whatever follows them
    // in the record would be read from the wrong place.
    EXPECT_TRUE(cIn.AtEnd());
    EXPECT_EQ(pRead->ImagePlane(), nullptr);
    EXPECT_EQ(pRead->Stencil(), nullptr);
    // Cleanup goes through the camera's transformation, and pRead is not used afterwards.
    delete pRead->TransformationImpl();
}

TEST(ProjectionPlane, BlankPicturesAreWhiteAndFitTheView)
{
    StencilFixture f(QSize(1200, 900));
    // The view is 900 pixels high. A side of 2048 is scaled down to 900 / 2048, about 0.44; 900
    // fits exactly, and 256 is not enlarged, so both keep the scale 1.
    const struct
    {
        unsigned m_iSide;
        float m_fScale;
    } aCases[] = {{2048, 900.0f / 2048.0f}, {900, 1.0f}, {256, 1.0f}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_iSide);
        ProjectionPlane cPlane;
        // Starts away from 1, so that the check below shows CreateBlank setting full visibility.
        cPlane.m_fVisibility.SetValue(0.2f, Attribute::tfSilent);
        cPlane.CreateBlank(c.m_iSide);
        const Image &cImage = *cPlane.StencilImage();
        ASSERT_EQ(cImage.xSize(), int(c.m_iSide));
        ASSERT_EQ(cImage.ySize(), int(c.m_iSide));
        // Samples the first, middle and last pixel of the diagonal instead of the whole picture.
        // With four bytes to a pixel, the last one of a 2048 picture starts at byte 2047 × 4 =
        // 8188 of its row.
        for (const unsigned iAt : {0u, c.m_iSide / 2, c.m_iSide - 1})
        {
            const auto *pRow = static_cast<const unsigned char *>(const_cast<Image &>(cImage).Data(int(iAt), false));
            for (unsigned i = 0; i < 4; ++i)
                EXPECT_EQ(pRow[iAt * 4 + i], 255);
        }
        EXPECT_TRUE(cPlane.Visible());
        EXPECT_EQ(cPlane.m_fVisibility.Value(), 1.0f);
        EXPECT_EQ(cPlane.Aspect(), 1.0f);
        EXPECT_FLOAT_EQ(cPlane.m_fScale.Value(), c.m_fScale);
    }
}

TEST(ProjectionPlane, ItIsALayerWithTheStencilsVisibility)
{
    StencilFixture f;
    CountingPlane cPlane;
    EXPECT_EQ(cPlane.RuntimeClass(), ProjectionPlane::StaticClass());
    EXPECT_TRUE(cPlane.IsKindOf(XLayer::StaticClass()));
    EXPECT_TRUE(cPlane.IsKindOf(Stencil::StaticClass()));
    Layer2D cLayer;
    EXPECT_EQ(cLayer.RuntimeClass(), XLayer::StaticClass());
    EXPECT_TRUE(cLayer.m_cImage.isNull());

    // Starts the count afresh, so that just the two setters below are measured.
    cPlane.m_iEvents = 0;
    cPlane.SetTransparency(0.3f);
    EXPECT_FLOAT_EQ(cPlane.m_fVisibility.Value(), 0.3f);
    EXPECT_FLOAT_EQ(cPlane.Transparency(), 0.3f);
    cPlane.SetVisible(true);
    EXPECT_TRUE(cPlane.Visible());
    EXPECT_EQ(cPlane.m_iEvents, 0) << "neither change is announced";

    // An empty name on an empty picture: aspect 0.
    cPlane.SetImageFile(QString(), 1.0f, false, true);
    EXPECT_EQ(cPlane.Aspect(), 0.0f);
    // An aspect of 0 must not turn into an infinite or undefined matrix entry through a division.
    EXPECT_TRUE(std::isfinite(cPlane.TMatrix()(1, 1)));
}

TEST(ProjectionPlane, ItsRecordIsTheStencilRecordThenTheLayerRecord)
{
    StencilFixture f;
    ProjectionPlane cSource;
    cSource.m_fRotation.SetValue(0.75f, Attribute::tfSilent);
    cSource.m_fFactor.SetValue(0.25f, Attribute::tfSilent);
    RecordStream cOut(Stream::s_iCurrentVersion);
    cSource.Serialize(cOut);

    RecordStream cStencilOnly(Stream::s_iCurrentVersion);
    // The qualified name switches off virtual dispatch. A plain call would run ProjectionPlane's
    // own Serialize again and write the full record, leaving nothing to compare.
    static_cast<Stencil &>(cSource).Stencil::Serialize(cStencilOnly);
    EXPECT_TRUE(cOut.Bytes().startsWith(cStencilOnly.Bytes()));
    // Strictly longer, so the layer part behind the stencil part is not empty.
    EXPECT_GT(cOut.Bytes().size(), cStencilOnly.Bytes().size());

    ProjectionPlane cRead;
    RecordStream cIn(Stream::s_iCurrentVersion, cOut.Bytes());
    cRead.Serialize(cIn);
    EXPECT_TRUE(cIn.AtEnd());
    EXPECT_FLOAT_EQ(cRead.m_fRotation.Value(), 0.75f);
    EXPECT_FLOAT_EQ(cRead.m_fFactor.Value(), 0.25f);
}
