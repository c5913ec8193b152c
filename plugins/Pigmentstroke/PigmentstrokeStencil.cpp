// The images a stroke paints from: the brush stencil prepared from the scene's stencil, and the
// source that Clone and Blur capture from the view at the stroke's start.
#include "Pigmentstroke.h"

#include "BrushStencil.h"
#include "Error.h"
#include "Geometry.h"
#include "Image.h"
#include "ImageFilter.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "Texture.h"
#include "TextureUnprojector.h"
#include "Transformation.h"

#include <algorithm>
#include <memory>

namespace kalvex {

namespace {

/// The largest side of a capture: Clone at twice the view, Blur at the view.
constexpr int s_iCloneLimit = 4096;
constexpr int s_iBlurLimit = 2048;

// Falls back to the identity when the level, its geometry or the geometry's transformation is
// missing, so callers can pass the result straight on.
Matrix LocalToWorldOf(const SubdivisionLevel *pLevel)
{
    const Geometry *pGeometry = pLevel ? pLevel->Geometry() : nullptr;
    const Transformation *pTransformation = pGeometry ? pGeometry->Transformation() : nullptr;
    return pTransformation ? pTransformation->LocalToWorldMatrix() : Matrix().SetIdentity();
}

/// A node of the class's preferred descendant; when none is registered the status line says
/// which tool needs it (when a text is given) and the registry's error goes on to the
/// stroke's start.
template <class T>
std::unique_ptr<T> Needed(const ClassDesc *pClass, const QString &sMissing)
{
    Node *pNode = nullptr;
    try
    {
        pNode = Kernel()->CreateClassInstance(pClass);
    }
    catch (Error *)
    {
        if (!sMissing.isEmpty())
            Kernel()->SetStatus(Kernel::stError, sMissing);
        throw;
    }
    // The cast gives null both for no node and for a node of another class. The latter is deleted
    // here, so the result can be empty without a throw, and callers test it.
    auto *p = dynamic_cast<T *>(pNode);
    if (!p)
        delete pNode;
    return std::unique_ptr<T>(p);
}

// The registry may answer with ImageFilter itself, which counts as no filter here.
bool HasImageFilter()
{
    const ClassDesc *pFilter = Kernel()->PreferredDescendant(ImageFilter::StaticClass());
    return pFilter && pFilter != ImageFilter::StaticClass();
}

} // namespace

// Both sides are scaled by one factor, so the view's proportions are kept except for the
// truncation to whole pixels. A 2560 x 1440 view gives Clone 5120 x 2880, then a factor of 0.8 and
// so 4096 x 2304, while Blur gets 2048 x 1152. A 1920 x 1080 view gives Clone 3840 x 2160 with no
// reduction.
QSize Pigmentstroke::CaptureSize(int iViewWidth, int iViewHeight, bool bClone)
{
    double w = iViewWidth, h = iViewHeight;
    if (bClone)
    {
        w *= 2.0;
        h *= 2.0;
    }
    const double fLimit = bClone ? s_iCloneLimit : s_iBlurLimit;
    if (w > fLimit || h > fLimit)
    {
        // The smaller ratio wins, so that the side furthest over the limit just fits and the other
        // stays within it too.
        const double f = std::min(fLimit / w, fLimit / h);
        w *= f;
        h *= f;
    }
    return QSize(int(w), int(h));
}

// Called by BeginStroke when the stencil mask is on, for the tools other than Clone and Blur,
// which paint from the source of CaptureSource instead.
void Pigmentstroke::SetupStencil()
{
    if (!m_pStencil)
        return;
    m_pStencil->SetColorMode(m_iToolID == toolProjection ? 1 : 0);
    m_pStencil->SetFromImage(MaskImage(mtStencil));
    // Read before the zero below overwrites it, because EndStroke puts this value back.
    m_fSavedStencilVisibility = m_pStencil->Visibility();
    m_pStencil->SetVisibility(0.0f);
    if (SubdivisionLevel *pLevel = m_pMesh.Value())
        m_pStencil->SetTransformation(LocalToWorldOf(pLevel));
    m_cDabProjection = MaskMatrix(mtStencil);
    if (Image *pOpacity = MaskOpacityImage(mtStencil))
    {
        Kernel()->Log(QStringLiteral("Pigmentstroke::SetupStencil: Found opacity image\n"));
        // The texture is made once and refilled at later strokes. If the class yields no Texture
        // the pointer stays null and the copy is skipped.
        if (!m_pOpacityTexture)
        {
            Node *pNode = Kernel()->CreateClassInstance(Texture::StaticClass());
            m_pOpacityTexture = dynamic_cast<Texture *>(pNode);
            if (!m_pOpacityTexture)
                delete pNode;
        }
        if (m_pOpacityTexture)
            m_pOpacityTexture->CopyFrom(pOpacity);
    }
    else
    {
        // A stencil without an opacity image must not keep the opacity of the one used before it.
        delete m_pOpacityTexture;
        m_pOpacityTexture = nullptr;
    }
    m_pStencil->SetInverted(IsMaskInverted(mtStencil));
}

// Returns either the image passed in or a new one that the caller must delete, so the caller has
// to compare the two pointers. The input comes back for tools other than Blur, for a null image
// and when a node of the wrong class was created.
Image *Pigmentstroke::BlurredSource(Image *pImage)
{
    if (m_eToolKind != tkBlur || !pImage)
        return pImage;
    std::unique_ptr<ImageFilter> pFilter = Needed<ImageFilter>(
        ImageFilter::StaticClass(), tr("The Blur tool needs an image filter, and none is installed."));
    std::unique_ptr<Image> pBlurred = Needed<Image>(Image::StaticClass(), QString());
    if (!pFilter || !pBlurred)
        return pImage;
    // The filter gets the address and byte size of a single float. The local copy stays alive
    // until ProcessFilter below has run.
    float fRadius = m_fBlurRadius.Value();
    pFilter->setParameterBlock(&fRadius, int(sizeof(fRadius)));
    pFilter->ProcessFilter(pImage, pBlurred.get());
    return pBlurred.release();
}

// Fills the source stencil from the view and throws when that fails; BeginStroke catches the error
// and refuses the stroke. Clone captures at the start of each stroke, Blur only when
// m_bSourceNeedsRefresh is set or no source stencil exists yet.
void Pigmentstroke::CaptureSource()
{
    const bool bClone = m_eToolKind == tkClone;
    // Refused before anything changes when no filter is installed: the framework's own base
    // class filters nothing.
    if (!bClone && !HasImageFilter())
    {
        Kernel()->SetStatus(Kernel::stError, tr("The Blur tool needs an image filter, and none is installed."));
        throw new Error(QCoreApplication::translate("kalvex::Kernel", "No preferred descendant class found for %1")
                            .arg(ImageFilter::StaticClass()->Name()),
                        Error::ecGeneral, "Pigmentstroke::CaptureSource", __FILE__, __LINE__);
    }
    if (!m_pSourceStencil)
    {
        m_pSourceStencil = new BrushStencil();
        m_pSourceStencil->SetUIEnabled(false);
    }
    const QSize cSize = CaptureSize(Kernel()->ViewportWidth(), Kernel()->ViewportHeight(), bClone);
    Scene *pScene = Kernel()->Scene();
    Layer *pLayer = pScene ? pScene->ActivePaintLayer() : nullptr;
    const LayerContainer *pContainer = pLayer ? pLayer->Container() : nullptr;
    // Only the Blur branch uses the channel; without an active layer or container it reads
    // "Diffuse".
    const QString sChannel = pContainer ? pContainer->Name() : QStringLiteral("Diffuse");
    m_pSourceStencil->SetColorMode(1);
    m_pSourceStencil->SetVisibility(0.0f);
    bool bCaptured = false;
    if (bClone)
    {
        std::unique_ptr<TextureUnprojector> pUnprojector = Needed<TextureUnprojector>(
            TextureUnprojector::StaticClass(), tr("The Clone tool needs a texture unprojector, and none is installed."));
        if (pUnprojector)
            if (Texture *pTexture = pUnprojector->DoUnproject(cSize.width(), cSize.height(), true))
            {
                m_pSourceStencil->SetFromColorTexture(pTexture);
                bCaptured = true;
            }
    }
    else
    {
        Image *pCapture = Kernel()->ExtractUnprojectedTextures(sChannel, cSize.width(), cSize.height(), Image::e8integer,
                                                                false, false);
        Image *pBlurred = BlurredSource(pCapture);
        m_pSourceStencil->SetFromImage(pBlurred);
        bCaptured = pCapture != nullptr;
        // When BlurredSource handed its input back both pointers are the same image, which must be
        // deleted once only.
        if (pBlurred != pCapture)
            delete pBlurred;
        delete pCapture;
    }
    // Without a picture of the view the stroke would paint the stale or empty source (black).
    if (!bCaptured)
    {
        // The source stencil exists by now, so without this flag the next Blur stroke would skip
        // the capture and paint from whatever the stencil holds.
        m_bSourceNeedsRefresh = true;
        throw new Error(QStringLiteral("the view could not be captured as the source"), Error::ecGeneral,
                        "Pigmentstroke::CaptureSource", __FILE__, __LINE__);
    }
    m_bSourceNeedsRefresh = false;
    if (SubdivisionLevel *pLevel = m_pMesh.Value())
    {
        m_pSourceStencil->SetTransformation(LocalToWorldOf(pLevel));
        m_cDabProjection = m_pSourceStencil->Final();
    }
}

} // namespace kalvex
