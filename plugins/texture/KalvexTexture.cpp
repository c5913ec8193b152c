/*
 * Holds a picture either as an OpenGL texture or, when not live, as an Image in main memory.
 * Create chooses between the two by m_bLive and sets m_iLocation to 1 for the card or 2 for the
 * image. The size asked for and the size allocated are kept apart because dimensions may be
 * rounded up to powers of two. SetAsRenderTarget makes a render target on first use, which the
 * texture owns, and RestoreRenderTarget ends the drawing. Changes of video memory are reported to
 * the kernel through Allocate and Free, which remember the last figure.
 */
#include "KalvexTexture.h"

#include "GLAccess.h"
#include "GLHooks.h"

#include "Color.h"
#include "Error.h"
#include "HalfFloat.h"
#include "Kernel.h"
#include "RenderTarget.h"
#include "Stream.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstring>

namespace kalvex {

using texture::GL;

// These pointers may be null; PreferenceOr then supplies the default named at the place of use.
AttributeInstance<bool> *KalvexTexture::s_pUsePot = nullptr;
AttributeInstance<bool> *KalvexTexture::s_pConvertFloat32ToFloat16 = nullptr;
AttributeInstance<bool> *KalvexTexture::s_pTextureFiltering = nullptr;

namespace {

// How a texture of each format is stored on the card: internal formats by channel count
// (1, 2, 3, other), the data format and type of the definition, and the bytes per texel
// counted for video memory.
struct TextureStorage
{
    GLenum m_aInternal[4];
    GLenum m_eDataFormat;
    GLenum m_eType;
    long long m_iBytesPerTexel;
};

TextureStorage StorageOf(enum Image::Format eFormat)
{
    // The bytes per texel assume four channels for colour formats whatever the channel count, so a
    // 100 x 100 e8integer texture with one channel counts as 40000 bytes. Depth formats need
    // GL_DEPTH_COMPONENT as data format, since OpenGL refuses a depth texture defined with colour
    // data, even without pixels.
    switch (eFormat)
    {
    case Image::e8integer:
        return {{GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA}, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    case Image::e16integer:
        return {{GL_LUMINANCE16, GL_LUMINANCE16_ALPHA16, GL_RGB16, GL_RGBA16}, GL_RGBA, GL_UNSIGNED_SHORT, 8};
    case Image::e16float:
        return {{GL_LUMINANCE16F_ARB, GL_LUMINANCE_ALPHA16F_ARB, GL_RGB16F, GL_RGBA16F}, GL_RGBA, GL_HALF_FLOAT, 8};
    case Image::e32float:
        return {{GL_LUMINANCE32F_ARB, GL_LUMINANCE_ALPHA32F_ARB, GL_RGB32F, GL_RGBA32F}, GL_RGBA, GL_FLOAT, 16};
    case Image::eDepth5:
        return {{GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT16},
                GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, 2};
    case Image::eDepth6:
        return {{GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT24},
                GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, 3};
    case Image::eDepth7:
        return {{GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT32},
                GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, 4};
    default:
        return {{GL_RGBA, GL_RGBA, GL_RGBA, GL_RGBA}, GL_RGBA, GL_UNSIGNED_BYTE, 1};
    }
}

// The smallest power of two not below the value; 1 for 0 and 1.
unsigned RoundUpToPowerOfTwo(unsigned iValue)
{
    unsigned iPower = 1;
    // 300 becomes 512, and 512 stays. The second condition ends the loop at the highest bit: one
    // more shift would give 0, and the loop would never finish. Larger values therefore yield
    // 0x80000000.
    while (iPower < iValue && iPower < 0x80000000u)
        iPower <<= 1;
    return iPower;
}

// The render-target slot of a texture of the format; false for formats no texture can hold.
bool RenderTargetSlotOf(enum Image::Format eFormat, RenderTarget::Slot &outSlot)
{
    // The slot is written only on success; on false the caller's value is untouched.
    switch (eFormat)
    {
    case Image::e8integer:
    case Image::e16integer:
    case Image::e16float:
    case Image::e32float:
        outSlot = RenderTarget::slColor0;
        return true;
    case Image::eDepth5:
    case Image::eDepth6:
    case Image::eDepth7:
        outSlot = RenderTarget::slDepth;
        return true;
    default:
        return false;
    }
}

// The formats an OpenGL texture can hold: all but 32-bit integers (2) and values above 7.
bool HasTextureStorage(enum Image::Format eFormat)
{
    // The slot is thrown away. Asking RenderTargetSlotOf keeps a single list of formats, so what
    // Create accepts is also what SetAsRenderTarget can attach.
    RenderTarget::Slot eSlot = RenderTarget::slColor0;
    return RenderTargetSlotOf(eFormat, eSlot);
}

bool PreferenceOr(const AttributeInstance<bool> *pPreference, bool bDefault)
{
    return pPreference ? pPreference->Value() : bDefault;
}

} // namespace

// Preferences are read once here, so a later change affects only textures constructed afterwards.
KalvexTexture::KalvexTexture()
    : m_bFiltered(PreferenceOr(s_pTextureFiltering, true)), m_bConvert(PreferenceOr(s_pConvertFloat32ToFloat16, true))
{
}

KalvexTexture::~KalvexTexture()
{
    // Free also deletes the render target and nulls the pointer, so the delete below then does
    // nothing. It matters when no OpenGL name exists and Free is skipped.
    if (m_iOpenGLName)
        Free();
    delete m_pRenderTarget;
    delete m_pImage;
}

unsigned KalvexTexture::BitDepth() const
{
    static constexpr unsigned s_aDepths[8] = {8, 16, 32, 16, 32, 16, 24, 32};
    // The cast turns a negative value into a large one, so one comparison guards both ends of the
    // table. Unknown formats give 0.
    return unsigned(m_eFormat) < 8 ? s_aDepths[m_eFormat] : 0;
}

long long KalvexTexture::GPUMemoryUsageInBytes() const
{
    // Computed from the size with four channels assumed, not taken from m_iReportedBytes: 256 x
    // 256 at 16 bits gives 524288 bytes. The 64-bit casts keep large sizes from overflowing.
    return (long long)m_iWidth * (long long)m_iHeight * (long long)BitDepth() * 4 / 8;
}

// Changes only the recorded sizes, not existing storage. Returns true when rounding changed
// something: 300 x 200 becomes 512 x 256 and gives true, while 512 x 256 gives false.
bool KalvexTexture::SetSize(unsigned iWidth, unsigned iHeight)
{
    m_iRequestedWidth = iWidth;
    m_iRequestedHeight = iHeight;
    // The extension test is also false without a current context, so sizes are then rounded as
    // well.
    const bool bPowersOfTwo = !texture::HasOpenGLExtension(QStringLiteral("GL_ARB_texture_non_power_of_two")) ||
                              PreferenceOr(s_pUsePot, false);
    m_iWidth = bPowersOfTwo ? RoundUpToPowerOfTwo(iWidth) : iWidth;
    m_iHeight = bPowersOfTwo ? RoundUpToPowerOfTwo(iHeight) : iHeight;
    return m_iWidth != iWidth || m_iHeight != iHeight;
}

void KalvexTexture::Allocate(long long iBytes)
{
    // The old figure is taken back before the new one is added, so redefining a texture does not
    // count it twice. Going from 40000 to 10000 bytes reports -40000 and then 10000.
    Kernel()->ReportVideoMemoryUsage(-m_iReportedBytes);
    Kernel()->ReportVideoMemoryUsage(iBytes);
    m_iReportedBytes = iBytes;
}

void KalvexTexture::Free()
{
    // The render target goes first because it still has this texture attached.
    delete m_pRenderTarget;
    m_pRenderTarget = nullptr;
    if (m_iOpenGLName)
        if (QOpenGLFunctions_4_5_Compatibility *pGL = GL())
            pGL->glDeleteTextures(1, &m_iOpenGLName);
    // The name is forgotten and the memory taken back even when no context is left to delete the
    // texture in. A second call reports 0 and changes nothing.
    m_iOpenGLName = 0;
    Kernel()->ReportVideoMemoryUsage(-m_iReportedBytes);
    m_iReportedBytes = 0;
}

void KalvexTexture::Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat)
{
    QOpenGLFunctions_4_5_Compatibility *pGL = nullptr;
    if (m_bLive)
    {
        // Storage the hardware cannot hold, or of a format no texture holds, would leave a
        // texture without the pixels its memory count says: refused before anything changes.
        if (!HasTextureStorage(eFormat))
            throw new Error(tr("Unknown image format"), Error::ecGeneral, "KalvexTexture::Create", "Texture", 0);
        pGL = &texture::RequireGL("KalvexTexture::Create", "Texture");
        const GLint iLimit = texture::LimitOf(GL_MAX_TEXTURE_SIZE);
        if (iWidth > unsigned(iLimit) || iHeight > unsigned(iLimit))
            throw new Error(tr("Texture of %1 x %2 pixels exceeds the graphics hardware limit of %3 x %3")
                                .arg(iWidth)
                                .arg(iHeight)
                                .arg(iLimit),
                            Error::ecGeneral, "KalvexTexture::Create", "Texture", 0);
    }
    SetSize(iWidth, iHeight);
    m_eFormat = eFormat;
    if (!m_bLive)
    {
        // An image from an earlier call is reused. It is created with the requested size, not the
        // rounded one.
        if (!m_pImage)
            m_pImage = dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass()));
        m_pImage->Create(iWidth, iHeight, iChannels, eFormat, true, PixelDescriptor::eRGBA);
        m_iLocation = 2;
        return;
    }
    // A repeated call redefines the same texture object, so the name stays the same until Free.
    if (!m_iOpenGLName)
        pGL->glGenTextures(1, &m_iOpenGLName);
    pGL->glBindTexture(GL_TEXTURE_2D, m_iOpenGLName);
    m_iChannels = iChannels;

    const TextureStorage cStorage = StorageOf(eFormat);
    // Channel counts 1 to 3 pick entries 0 to 2, and all others, including 0, pick the fourth. For
    // e16float, 2 channels give GL_LUMINANCE_ALPHA16F_ARB.
    const GLenum eInternal = cStorage.m_aInternal[iChannels >= 1 && iChannels <= 3 ? iChannels - 1 : 3];
    const GLint iFilter = m_bFiltered ? GL_LINEAR : GL_NEAREST;
    // OpenGL's default minifying filter expects mipmaps. Only level 0 is defined here, so without
    // this line the texture would be incomplete and could not be sampled.
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, iFilter);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, iFilter);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    pGL->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The storage has the allocated size, so that Width, Height, read-backs, render targets
    // and the memory reported all speak of the same texels.
    pGL->glTexImage2D(GL_TEXTURE_2D, 0, GLint(eInternal), GLsizei(m_iWidth), GLsizei(m_iHeight), 0,
                      cStorage.m_eDataFormat, cStorage.m_eType, nullptr);
    // Must repeat the values of the call above, since a recorder sees only what is passed here.
    texture::RecordTransfer({texture::GLTransfer::TexImage2D, 0, 0, int(m_iWidth), int(m_iHeight),
                             cStorage.m_eDataFormat, cStorage.m_eType, nullptr});
    Allocate((long long)m_iWidth * (long long)m_iHeight * cStorage.m_iBytesPerTexel);
    m_iLocation = 1;
}

void KalvexTexture::Create(unsigned iWidth, unsigned iHeight, unsigned iChannels, enum Image::Format eFormat,
                           const Color &cColor)
{
    Create(iWidth, iHeight, iChannels, eFormat);
    if (m_bLive)
    {
        // Clearing on the card avoids an upload. glClear ignores the viewport, so the texels added
        // by rounding get the colour too.
        SetAsRenderTarget();
        QOpenGLFunctions_4_5_Compatibility *pGL = GL();
        pGL->glClearColor(cColor.r, cColor.g, cColor.b, cColor.a);
        pGL->glClear(GL_COLOR_BUFFER_BIT);
        // The clear colour is context state; it is left at transparent black, whatever it was
        // before.
        pGL->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        RestoreRenderTarget();
        return;
    }
    // One pixel of the first min(channels, 4) components of red, green, blue, alpha.
    const float aComponents[4] = {cColor.r, cColor.g, cColor.b, cColor.a};
    // At most four components of at most four bytes each, which is what the 16 bytes of aPixel
    // hold.
    const unsigned iCount = std::min(iChannels, 4u);
    unsigned char aPixel[16] = {};
    switch (eFormat)
    {
    case Image::e8integer:
        // Values are clamped and then truncated, not rounded: 0.5 gives 127, 1.7 gives 255 and
        // -0.2 gives 0.
        for (unsigned i = 0; i < iCount; ++i)
            aPixel[i] = static_cast<unsigned char>(std::clamp(aComponents[i], 0.0f, 1.0f) * 255.0f);
        break;
    case Image::e16float:
        for (unsigned i = 0; i < iCount; ++i)
        {
            const uint16_t iHalf = FloatToHalf(aComponents[i]);
            // Each half takes two bytes, so component 3 starts at byte 6. Copying avoids writing a
            // 16-bit value through a byte pointer.
            std::memcpy(aPixel + 2 * i, &iHalf, 2);
        }
        break;
    case Image::e32float:
        std::memcpy(aPixel, aComponents, 4 * iCount);
        break;
    default:
        return;
    }
    m_pImage->fillTile(ImgTile(0, 0, int(Width()), int(Height())), aPixel, &m_pImage->getDescriptor().pixel);
}

bool KalvexTexture::Activate() const
{
    // Without a name there is nothing to bind, and the call returns before it needs a context.
    // Otherwise the texture stays bound to the active unit.
    if (!m_iOpenGLName)
        return false;
    GL()->glBindTexture(GL_TEXTURE_2D, m_iOpenGLName);
    return true;
}

// Pair each call with RestoreRenderTarget. The render target is kept between calls and deleted by
// Free or the destructor.
bool KalvexTexture::SetAsRenderTarget()
{
    if (!m_pRenderTarget)
    {
        // The format is tested first: a refused format leaves no empty render target behind.
        RenderTarget::Slot eSlot = RenderTarget::slColor0;
        if (!RenderTargetSlotOf(m_eFormat, eSlot))
            throw new Error(tr("Unknown image format"), Error::ecGeneral, "KalvexTexture::SetAsRenderTarget", "Texture", 0);
        m_pRenderTarget = dynamic_cast<RenderTarget *>(Kernel()->CreateClassInstance(RenderTarget::StaticClass()));
        m_pRenderTarget->Attach(this, eSlot);
    }
    m_pRenderTarget->Activate();
    // Must follow Activate, which in KalvexRenderTarget saves the old viewport and sets one of the
    // target's full size. This one narrows drawing to the requested part: 300 x 200 within a 512 x
    // 256 texture.
    GL()->glViewport(0, 0, GLsizei(m_iRequestedWidth), GLsizei(m_iRequestedHeight));
    return true;
}

bool KalvexTexture::RestoreRenderTarget()
{
    // Without a render target there is no activation of this texture to undo; the result is true
    // either way.
    if (m_pRenderTarget)
        m_pRenderTarget->Restore();
    return true;
}

unsigned char KalvexTexture::getProxyLevel() const
{
    return m_pImage ? m_pImage->getProxyLevel() : 0;
}

void KalvexTexture::setProxyLevel(unsigned char iLevel)
{
    // The level lives in the image, so without one the call is ignored.
    if (!m_pImage || iLevel == m_pImage->getProxyLevel())
        return;
    m_pImage->setProxyLevel(iLevel);
    if (m_iLocation == 1)
    {
        // The location is already 1, so the flag is raised before SetLocation is asked for the
        // same place again.
        m_bReload = true;
        SetLocation(1);
    }
    else
        m_bReload = false;
}

bool KalvexTexture::IsDirty() const
{
    return m_pImage && m_pImage->isDirty();
}

void KalvexTexture::SetDirty(bool bDirty)
{
    // The dirty state belongs to the image too; without one the call has no effect and IsDirty
    // stays false.
    if (!m_pImage)
        return;
    if (bDirty)
        m_pImage->setDirty();
    else
        m_pImage->setClean();
}

void KalvexTexture::AddToDirtyTile(const ImgTile &cTile)
{
    Texture::AddToDirtyTile(cTile);
    // Marks the pixels as changed on the card, in addition to the tile kept by the base class.
    m_bGPUModified = true;
}

void KalvexTexture::AddToDirtyTile(int iX, int iY)
{
    Texture::AddToDirtyTile(iX, iY);
    m_bGPUModified = true;
}

const char *KalvexTexture::ValidityProblem(bool bLive, unsigned iOpenGLName, unsigned iLocation)
{
    // A texture that is not live may have neither a name nor location 1. This test comes first, so
    // not live with name 5 at location 2 gives "bad live state"; the same values on a live texture
    // give "bad texture state".
    if (!bLive && (iOpenGLName || iLocation == 1))
        return "bad live state";
    if (iLocation == 2 && iOpenGLName)
        return "bad texture state";
    return nullptr;
}

void KalvexTexture::CheckValidity(DiagnosticLevel) const
{
    if (const char *pProblem = ValidityProblem(m_bLive, m_iOpenGLName, m_iLocation))
        throw new Error(tr(pProblem), Error::ecGeneral, "KalvexTexture::CheckValidity", "Texture", 0);
}

void KalvexTexture::Serialize(Stream &cStream)
{
    // Streams of version 362 or older carry no live byte. Reading one here would shift everything
    // after it, so m_bLive keeps its value.
    if (!cStream.IsNewerThan(362))
        return;
    if (cStream.IsStoring())
    {
        // Written as one byte of 0 or 1, so the stream does not depend on the size of bool. On
        // reading, any value but 0 means live.
        const uint8_t iLive = m_bLive ? 1 : 0;
        cStream.Write(&iLive, 1);
    }
    else
    {
        uint8_t iLive = 1;
        cStream.Read(&iLive, 1);
        m_bLive = iLive != 0;
    }
}

QString KalvexTexture::tr(const char *pText, const char *pComment)
{
    // The context name is fixed and must match the one in the translation files, or texts appear
    // untranslated.
    return QCoreApplication::translate("KalvexTexture", pText, pComment);
}

QString KalvexTexture::tr(const char *pText, const char *pComment, int iCount)
{
    return QCoreApplication::translate("KalvexTexture", pText, pComment, iCount);
}

QString KalvexTexture::trUtf8(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("KalvexTexture", pText, pComment);
}

QString KalvexTexture::trUtf8(const char *pText, const char *pComment, int iCount)
{
    return QCoreApplication::translate("KalvexTexture", pText, pComment, iCount);
}

} // namespace kalvex
