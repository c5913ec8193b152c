/*
 * Checks how BrushMask and BrushStencil load, own and upload their images, and how the stencil
 * builds its matrices from the active camera. Every test sets up a ServiceFixture or SceneFixture
 * before it makes a node, so the fixture also outlives the node. What reached a texture is read
 * through Recording, whose counters and first value show uploads, activations and inverted data.
 * Local helpers stand in for the mirror configuration, listen for attribute changes and count
 * deleted images.
 */
#include "BrushMask.h"
#include "BrushStencil.h"
#include "brush/BrushTestTextures.h"
#include "objectmodel/InterfaceServices.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Makes one instance through the class's own factory and takes ownership of it. An object that is
// not a T gives a null pointer, not a wrongly typed one.
template <class T> std::unique_ptr<T> MakeNode()
{
    return std::unique_ptr<T>(dynamic_cast<T *>(T::CreateInstances(1)));
}

/// A stencil that lists the attributes whose changes were announced to it.
struct ListeningStencil : BrushStencil
{
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Noted before the base class handles the event, so the list keeps the order of arrival
        // even if the base handler announces further changes.
        if (eType == etValueChanged)
            m_aAnnounced << cAttribute.ID();
        BrushStencil::OnNodeEvent(cAttribute, eType);
    }
    QStringList m_aAnnounced;
};

/// Mirror plane normals as the active mirror configuration would give them.
class MirrorNormalInterface : public detail::InterfaceServices
{
public:
    // Install returns the interface active until now, which the destructor puts back, so instances
    // must end in reverse order of creation. m_cNormal is declared before m_pPrevious and is
    // therefore set before the object becomes reachable.
    explicit MirrorNormalInterface(const Vector &cNormal) : m_cNormal(cNormal), m_pPrevious(Install(this)) {}
    ~MirrorNormalInterface() override { Install(m_pPrevious); }
    bool MirrorPlaneNormals(QList<Vector> &outNormals, QList<Vector> &outPositions) const override
    {
        outNormals = {m_cNormal};
        outPositions = {Vector()};
        return false;
    }

private:
    Vector m_cNormal;
    InterfaceServices *m_pPrevious;
};

/// An image that counts its deletion.
class CountingImage : public ImageStore
{
public:
    // The counter belongs to the test and is held by reference, so it has to outlive the image.
    explicit CountingImage(int &iDeleted) : m_iDeleted(iDeleted) {}
    ~CountingImage() override { ++m_iDeleted; }

private:
    int &m_iDeleted;
};

// Compares with a fixed tolerance because the coordinates pass through several float matrices.
// Near 512 neighbouring floats lie about 0.00006 apart, so 0.001 leaves room for some rounding
// steps.
void ExpectNearStencil(const Vector &cActual, const Vector &cExpected)
{
    EXPECT_NEAR(cActual.x, cExpected.x, 1e-3f);
    EXPECT_NEAR(cActual.y, cExpected.y, 1e-3f);
    EXPECT_NEAR(cActual.z, cExpected.z, 1e-3f);
}

} // namespace

TEST(BrushMask, StartsOffWithItsImageAndTextureFromTheRegistry)
{
    ServiceFixture cServices;
    auto pMask = MakeNode<BrushMask>();
    EXPECT_FALSE(pMask->State());
    EXPECT_FLOAT_EQ(pMask->Factor(), 1.0f);
    EXPECT_TRUE(pMask->FileName().isEmpty());
    for (const char *pID : {"state", "factor", "filename"})
        EXPECT_NE(pMask->AttributeByID(QLatin1String(pID)), nullptr) << pID;
    ASSERT_NE(pMask->Image(), nullptr);
    EXPECT_EQ(pMask->Image()->Width(), 0u);
    EXPECT_NE(Recording(pMask->MaskTexture()), nullptr);
    // An image without pixels gives no texture.
    pMask->CreateTextures();
    EXPECT_EQ(Recording(pMask->MaskTexture())->m_iUploads, 0);
    EXPECT_EQ(QCoreApplication::translate("kalvex::BrushMask", "Image not found"), BrushMask::tr("Image not found"));
}

TEST(BrushMask, FileNamesLoadOrReportAndSwitchTheMaskOff)
{
    ServiceFixture cServices;
    TemporaryFolder cFolder;
    const QString sFile = cFolder.path() + QStringLiteral("/stamp.png");
    QImage cPicture(4, 2, QImage::Format_RGBA8888);
    cPicture.fill(QColor(64, 64, 64));
    ASSERT_TRUE(cPicture.save(sFile));
    auto pMask = MakeNode<BrushMask>();

    pMask->SetFileName(sFile);
    EXPECT_TRUE(pMask->State());
    EXPECT_EQ(pMask->FileName(), sFile);
    const RecordingTexture *pTexture = Recording(pMask->MaskTexture());
    EXPECT_EQ(pTexture->m_iUploads, 1);
    EXPECT_EQ(pTexture->m_iWidth, 4u);
    EXPECT_EQ(pTexture->m_iChannels, 4u);
    EXPECT_EQ(pTexture->m_eFormat, Image::e8integer);
    // 64 / 255 is about 0.251. One 8-bit step is about 0.004, so the tolerance allows for rounding
    // by two steps.
    EXPECT_NEAR(pTexture->m_fFirstValue, 64.0f / 255.0f, 0.01f);

    // Capturing starts after the successful load, so the text checked below stems from the missing
    // file alone.
    LogCapture cLog;
    const QString sMissing = cFolder.path() + QStringLiteral("/missing.png");
    pMask->SetFileName(sMissing);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Image not found")));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Kalvex cannot find the following stamp image:\n") + sMissing));
    EXPECT_FALSE(pMask->State());
    EXPECT_TRUE(pMask->FileName().isEmpty());

    // Loads the good file again first; after the failed load the mask is already off and nameless,
    // and the empty name would have nothing to change.
    pMask->SetFileName(sFile);
    pMask->SetFileName(QString());
    EXPECT_FALSE(pMask->State());
    EXPECT_TRUE(pMask->FileName().isEmpty());
}

TEST(BrushMask, SetImageOwnsTheImageAndClearDeletesIt)
{
    ServiceFixture cServices;
    TemporaryFolder cFolder;
    const QString sFile = cFolder.path() + QStringLiteral("/stamp.png");
    QImage cPicture(2, 2, QImage::Format_RGBA8888);
    cPicture.fill(Qt::white);
    ASSERT_TRUE(cPicture.save(sFile));
    auto pMask = MakeNode<BrushMask>();
    pMask->SetFileName(sFile);
    // Handing the mask its own image must neither delete it nor drop the file name, whereas a
    // different image clears the name, as checked further down.
    pMask->SetImage(pMask->Image());
    EXPECT_EQ(pMask->FileName(), sFile);
    int iDeleted = 0;
    pMask->SetImage(new CountingImage(iDeleted));
    EXPECT_EQ(iDeleted, 0);
    Image *pOther = FilledImage(3, 3, 0.5f, 0.5f, 0.5f);
    pMask->SetImage(pOther);
    // The mask owns its image: the one it had goes when another comes.
    EXPECT_EQ(iDeleted, 1);
    EXPECT_EQ(pMask->Image(), pOther);
    EXPECT_TRUE(pMask->FileName().isEmpty());
    // Still the one upload of the 2 × 2 file: SetImage exchanges the image but leaves the texture
    // alone, so the 3 × 3 image has not reached it. That takes a call of CreateTextures.
    EXPECT_EQ(Recording(pMask->MaskTexture())->m_iUploads, 1);
    EXPECT_EQ(Recording(pMask->MaskTexture())->m_iWidth, 2u);
    pMask->SetImage(new CountingImage(iDeleted));
    // iDeleted goes out of scope before pMask does, so the counting image has to be deleted here
    // and not by the mask's destructor.
    pMask->Clear();
    EXPECT_EQ(pMask->Image(), nullptr);
    EXPECT_EQ(iDeleted, 2);
    // Has to cope with having no image at all, not just one without pixels.
    pMask->CreateTextures();

    pMask->SetFactor(0.25f);
    pMask->SetState(true);
    EXPECT_FLOAT_EQ(pMask->Factor(), 0.25f);
    EXPECT_TRUE(pMask->State());
}

TEST(BrushStencil, StartsWithItsViewSettings)
{
    ServiceFixture cServices;
    // Built directly, because MakeNode would call the factory inherited from BrushStencil, which
    // knows nothing of this local type.
    auto pStencil = std::make_unique<ListeningStencil>();
    EXPECT_FLOAT_EQ(pStencil->Visibility(), 0.57f);
    EXPECT_FALSE(pStencil->IsInverted());
    EXPECT_FALSE(pStencil->m_bUseTiles.Value());
    EXPECT_TRUE(pStencil->m_bShowTiles.Value());
    EXPECT_FLOAT_EQ(pStencil->m_fOffset.Value(), 1.0f);
    EXPECT_TRUE(pStencil->m_bHideWhenSculpt.Value());
    EXPECT_FALSE(pStencil->IsMirrored());
    EXPECT_FALSE(pStencil->m_bFlipX.Value());
    EXPECT_FALSE(pStencil->m_bFlipY.Value());
    for (const char *pID : {"Visibility", "Invert", "Use Tiles", "Show Tiles", "Offset", "Hide When Sculpt", "Mirror",
                            "Flip X", "Flip Y", "Import", "Export"})
        EXPECT_NE(pStencil->AttributeByID(QLatin1String(pID)), nullptr) << pID;
    EXPECT_EQ(pStencil->ColorMode(), 0xFFFFFFFFu);
    EXPECT_TRUE(pStencil->IsUIEnabled());

    pStencil->SetInverted(true);
    pStencil->SetVisibility(0.3f);
    pStencil->SetFactor(0.5f);
    pStencil->SetState(true);
    // The exact list also shows that visibility, factor and state change without a value change
    // being announced to the node.
    EXPECT_EQ(pStencil->m_aAnnounced, QStringList{QStringLiteral("Invert")});
    EXPECT_TRUE(pStencil->IsInverted());
    EXPECT_FLOAT_EQ(pStencil->Visibility(), 0.3f);
}

TEST(BrushStencil, GreyAndColourTexturesOfAnImage)
{
    ServiceFixture cServices;
    std::unique_ptr<Image> pSource(FilledImage(2, 2, 0.25f, 0.25f, 0.25f));

    auto pGrey = MakeNode<BrushStencil>();
    pGrey->SetColorMode(0);
    pGrey->SetFromImage(nullptr);
    EXPECT_FALSE(pGrey->State());
    pGrey->SetFromImage(pSource.get());
    EXPECT_TRUE(pGrey->State());
    // The stencil works on a copy, so the test keeps ownership of pSource and can use it again for
    // the second stencil.
    EXPECT_NE(pGrey->Image(), pSource.get());
    EXPECT_EQ(pGrey->Image()->Width(), 2u);
    EXPECT_NEAR(Recording(pGrey->MaskTexture())->m_fFirstValue, 0.25f, 0.01f);
    // In mode 0 getTexture holds the inverted grey, 1 − 0.25 = 0.75, next to the plain 0.25 in the
    // mask texture.
    EXPECT_NEAR(Recording(pGrey->getTexture())->m_fFirstValue, 0.75f, 0.01f);
    EXPECT_EQ(pGrey->ColorMode(), 0u);

    auto pColour = MakeNode<BrushStencil>();
    pColour->SetFromImage(pSource.get());
    EXPECT_EQ(pColour->ColorMode(), 0xFFFFFFFFu);
    const RecordingTexture *pMask = Recording(pColour->MaskTexture());
    // Outside mode 0 the picture goes to the colour texture, and the mask texture is left without
    // pixels.
    EXPECT_EQ(pMask->m_iWidth * pMask->m_iHeight, 0u);
    EXPECT_EQ(pMask->m_iChannels, 4u);
    EXPECT_EQ(Recording(pColour->getTexture())->m_pLastSource, pColour->Image());

    // Activation goes to the texture of the mode and answers with it.
    Recording(pColour->getTexture())->m_bAnswer = false;
    EXPECT_FALSE(pColour->Activate());
    EXPECT_FALSE(pColour->Deactivate());
    EXPECT_EQ(Recording(pColour->getTexture())->m_iActivations, 1);
    // In mode 0 the calls reach the mask texture, not the inverted one from getTexture.
    EXPECT_TRUE(pGrey->Activate());
    EXPECT_TRUE(pGrey->Deactivate());
    EXPECT_EQ(Recording(pGrey->MaskTexture())->m_iActivations, 1);
    EXPECT_EQ(Recording(pGrey->MaskTexture())->m_iDeactivations, 1);
}

TEST(BrushStencil, ColourTextureIsTakenAsItIs)
{
    ServiceFixture cServices;
    auto pStencil = MakeNode<BrushStencil>();
    auto *pTexture = dynamic_cast<RecordingTexture *>(RecordingTexture::CreateInstances(1));
    pTexture->Create(64, 32, 4, Image::e16float);
    pStencil->SetFromColorTexture(pTexture);
    EXPECT_EQ(pStencil->getTexture(), pTexture);
    EXPECT_TRUE(pStencil->State());
    EXPECT_EQ(pStencil->ColorMode(), 1u);
    // The stencil's image takes its size and channel count from the texture, 64 × 32 with 4
    // channels.
    EXPECT_EQ(pStencil->Image()->Width(), 64u);
    EXPECT_EQ(pStencil->Image()->Height(), 32u);
    EXPECT_EQ(pStencil->Image()->ChannelCount(), 4u);
    EXPECT_EQ(Recording(pStencil->MaskTexture())->m_iWidth, 0u);
    // The texture it already holds stays alive and in place.
    pStencil->SetFromColorTexture(pTexture);
    EXPECT_EQ(pStencil->getTexture(), pTexture);
    EXPECT_EQ(pTexture->Width(), 64u);
}

TEST(BrushStencil, MatricesThroughTheActiveCamera)
{
    SceneFixture f;
    auto *pCamera = new XCamera();
    f.m_pScene->AddCamera(pCamera);
    f.m_pScene->SetActiveCamera(pCamera);
    Matrix cView, cProjection;
    cView.SetIdentity();
    // Points are row vectors multiplied from the left, so the translation sits in row 3 and matrix
    // products read in the order they are applied.
    cView(3, 2) = -5.0f;
    cProjection.SetIdentity();
    cProjection(0, 0) = 0.5f;
    cProjection(1, 1) = 0.25f;
    pCamera->SetViewMatrix(cView);
    pCamera->SetProjectionMatrix(cProjection);

    if (!pCamera->Stencil())
        pCamera->AddChild(new Stencil());
    Stencil *pCameraStencil = pCamera->Stencil();
    ASSERT_NE(pCameraStencil, nullptr);
    auto pStencil = MakeNode<BrushStencil>();
    pStencil->SetColorMode(0);
    EXPECT_EQ(pCameraStencil->ColorMode(), 0);
    pStencil->SetColorMode(1);
    EXPECT_EQ(pCameraStencil->ColorMode(), 1);
    pStencil->SetColorMode(0);
    Matrix cBefore = pStencil->Final();
    // Before an image has been set, updating leaves the matrix as it was.
    pStencil->UpdateMatrix();
    EXPECT_EQ(pStencil->Final(), cBefore);

    // Odd sizes give whole numbers: half of 1025 − 1 is 512 and half of 513 − 1 is 256. Clip x
    // from −1 to 1 thus runs from pixel 0 to pixel 1024, the last one.
    std::unique_ptr<Image> pSource(FilledImage(1025, 513, 1.0f, 1.0f, 1.0f));
    pStencil->SetFromImage(pSource.get());
    Matrix cViewport;
    cViewport.SetIdentity();
    cViewport(0, 0) = cViewport(3, 0) = 512.0f;
    cViewport(1, 1) = cViewport(3, 1) = 256.0f;
    EXPECT_EQ(pStencil->ImageMatrix(), cView * cProjection * cViewport);
    // The world origin lies 5 in front: clip (0, 0), the image centre.
    ExpectNearStencil(Vector(0, 0, 0) * pStencil->Final(), Vector(512.0f, 256.0f, -5.0f));

    Matrix cMove;
    cMove.SetIdentity();
    cMove(3, 0) = 2.0f;
    // The camera changes after the image was set, yet the expected product still holds the old
    // cProjection: SetTransformation puts cMove in front of the stored image matrix and does not
    // read the camera again.
    pCamera->SetProjectionMatrix(Matrix(cProjection) * 2.0f);
    pStencil->SetTransformation(cMove);
    EXPECT_EQ(pStencil->Final(), cMove * cView * cProjection * cViewport);

    MirrorNormalInterface cMirror(Vector(1, 0, 0));
    // The plane x = 0 turns (3, 1, −2) into (−3, 1, −2). The reflection happens in world space,
    // before Final is applied.
    const Vector cPoint(3.0f, 1.0f, -2.0f);
    ExpectNearStencil(cPoint * pStencil->MirroredFinal(), Vector(-3.0f, 1.0f, -2.0f) * pStencil->Final());
}
