// The dab's stamp image: one process-wide stamp shared by all paint brushes, rebuilt only when
// a setting it depends on changed, holding the stamp picture (or a plain square) tinted with
// the paint colour and multiplied by the brush falloff, and the facing-angle falloff lookup.
#include "Pigmentstroke.h"

#include "StampPasses.h"

#include "BrushStamp.h"
#include "Image.h"
#include "Kernel.h"
#include "Material.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "half_.h"

#include <QtGui/QOpenGLContext>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// What the dab image was built from; the colour and stamp name are the brush's statics.
struct DabKey
{
    int m_iToolKind = -1;
    // The pool and the falloff curve are compared by address alone, so an edit inside the same
    // object does not change the key. m_bStampRebuildRequested forces a rebuild when the key still
    // matches.
    const TexturePool *m_pPool = nullptr;
    const NURBSCurve *m_pFalloff = nullptr;
    int m_iModifier = 0;
    float m_fTextureRatio = 0.0f;
    bool m_bStamp = false;
    bool m_bFacingAngle = false;
};

// Shared by all brushes, like the pointers below. When two brushes with different settings take
// turns calling UpdateStampImage(), the key differs at each switch and the dab is built again.
DabKey s_cKey;
BrushStamp *s_pStamp = nullptr;
Image *s_pPristine = nullptr;
Texture *s_pStampTexture = nullptr;
Image *s_pLookupImage = nullptr;
Texture *s_pLookupTexture = nullptr;
// Goes up only at the end of a full build; the early returns in UpdateStampImage() leave it
// unchanged.
unsigned s_iBuilds = 0;

constexpr unsigned s_iMinimumDabSide = 256;
/// A 4096² dab of 16-bit RGBA is 128 MiB; larger tiles get no finer dab.
constexpr unsigned s_iMaximumDabSide = 4096;
constexpr unsigned s_iLookupWidth = 512;

template <typename T>
T *Create(const ClassDesc *pClass)
{
    // A node of another class fails the cast and is deleted here, so the caller gets either an
    // object it owns or null.
    Node *pNode = Kernel()->CreateClassInstance(pClass);
    T *pObject = dynamic_cast<T *>(pNode);
    if (!pObject)
        delete pNode;
    return pObject;
}

/// A texture filled from the image; null without an OpenGL context, which textures need.
Texture *TextureOf(Image *pImage)
{
    if (!pImage || !QOpenGLContext::currentContext())
        return nullptr;
    Texture *pTexture = Create<Texture>(Texture::StaticClass());
    if (pTexture)
        pTexture->CopyFrom(pImage);
    return pTexture;
}

float TextureRatio()
{
    // Without preferences the ratio is 1, which gives a dab as large as the tile within the side
    // limits.
    const Preferences *pPreferences = Kernel()->Preferences();
    return pPreferences ? pPreferences->textureratio.Value() : 1.0f;
}

/// Every pixel of the 16-bit RGBA image set to ⌊component × 65535⌋ of the colour.
void Fill(Image &cImage, const Color &cColour)
{
    const float aColour[4] = {cColour.r, cColour.g, cColour.b, cColour.a};
    uint16_t aPixel[4];
    // Clamping comes first because converting a float beyond the 16-bit range is undefined. A
    // component of 0.5 gives 32767, and 1.2 gives 65535.
    for (int c = 0; c < 4; ++c)
        aPixel[c] = uint16_t(std::clamp(aColour[c], 0.0f, 1.0f) * 65535.0f);
    // Steps four 16-bit values per pixel, so the image must already have that layout. Rows without
    // data are skipped.
    for (unsigned y = 0; y < cImage.Height(); ++y)
        if (auto *pRow = static_cast<uint16_t *>(cImage.Data(int(y), true)))
            for (unsigned x = 0; x < cImage.Width(); ++x)
                std::copy(aPixel, aPixel + 4, pRow + 4 * x);
}

} // namespace

QSize Pigmentstroke::PlainDabSize(unsigned iTileWidth, unsigned iTileHeight, float fRatio)
{
    auto Side = [fRatio](unsigned iTile) {
        // With a ratio of 0.5 a 1024 tile gives 512, a 300 tile gives 150 and is raised to 256,
        // and a 16384 tile gives 8192 and is cut to 4096.
        const double fSide = std::floor(double(iTile) * double(fRatio));
        const double fLimited = std::clamp(fSide, double(s_iMinimumDabSide), double(s_iMaximumDabSide));
        // Infinity is already clamped to the maximum, but NaN passes through std::clamp unchanged.
        // It must not reach the int conversion, so it becomes the minimum side.
        return int(std::isfinite(fLimited) ? fLimited : s_iMinimumDabSide);
    };
    return QSize(Side(iTileWidth), Side(iTileHeight));
}

BrushStamp *Pigmentstroke::DabStamp()
{
    return s_pStamp;
}

Texture *Pigmentstroke::DabTexture()
{
    return s_pStampTexture;
}

Image *Pigmentstroke::FalloffLookupImage()
{
    return s_pLookupImage;
}

Texture *Pigmentstroke::FalloffLookupTexture()
{
    return s_pLookupTexture;
}

unsigned Pigmentstroke::DabImageBuilds()
{
    return s_iBuilds;
}

void Pigmentstroke::DeleteDabStamp()
{
    delete s_pStamp;
    // The null pointer alone makes the next UpdateStampImage() rebuild, so the stored key needs no
    // reset.
    s_pStamp = nullptr;
}

void Pigmentstroke::DeleteDabImages()
{
    DeleteDabStamp();
    delete s_pPristine;
    s_pPristine = nullptr;
    delete s_pStampTexture;
    s_pStampTexture = nullptr;
    delete s_pLookupTexture;
    s_pLookupTexture = nullptr;
    delete s_pLookupImage;
    s_pLookupImage = nullptr;
}

void Pigmentstroke::RebuildFalloffLookup()
{
    // The new image is created before the old one is deleted; if creation fails, the previous
    // lookup stays in use.
    Image *pImage = Create<Image>(Image::StaticClass());
    if (!pImage)
        return;
    pImage->Create(s_iLookupWidth, 2, 4, Image::e16float, false, PixelDescriptor::eRGBA);
    for (int y = 0; y < 2; ++y)
        if (auto *pRow = static_cast<half_ *>(pImage->Data(y, true)))
            for (unsigned j = 0; j < s_iLookupWidth; ++j)
            {
                // Both rows get the same values, with the falloff in red only. Column j samples j
                // / 512, so column 256 holds the value at 0.5 and the last column the value at
                // 511/512, not at 1.
                pRow[4 * j] = half_(FalloffValue(float(j) / float(s_iLookupWidth)));
                pRow[4 * j + 1] = pRow[4 * j + 2] = pRow[4 * j + 3] = half_(1.0f);
            }
    delete s_pLookupImage;
    s_pLookupImage = pImage;
    delete s_pLookupTexture;
    s_pLookupTexture = TextureOf(pImage);
}

bool Pigmentstroke::UpdateStampImage()
{
    // Compares the current settings with those of the last build and returns early when nothing
    // differs. Otherwise it takes one of two paths, plain square or stamp picture, and both end in
    // the texture upload. False is returned only when there is a material but no active texture.
    const Color cColour = m_cPaintColor.Value();
    const int iModifier = int(CurrentModifier());
    const float fRatio = TextureRatio();
    const QString sStampName = MaskName(mtStamp);
    const bool bFacing = UsesFalloffBasedOnFacingAngle();
    const bool bRebuild =
        !s_pStamp || s_cKey.m_iToolKind != int(m_eToolKind) || s_cKey.m_pPool != m_pActiveTexture ||
        s_cKey.m_pFalloff != Falloff() || s_cDabImageColor.r != cColour.r || s_cDabImageColor.g != cColour.g ||
        s_cDabImageColor.b != cColour.b || s_cDabImageColor.a != cColour.a || s_cKey.m_iModifier != iModifier ||
        s_cKey.m_fTextureRatio != fRatio || s_cKey.m_bStamp != m_bStamp || s_sDabImageStamp != sStampName ||
        m_bStampRebuildRequested || s_cKey.m_bFacingAngle != bFacing;
    if (!bRebuild)
        return true;

    // The values are listed in the field order of DabKey. A reordered field would have to move
    // here too, as the two bools could swap without an error.
    s_cKey = DabKey{int(m_eToolKind), m_pActiveTexture, Falloff(), iModifier, fRatio, m_bStamp, bFacing};
    s_cDabImageColor = cColour;
    s_sDabImageStamp = sStampName;
    m_bStampRebuildRequested = false;
    const bool bInvert = iModifier == 2 && m_eToolKind != tkDryBrush;

    if (sStampName.isEmpty() || !m_bStamp)
    {
        // Dropping the untouched copy makes a later switch back to a picture load it again instead
        // of restoring from here.
        delete s_pPristine;
        s_pPristine = nullptr;
        DeleteDabStamp();
        s_pStamp = Create<BrushStamp>(BrushStamp::StaticClass());
        // The stamp stays null, so PlaceStamp() does nothing and the next call tries again.
        if (!s_pStamp)
            return true;
        QSize cSize{int(s_iMinimumDabSide), int(s_iMinimumDabSide)};
        if (m_pMaterial)
        {
            if (!m_pActiveTexture)
                return false;
            // The first tile alone decides the size. Without a material or a first tile the square
            // stays at 256 by 256.
            if (Texture *pFirst = m_pActiveTexture->Tile(0u))
                cSize = PlainDabSize(pFirst->Width(), pFirst->Height(), fRatio);
        }
        Image *pImage = Create<Image>(Image::StaticClass());
        if (!pImage)
            return true;
        pImage->Create(unsigned(cSize.width()), unsigned(cSize.height()), 4, Image::e16integer, false,
                       PixelDescriptor::eRGBA);
        s_pStamp->SetImage(pImage);
        // Fill overwrites every pixel, so it has to run before the falloff is multiplied in.
        Fill(*pImage, cColour);
        stamppasses::FalloffPass(*this, *pImage, bInvert);
    }
    else
    {
        Image *pImage = s_pStamp ? s_pStamp->Image() : nullptr;
        // The loaded picture is reused only if the name is unchanged and both the image and its
        // untouched copy exist; otherwise all of it is loaded anew.
        if (!s_pStamp || s_pStamp->FileName() != sStampName || !s_pPristine || !pImage)
        {
            DeleteDabStamp();
            s_pStamp = Create<BrushStamp>(BrushStamp::StaticClass());
            if (!s_pStamp)
                return true;
            s_pStamp->SetFileName(sStampName);
            delete s_pPristine;
            s_pPristine = nullptr;
            pImage = s_pStamp->Image();
            if (!pImage)
                return true;
            s_pPristine = Create<Image>(Image::StaticClass());
            if (s_pPristine)
            {
                // The copy is taken in the picture's own layout, before any conversion or tint
                // changes the pixels.
                s_pPristine->Create(pImage->Width(), pImage->Height(), pImage->ChannelCount(), pImage->Format(), true,
                                    PixelDescriptor::eRGBA);
                s_pPristine->copyTile(0, 0, int(pImage->Width()), int(pImage->Height()), *pImage, 0, 0);
            }
        }
        else
        {
            // Back to the picture as loaded; the image was made 16-bit RGBA when the passes
            // could not handle the picture, so it takes the picture's layout again first.
            if (pImage->ChannelCount() != s_pPristine->ChannelCount() || pImage->Format() != s_pPristine->Format())
                pImage->Create(s_pPristine->Width(), s_pPristine->Height(), s_pPristine->ChannelCount(),
                               s_pPristine->Format(), false, PixelDescriptor::eRGBA);
            // The passes below work in place, so skipping this would stack their results: a
            // falloff of 0.5 applied in two builds would leave 0.25.
            pImage->copyTile(0, 0, int(pImage->Width()), int(pImage->Height()), *s_pPristine, 0, 0);
        }
        // One- and two-channel pictures and formats without a loop body become 16-bit RGBA.
        if (!stamppasses::Handles(*pImage))
            stamppasses::MakeRGBA16(*pImage);
        stamppasses::ColourPass(*pImage, cColour);
        stamppasses::FalloffPass(*this, *pImage, bInvert);
    }
    // Built only while the facing angle is in use. Turning that on changes the key, so this point
    // is reached again.
    if (bFacing)
        RebuildFalloffLookup();
    ++s_iBuilds;
    // Replaced after the passes so that it shows the finished pixels. A pointer taken earlier from
    // DabTexture() is invalid from here on.
    delete s_pStampTexture;
    s_pStampTexture = TextureOf(s_pStamp->Image());
    return true;
}

void Pigmentstroke::PlaceStamp(const SurfacePoint &cPoint)
{
    if (!s_pStamp)
        return;
    // The flag alone decides: a plain dab is placed from the surface point and local radius, a
    // stamp by its mask matrix. With the flag set and an empty stamp name, the plain square also
    // follows the mask matrix.
    if (!m_bStamp)
        s_pStamp->SetParameters(StampConfig(), m_vLocalCenter, cPoint.LocalNormal(), m_fLocalRadius, m_cLocalToWorld);
    else
        s_pStamp->SetTransformation(MaskMatrix(mtStamp));
    s_pStamp->SetFactor(MaskFactor(mtStamp));
}

} // namespace kalvex
