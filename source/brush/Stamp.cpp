/*
 * Loads a stamp image into a texture and computes the matrix that takes world points to its
 * pixels. StampFrame gives the world-to-frame part and the frame-to-pixel part separately, and
 * SetPlacement multiplies them. The pixel part uses the size of the image held at that moment, so
 * a placement has to be set again after loading an image of another size.
 */
#include "brush/Stamp.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Stream.h"
#include "Texture.h"
#include "objectmodel/VectorDisplacementPreview.h"

#include <QtCore/QCoreApplication>

using namespace kalvex;

namespace {

QString StampText(const char *pText)
{
    return QCoreApplication::translate("Stamp", pText);
}

template <class T>
std::unique_ptr<T> MadeThroughRegistry(const ClassDesc *pBase)
{
    // The instance belongs to this function until the cast succeeds; one of the wrong class is
    // deleted before the throw. The error is thrown as a pointer, which Stamp::Load catches and
    // discards.
    Node *pNode = Kernel()->CreateClassInstance(pBase);
    auto *pObject = dynamic_cast<T *>(pNode);
    if (!pObject)
    {
        delete pNode;
        throw new Error(QStringLiteral("No class of %1 can be made").arg(pBase->Name()), Error::ecGeneral, "Stamp::Load",
                        __FILE__, __LINE__);
    }
    return std::unique_ptr<T>(pObject);
}

} // namespace

Matrix kalvex::StampFrame(const Vector &cCentre, const Vector &cNormal, const Vector &cDirection, float fSizeX,
                          float fSizeY, bool bFlipX, bool bFlipY, const Matrix &cView, float fWidth, float fHeight,
                          Matrix &cPixels)
{
    // The frame in view space: n along the normal, r across the direction, u completing it.
    const Vector n = cView.TransformDirection(cNormal).Normalized();
    const Vector d = cView.TransformDirection(cDirection);
    // The cross product drops whatever part of d lies along n, so the direction need not be
    // perpendicular to the normal, but it must not be parallel to it. With n = (0, 0, 1) and d =
    // (0, 1, 0), r is (1, 0, 0) and u is (0, 1, 0).
    Vector r = (d & n).Normalized();
    Vector u = n & r;
    Matrix cInverseView = cView;
    cInverseView.Invert();
    // The flips come after u is derived from r; negating r earlier would turn u around as well.
    if (bFlipX)
        r = -r;
    if (bFlipY)
        u = -u;

    // Back in world space, the axes keep their lengths apart from their directions.
    Vector x = cInverseView.TransformDirection(r * fSizeX);
    Vector y = cInverseView.TransformDirection(u * fSizeY);
    const float fLengthX = x.Length();
    const float fLengthY = y.Length();
    x.Normalize();
    y.Normalize();
    const Vector z = cInverseView.TransformDirection(n).Normalized();

    // With the axes and the centre as rows, this matrix takes frame coordinates to world space, so
    // it is inverted to take world points into the frame.
    Matrix cFrame;
    cFrame.SetIdentity();
    cFrame.SetRow(0, x);
    cFrame.SetRow(1, y);
    cFrame.SetRow(2, z);
    cFrame.SetRow(3, cCentre);
    cFrame.Invert();

    // From the frame's units to pixels: the centre to the image centre, the sizes to the edges.
    cPixels.SetIdentity();
    // Row 3 is the translation: for an image of 512 × 256 the stamp centre lands on pixel (256,
    // 128).
    cPixels(3, 0) = fWidth / 2.0f;
    cPixels(3, 1) = fHeight / 2.0f;
    cPixels(0, 0) = (fWidth / 2.0f) / ((fLengthX / fLengthY) * fSizeX);
    cPixels(1, 1) = (fHeight / 2.0f) / fSizeY;
    return cFrame;
}

Stamp::Stamp() : Node(QString(), QString())
{
    m_cStampMatrix.SetIdentity();
    m_cUnflippedStampMatrix.SetIdentity();
    m_cViewMatrix.SetIdentity();
}

Stamp::~Stamp() = default;

void Stamp::LoadAndUpload(const QString &sFileName)
{
    // Both nodes are made once and reused, so pointers from StampImage and StampTexture stay valid
    // across later loads.
    if (!m_pImage)
        m_pImage = MadeThroughRegistry<kalvex::Image>(Image::StaticClass());
    if (!m_pTexture)
        m_pTexture = MadeThroughRegistry<kalvex::Texture>(Texture::StaticClass());
    m_pImage->Load(sFileName, 0);
    if (Kernel()->IsTestModeOn() && sFileName.contains(QLatin1String("vdm"), Qt::CaseInsensitive))
    {
        // Only the texture receives the preview; m_pImage keeps the displacement data as loaded.
        std::unique_ptr<kalvex::Image> pPreview(CreateVectorDisplacementPreview(m_pImage.get(), s_iPreviewSize, s_iPreviewSize));
        if (!pPreview)
            throw new Error(QStringLiteral("No preview of %1").arg(sFileName), Error::ecGeneral, "Stamp::Load", __FILE__,
                            __LINE__);
        m_pTexture->CopyFrom(pPreview.get());
    }
    else
        m_pTexture->CopyFrom(m_pImage.get());
}

void Stamp::Load(const QString &sFileName)
{
    try
    {
        // The flags and the name change only after the upload, so an exception skips them. An
        // empty name clears the flags but leaves the previous image and texture in place, so
        // m_bInUse, not a non-null pointer, tells whether there is a stamp to use.
        if (!sFileName.isEmpty())
            LoadAndUpload(sFileName);
        m_bImageLoaded = !sFileName.isEmpty();
        m_bInUse = m_bImageLoaded;
        m_sFileName = sFileName;
    }
    catch (Error *pError)
    {
        // The box says what happened; the error itself has nothing to add for the user.
        pError->Discard();
        // The message is built before m_sFileName is cleared, because sFileName may refer to that
        // very member.
        Kernel()->MessageBox(Kernel::mtWarning, StampText("Image not found"),
                             StampText("Kalvex cannot find the following stamp image:\n%1").arg(sFileName));
        m_sFileName.clear();
        m_bImageLoaded = false;
        m_bInUse = false;
    }
}

void Stamp::SetPlacement(const Vector &cCentre, const Vector &cNormal, const Vector &cDirection, float fSizeX,
                         float fSizeY, bool bFlipX, bool bFlipY, const Matrix &cView, bool bKeepUnflipped)
{
    m_cCentre = cCentre;
    m_cNormal = cNormal;
    m_cDirection = cDirection;
    m_fSizeX = fSizeX;
    m_fSizeY = fSizeY;
    m_bFlipX = bFlipX;
    m_bFlipY = bFlipY;
    m_cViewMatrix = cView;

    // Without an image both pixel scales and the translation are 0, so points map to pixel (0, 0).
    const float fWidth = m_pImage ? float(m_pImage->Width()) : 0.0f;
    const float fHeight = m_pImage ? float(m_pImage->Height()) : 0.0f;
    Matrix cPixels;
    m_cStampMatrix = StampFrame(cCentre, cNormal, cDirection, fSizeX, fSizeY, bFlipX, bFlipY, cView, fWidth, fHeight,
                                cPixels);
    // This copy has to be taken before the y scale changes sign. For a height of 512, a point at
    // frame height fSizeY maps to row 512 here and to row 0 in m_cStampMatrix. When bKeepUnflipped
    // is false, the matrix of an earlier placement stays.
    if (bKeepUnflipped)
        m_cUnflippedStampMatrix = m_cStampMatrix * cPixels;
    cPixels(1, 1) = -cPixels(1, 1);
    m_cStampMatrix = m_cStampMatrix * cPixels;
}

void Stamp::SetVisibility(float fVisibility)
{
    if (fVisibility != m_fVisibility)
        m_fVisibility = fVisibility;
}

void Stamp::Serialize(Stream &cStream)
{
    // A value read into this local is dropped, so a number other than 0 does not stop the reading.
    int32_t iReserved = 0;
    if (!cStream.IsStoring())
        cStream.RequireBytes(4);
    cStream == iReserved;
    cStream == m_sFileName;
}
