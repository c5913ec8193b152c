#include "brush/BrushTestTextures.h"
#include "brush/Stamp.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/StreamTestSupport.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

struct StampFixture : testing::Test, ServiceFixture
{
    StampFixture() { ConcreteImageClass(); }
    ~StampFixture() { detail::SetTestMode(false); }

    std::unique_ptr<Stamp> NewStamp() { return std::unique_ptr<Stamp>(dynamic_cast<Stamp *>(Stamp::CreateInstances(1))); }
    /// A 64 × 32 picture file in the test's folder.
    QString PictureFile(const QString &sName)
    {
        const QString sFile = m_cDir.filePath(sName);
        QImage cPicture(64, 32, QImage::Format_RGBA8888);
        cPicture.fill(Qt::gray);
        EXPECT_TRUE(cPicture.save(sFile, "PNG"));
        return sFile;
    }
    RecordingTexture *Texture(const Stamp &cStamp) { return dynamic_cast<RecordingTexture *>(cStamp.StampTexture()); }

    QTemporaryDir m_cDir;
};

using StampNode = StampFixture;

void ExpectPixel(const Matrix &cMatrix, const Vector &cPoint, float fX, float fY)
{
    const Vector cPixel = cPoint * cMatrix;
    EXPECT_NEAR(cPixel.x, fX, 1e-4f) << cPoint.x << " " << cPoint.y << " " << cPoint.z;
    EXPECT_NEAR(cPixel.y, fY, 1e-4f) << cPoint.x << " " << cPoint.y << " " << cPoint.z;
}

} // namespace

TEST_F(StampNode, IsRegisteredUnderItsName)
{
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("Stamp")), Stamp::StaticClass());
    EXPECT_EQ(Stamp::StaticClass()->DisplayName(), "Stamp");
    EXPECT_EQ(Stamp::StaticClass()->Parent(0), Node::StaticClass());
    EXPECT_EQ(Stamp::StaticClass()->Version(), 0);
    const std::unique_ptr<Stamp> pStamp = NewStamp();
    EXPECT_FALSE(pStamp->m_bInUse);
    EXPECT_FALSE(pStamp->m_bImageLoaded);
    EXPECT_EQ(pStamp->m_fVisibility, 0.0f);
    auto *pThree = dynamic_cast<Stamp *>(Stamp::CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    EXPECT_EQ(pThree[2].RuntimeClass(), Stamp::StaticClass());
    delete[] pThree;
}

TEST_F(StampNode, LoadPutsAReadableImageInUse)
{
    const std::unique_ptr<Stamp> pStamp = NewStamp();
    const QString sFile = PictureFile(QStringLiteral("dab.png"));
    pStamp->Load(sFile);
    EXPECT_TRUE(pStamp->m_bImageLoaded);
    EXPECT_TRUE(pStamp->m_bInUse);
    EXPECT_EQ(pStamp->m_sFileName, sFile);
    ASSERT_NE(Texture(*pStamp), nullptr);
    EXPECT_EQ(Texture(*pStamp)->m_iUploads, 1);
    EXPECT_EQ(Texture(*pStamp)->m_iWidth, 64u);
    EXPECT_EQ(Texture(*pStamp)->m_pLastSource, pStamp->StampImage());
    EXPECT_TRUE(m_cApplication.m_aMessageBoxes.empty());

    pStamp->Load(QString());
    EXPECT_FALSE(pStamp->m_bImageLoaded);
    EXPECT_FALSE(pStamp->m_bInUse);
    EXPECT_TRUE(pStamp->m_sFileName.isEmpty());
    EXPECT_EQ(Texture(*pStamp)->m_iUploads, 1);
}

TEST_F(StampNode, VectorDisplacementStampsShowTheirPreviewInTestMode)
{
    const QString sFile = PictureFile(QStringLiteral("ear_VDM.png"));
    for (bool bTestMode : {false, true})
    {
        detail::SetTestMode(bTestMode);
        const std::unique_ptr<Stamp> pStamp = NewStamp();
        pStamp->Load(sFile);
        EXPECT_TRUE(pStamp->m_bInUse);
        EXPECT_EQ(Texture(*pStamp)->m_iWidth, bTestMode ? 256u : 64u);
        EXPECT_EQ(Texture(*pStamp)->m_iHeight, bTestMode ? 256u : 32u);
        // The preview is gone once uploaded; the stamp keeps its own image.
        EXPECT_EQ(Texture(*pStamp)->m_pLastSource == pStamp->StampImage(), !bTestMode);
        EXPECT_EQ(pStamp->StampImage()->Width(), 64u);
    }
}

TEST_F(StampNode, MissingImageIsShownAndLeavesTheStampOutOfUse)
{
    const std::unique_ptr<Stamp> pStamp = NewStamp();
    pStamp->Load(PictureFile(QStringLiteral("first.png")));
    const QString sMissing = m_cDir.filePath(QStringLiteral("gone.png"));
    LogCapture cLog;
    pStamp->Load(sMissing);
    // Without a user the box is a log line: title, then text.
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Image not found: Kalvex cannot find the following stamp image:\n") + sMissing), 1);
    EXPECT_TRUE(pStamp->m_sFileName.isEmpty());
    EXPECT_FALSE(pStamp->m_bImageLoaded);
    EXPECT_FALSE(pStamp->m_bInUse);
}

TEST_F(StampNode, PlacementMapsTheCentreToTheImageCentre)
{
    const std::unique_ptr<Stamp> pStamp = NewStamp();
    pStamp->Load(PictureFile(QStringLiteral("dab.png")));
    Matrix cView;
    cView.SetIdentity();
    const Vector P(1, 2, 3), N(0, 0, 1), D(1, 0, 0);
    // Normal z, direction x: the image's x axis runs along D × N = −y, its y axis along x.
    // Sizes a = 2, b = 1 on a 64 × 32 image: x scale 32 / ((2 / 1) × 2) = 8, y scale 16 / 1 = 16.
    struct Case
    {
        bool bFlipX, bFlipY;
        float fAlongX; // the pixel x of P − y
        float fAlongY; // the pixel y of P + x (image rows run downwards)
    };
    for (const Case &cCase : {Case{false, false, 40, 0}, Case{true, false, 24, 0}, Case{false, true, 40, 32}})
    {
        pStamp->SetPlacement(P, N, D, 2.0f, 1.0f, cCase.bFlipX, cCase.bFlipY, cView, true);
        ExpectPixel(pStamp->m_cStampMatrix, P, 32, 16);
        ExpectPixel(pStamp->m_cStampMatrix, P + Vector(0, -1, 0), cCase.fAlongX, 16);
        ExpectPixel(pStamp->m_cStampMatrix, P + Vector(1, 0, 0), 32, cCase.fAlongY);
        // Before the row flip the same point lies on the other side of the centre.
        ExpectPixel(pStamp->m_cUnflippedStampMatrix, P + Vector(1, 0, 0), 32, 32 - cCase.fAlongY);
    }
    EXPECT_EQ(pStamp->m_cCentre, P);
    EXPECT_EQ(pStamp->m_fSizeX, 2.0f);
    EXPECT_TRUE(pStamp->m_bFlipY);

    // Without keeping it the unflipped matrix stays as it was.
    const Matrix cUnflipped = pStamp->m_cUnflippedStampMatrix;
    pStamp->SetPlacement(P + Vector(5, 0, 0), N, D, 2.0f, 1.0f, false, false, cView, false);
    EXPECT_EQ(pStamp->m_cUnflippedStampMatrix, cUnflipped);
    ExpectPixel(pStamp->m_cStampMatrix, P + Vector(5, 0, 0), 32, 16);

    // A view turned by 90° about z: the frame is built in view space and mapped back.
    Matrix cTurned;
    cTurned.SetIdentity();
    cTurned.FromAxisAngle(Vector(0, 0, 1), 1.5707963f);
    pStamp->SetPlacement(P, N, D, 2.0f, 1.0f, false, false, cTurned, false);
    ExpectPixel(pStamp->m_cStampMatrix, P, 32, 16);
    EXPECT_EQ(pStamp->m_cViewMatrix, cTurned);
}

TEST_F(StampNode, VisibilityAndRecord)
{
    const std::unique_ptr<Stamp> pStamp = NewStamp();
    pStamp->SetVisibility(0.4f);
    EXPECT_EQ(pStamp->m_fVisibility, 0.4f);

    pStamp->m_sFileName = QStringLiteral("stamps/dab.png");
    EXPECT_EQ(WrittenBytes([&](Stream &cStream) { pStamp->Serialize(cStream); }),
              ByteWriter().I32(0).Text(QStringLiteral("stamps/dab.png")).Data());

    // Reading takes the name only: the image comes again through Load.
    const std::unique_ptr<Stamp> pRead = NewStamp();
    OpenFixture cFile(DataFixture(ByteWriter().I32(7).Text(QStringLiteral("other.png")).Data()));
    pRead->Serialize(cFile.m_cStream);
    EXPECT_EQ(pRead->m_sFileName, "other.png");
    EXPECT_FALSE(pRead->m_bImageLoaded);
    EXPECT_FALSE(pRead->m_bInUse);
    EXPECT_EQ(pRead->StampImage(), nullptr);
}
