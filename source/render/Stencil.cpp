// The stencil node: construction, its image and textures, setting a file and showing.
#include "render/Stencil.h"

#include "Error.h"
#include "Kernel.h"
#include "Scene.h"
#include "Texture.h"
#include "objectmodel/VectorDisplacementPreview.h"
#include "render/ActiveCamera.h"
#include "render/CameraPictureDrawing.h"
#include "render/VectorDisplacementPicture.h"
#include "render/ViewContextScope.h"
#include "render/XCamera.h"

#include <memory>

namespace kalvex {
namespace {

const QString s_sForceMarker = QStringLiteral("%Force");

// The kernel builds the object from its runtime class and hands it back as a `Node`, so the cast
// checks that it really is a `T`. An object of another type is deleted here and null returned; the
// caller owns what it gets. Null is therefore a possible value of the stencil's image and
// textures.
template <class T>
T *NewStencilPart()
{
    Node *pNode = Kernel()->CreateClassInstance(T::StaticClass());
    auto *pObject = dynamic_cast<T *>(pNode);
    if (!pObject)
        delete pNode;
    return pObject;
}

// Texture work with an OpenGL context; without one nothing is done. A failure is reported
// and ends the work, leaving the textures as they are.
template <class Work>
void WithStencilTextureContext(Work fWork)
{
    // The scope lives until the function returns, so the context is still current while `fWork`
    // runs and while a failure is reported.
    detail::ViewContextScope cScope;
    if (!cScope.IsCurrent())
        return;
    try
    {
        fWork();
    }
    catch (Error *pError)
    {
        pError->Report();
    }
}

} // namespace

// Sets up attributes, parts and defaults first and reads the file last, since the defaults written
// here would otherwise empty "File" again. Loading fills only the image: "State" stays off and the
// colour mode −1 until `SetImageFile` or `SetVisible` builds the textures.
Stencil::Stencil(const QString &sFile)
    : m_pImageAttribute(this, QStringLiteral("Image")),
      m_fVisibility(this, QStringLiteral("Visibility"), 0.0f, 1.0f, 1.0f, 2),
      m_bInvert(this, QStringLiteral("Invert")),
      m_bUseTiles(this, QStringLiteral("Use Tiles")),
      m_bShowTiles(this, QStringLiteral("Show Tiles")),
      m_fFactor(this, QStringLiteral("Factor"), 0.0f, 1.0f, 1.0f, 2),
      m_fOffset(this, QStringLiteral("Offset"), 0.0f, 1.0f, 1.0f, 2),
      m_bHideWhenSculpt(this, QStringLiteral("Hide When Sculpt")),
      m_bMirror(this, QStringLiteral("Mirror")),
      m_bFlipX(this, QStringLiteral("Flip X")),
      m_bFlipY(this, QStringLiteral("Flip Y")),
      m_eImport(this, QStringLiteral("Import")),
      m_eExport(this, QStringLiteral("Export")),
      m_bState(this, QStringLiteral("State")),
      m_sFile(this, QStringLiteral("File")),
      m_cTranslation(this, QStringLiteral("Translation")),
      m_fRotation(this, QStringLiteral("Rotation")),
      m_fScale(this, QStringLiteral("Scale")),
      m_bQuietSet(this, QStringLiteral("QuietSet"))
{
    m_pImage = NewStencilPart<kalvex::Image>();
    m_pDisplayTexture = NewStencilPart<Texture>();
    m_pLuminanceTexture = NewStencilPart<Texture>();
    // The attribute only refers to the image; the destructor deletes it through `m_pImage`.
    m_pImageAttribute.SetValue(m_pImage, Attribute::tfSilent);
    m_cFinal.SetIdentity();
    m_cObjectFinal.SetIdentity();
    m_cObject.SetIdentity();

    // `tfSilent` keeps the starting values from being announced, unlike the 0 passed where a
    // failed load or an empty name switches "State" off.
    m_fVisibility.SetValue(0.57f, Attribute::tfSilent);
    m_bInvert.SetValue(false, Attribute::tfSilent);
    m_bUseTiles.SetValue(false, Attribute::tfSilent);
    m_bShowTiles.SetValue(true, Attribute::tfSilent);
    m_fFactor.SetValue(1.0f, Attribute::tfSilent);
    m_fOffset.SetValue(1.0f, Attribute::tfSilent);
    m_bHideWhenSculpt.SetValue(true, Attribute::tfSilent);
    // The mirrored side reads the unmirrored matrix until the user asks otherwise.
    m_bMirror.SetValue(false, Attribute::tfSilent);
    m_bFlipX.SetValue(false, Attribute::tfSilent);
    m_bFlipY.SetValue(false, Attribute::tfSilent);
    m_bState.SetValue(false, Attribute::tfSilent);
    m_sFile.SetValue(QString(), Attribute::tfSilent);
    m_cTranslation.SetValue(Vector(0.0f, 0.0f, 0.0f), Attribute::tfSilent);
    m_fRotation.SetValue(0.0f, Attribute::tfSilent);
    m_fScale.SetValue(1.0f, Attribute::tfSilent);
    m_bQuietSet.SetValue(false, Attribute::tfSilent);
    m_bQuietSet.SetVisible(false);

    LoadTemplate(QString(), false);
    m_pImageAttribute.SetName(tr("Image"));
    SetName(QStringLiteral("Stencil"));
    if (!sFile.isEmpty())
        LoadImageFile(sFile);
}

Stencil::~Stencil()
{
    // Cleared before the image is deleted, so the attribute never points to a dead object.
    m_pImageAttribute.SetValue(nullptr, Attribute::tfSilent);
    delete m_pImage;
    // The textures' OpenGL names go with the view's context when there is one.
    detail::ViewContextScope cScope;
    // Deleted inside the scope above, which ends only after both are gone. Unlike other texture
    // work, this also runs without a context, as the objects must be freed either way.
    delete m_pDisplayTexture;
    delete m_pLuminanceTexture;
}

bool Stencil::IsVectorDisplacementName(const QString &sFile)
{
    // ".VDM." needs both dots: "rock.vdm.exr" matches, "rock.vdm" does not. "_vdm" counts anywhere
    // in the string, folder names included.
    return sFile.contains(QLatin1String(".VDM."), Qt::CaseInsensitive) ||
           sFile.contains(QLatin1String("_vdm"), Qt::CaseInsensitive);
}

QSize Stencil::ImageSize() const
{
    return m_pImage ? QSize(m_pImage->xSize(), m_pImage->ySize()) : QSize(0, 0);
}

bool Stencil::ImageAllocated() const
{
    if (!m_pImage)
        return false;
    try
    {
        return m_pImage->isAllocated();
    }
    catch (Error *pError)
    {
        // An image class without storage holds no pixels.
        pError->Discard();
        return false;
    }
}

QSize Stencil::DisplayTextureSize() const
{
    if (!m_pDisplayTexture)
        return QSize(0, 0);
    try
    {
        return QSize(int(m_pDisplayTexture->Width()), int(m_pDisplayTexture->Height()));
    }
    catch (Error *pError)
    {
        // A texture class without storage holds no pixels.
        pError->Discard();
        return QSize(0, 0);
    }
}

// False means a load was tried and failed; having nothing to load answers true, so a caller may
// carry on with the image it has.
bool Stencil::LoadImageFile(const QString &sFile)
{
    if (sFile.isEmpty() || !m_pImage)
        return true;
    try
    {
        m_pImage->Load(sFile, 0);
    }
    catch (Error *pError)
    {
        pError->Report(QString());
        m_sFile.SetValue(QString(), 0);
        m_bState.SetValue(false, 0);
        return false;
    }
    // Written only once `Load` has returned, because `SetImageFile` compares this name to decide
    // whether the pixels in memory belong to the requested file.
    m_sFile.SetValue(sFile, Attribute::tfSilent);
    return true;
}

void Stencil::SetImageFile(const QString &sFile, float fVisibility, bool bInvert, bool bShow)
{
    XCamera *pCamera = ActiveXCamera();
    if (!pCamera)
    {
        m_bState.SetValue(false, 0);
        return;
    }
    if (sFile.isEmpty())
    {
        m_bState.SetValue(false, 0);
        if (bShow)
            pCamera->RequestRedraw();
        return;
    }
    QString sName = sFile;
    bool bLoaded = true;
    // The marker skips the comparison below: "%Forcea.png" loads "a.png" even if "File" already
    // says "a.png".
    if (sName.contains(s_sForceMarker))
    {
        sName.remove(s_sForceMarker);
        bLoaded = LoadImageFile(sName);
    }
    else
    {
        const QSize cImage = ImageSize();
        const bool bHasPixels = cImage.width() != 0 || cImage.height() != 0;
        // All four conditions must hold to stop here. If only the visibility differs, say 0.57
        // against 0.8, the file is not read again, but the matrices and textures below are still
        // renewed from the image in memory.
        if (m_sFile.Value() == sName && m_fVisibility.Value() == fVisibility && m_bInvert.Value() == bInvert && bHasPixels)
            return;
        // A stencil read from a file holds the name but no pixels yet: it loads them now.
        if (m_sFile.Value() != sName || !bHasPixels)
            bLoaded = LoadImageFile(sName);
    }
    // A failed load has hidden the stencil and emptied "File"; it stays so.
    if (!bLoaded)
        return;

    // "State" goes on before `UpdateMatrix`, which does nothing while the stencil is hidden. The
    // aspect has to be set by then too, as the placement uses it: 1024 × 512 pixels give 2.0.
    m_bState.SetValue(true, 0);
    const QSize cImage = ImageSize();
    // An image without height keeps the previous aspect, so no matrix divides by zero.
    if (cImage.height() != 0)
        m_fAspect = float(cImage.width()) / float(cImage.height());
    m_bInvert.SetValue(bInvert, Attribute::tfSilent);
    m_fVisibility.SetValue(fVisibility, Attribute::tfSilent);
    UpdateMatrix();
    // The textures are rebuilt whatever the mode.
    if (m_iColorMode == -1)
        SetColorMode(0);
    else
    {
        // With its own mode and a filled texture `SetColorMode` would return early and leave the
        // previous picture showing; −1 makes the stored mode count as a change.
        const int iMode = m_iColorMode;
        m_iColorMode = -1;
        SetColorMode(iMode);
    }
}

void Stencil::SetColorMode(int iMode)
{
    if (!m_pImage || !m_pDisplayTexture)
        return;
    const QSize cTexture = DisplayTextureSize();
    // A texture of at most one pixel counts as empty. The product is taken in 64 bits, since 65536
    // × 65536 would overflow an int.
    if (iMode == m_iColorMode && qint64(cTexture.width()) * cTexture.height() > 1)
        return;
    // Stored before the rebuild because `UpdateTexture` chooses grey or colour from it, and stored
    // even for an empty image so that a later rebuild uses it.
    m_iColorMode = iMode;
    const QSize cImage = ImageSize();
    if (qint64(cImage.width()) * cImage.height() != 0)
        UpdateTexture();
}

void Stencil::UpdateTexture()
{
    if (!ImageAllocated())
        return;
    WithStencilTextureContext([this] {
        const QSize cImage = ImageSize();
        if (IsVectorDisplacementName(m_sFile.Value()))
        {
            // The picture is temporary and freed after the copy; if none could be made, the
            // display texture keeps its content.
            std::unique_ptr<kalvex::Image> pPicture(Kernel()->IsTestModeOn()
                                                        ? CreateVectorDisplacementPreview(m_pImage, 0, 0)
                                                        : detail::CreateVectorDisplacementPicture(*m_pImage));
            if (pPicture)
                m_pDisplayTexture->CopyFrom(pPicture.get());
        }
        else if (m_iColorMode != 0)
        {
            // Colour mode needs no grey copy, so the luminance texture is emptied.
            m_pLuminanceTexture->Create(0, 0, 4, kalvex::Image::e8integer);
            m_pDisplayTexture->CopyFrom(m_pImage);
        }
        else
        {
            std::unique_ptr<kalvex::Image> pLuminance(NewStencilPart<kalvex::Image>());
            pLuminance->Create(unsigned(cImage.width()), unsigned(cImage.height()), 4, kalvex::Image::e8integer, false,
                               PixelDescriptor::eRGBA);
            pLuminance->CopyLuminance(*m_pImage);
            m_pLuminanceTexture->CopyFrom(pLuminance.get());
            m_pDisplayTexture->CopyFrom(pLuminance.get());
        }
    });
    // Reached even when there was no context or the texture work failed, so the aspect follows the
    // image regardless.
    const QSize cImage = ImageSize();
    if (cImage.height() != 0)
        m_fAspect = float(cImage.width()) / float(cImage.height());
    detail::RequestStencilRepaint();
}

void Stencil::UploadImage()
{
    if (!ImageAllocated())
        return;
    // The image goes in unconverted, even in greyscale mode or for a displacement stamp, until the
    // next `UpdateTexture` replaces it.
    WithStencilTextureContext([this] { m_pDisplayTexture->CopyFrom(m_pImage); });
}

void Stencil::FreeTextures()
{
    WithStencilTextureContext([this] {
        // A 0 × 0 texture is what `SetColorMode` recognises as empty, so showing the stencil again
        // rebuilds it although the mode has not changed.
        if (m_pDisplayTexture)
            m_pDisplayTexture->Create(0, 0, 4, kalvex::Image::e8integer);
        if (m_pLuminanceTexture)
            m_pLuminanceTexture->Create(0, 0, 4, kalvex::Image::e8integer);
    });
}

bool Stencil::Visible() const
{
    return m_bState.Value();
}

void Stencil::SetVisible(bool bVisible)
{
    m_bState.SetValue(bVisible, Attribute::tfSilent);
    // Passing the current mode leaves the decision to the texture's size: a filled one is kept, an
    // empty one rebuilt.
    if (bVisible)
        SetColorMode(m_iColorMode);
    else
        FreeTextures();
}

bool Stencil::ActivateTexture()
{
    // The result does not tell whether anything was bound: a missing texture, no context or a
    // reported error also end in true.
    if (m_pDisplayTexture)
        WithStencilTextureContext([this] { m_pDisplayTexture->Activate(); });
    return true;
}

bool Stencil::DeactivateTexture()
{
    if (m_pDisplayTexture)
        WithStencilTextureContext([this] { m_pDisplayTexture->Deactivate(); });
    return true;
}

} // namespace kalvex
