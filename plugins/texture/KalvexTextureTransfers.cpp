// The pixel transfers of KalvexTexture: uploads from images, read-backs into images, and the
// moves between the graphics card and memory.
#include "KalvexTexture.h"

#include "FrameBufferObject.h"
#include "GLAccess.h"
#include "GLHooks.h"
#include "TextureRows.h"

#include "Error.h"
#include "Kernel.h"

#include <GL/glu.h>

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace kalvex {

using texture::GL;

namespace {

// How an image of each format goes up to the card: data format and type, internal format by
// channel count (1, 2, 3, other), bytes per texel handed over (always four channels).
struct TextureUpload
{
    GLenum m_eDataFormat;
    GLenum m_eType;
    GLenum m_aInternal[4];
    int m_iBytesPerTexel;
};

// False for the formats that have no texture storage (32-bit integers and the depth formats).
bool UploadOf(enum Image::Format eFormat, PixelDescriptor::MemoryChannelOrder eOrder, bool bConvert,
              TextureUpload &outUpload)
{
    switch (eFormat)
    {
    case Image::e8integer:
        outUpload = eOrder == PixelDescriptor::eBGRA
                        ? TextureUpload{GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA}, 4}
                        : TextureUpload{GL_RGBA, GL_UNSIGNED_BYTE, {GL_LUMINANCE, GL_LUMINANCE_ALPHA, GL_RGB, GL_RGBA}, 4};
        return true;
    case Image::e16integer:
        outUpload = {GL_RGBA, GL_UNSIGNED_SHORT, {GL_LUMINANCE16, GL_LUMINANCE16_ALPHA16, GL_RGB16, GL_RGBA16}, 8};
        return true;
    case Image::e16float:
        outUpload = {GL_RGBA, GL_HALF_FLOAT, {GL_LUMINANCE16F_ARB, GL_LUMINANCE_ALPHA16F_ARB, GL_RGB16F, GL_RGBA16F}, 8};
        return true;
    case Image::e32float:
        outUpload = bConvert ? TextureUpload{GL_RGBA, GL_FLOAT, {GL_RGBA16F, GL_RGBA16F, GL_RGBA16F, GL_RGBA16F}, 16}
                             : TextureUpload{GL_RGBA, GL_FLOAT, {GL_LUMINANCE32F_ARB, GL_LUMINANCE_ALPHA32F_ARB, GL_RGB32F, GL_RGBA32F}, 16};
        return true;
    default:
        return false;
    }
}

// How a texture of each format is read back: data format, type, bytes per channel, and the
// channel count and format of the image it is read into (0 channels: the texture's own).
struct TextureReadBack
{
    GLenum m_eDataFormat;
    GLenum m_eType;
    int m_iBytesPerChannel;
    int m_iImageChannels;
    enum Image::Format m_eImageFormat;
};

TextureReadBack ReadBackOf(enum Image::Format eFormat)
{
    switch (eFormat)
    {
    case Image::e8integer:
        return {GL_RGBA, GL_UNSIGNED_BYTE, 1, 0, eFormat};
    case Image::e16integer:
        return {GL_RGBA, GL_UNSIGNED_SHORT, 2, 0, eFormat};
    case Image::e32integer:
        return {GL_RGBA, GL_UNSIGNED_INT, 4, 0, eFormat};
    case Image::e16float:
        return {GL_RGBA, GL_HALF_FLOAT, 2, 0, eFormat};
    case Image::e32float:
        return {GL_RGBA, GL_FLOAT, 4, 0, eFormat};
    case Image::eDepth5:
    case Image::eDepth6:
        return {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 1, Image::eDepth5};
    default:
        return {GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4, 1, Image::eDepth7};
    }
}

// Logs the completeness of the read-back's framebuffer; complete and 0 are not logged.
GLenum CheckReadBackFramebuffer(int iLine)
{
    const GLenum eStatus = texture::FramebufferStatus();
    const QString sText = texture::FramebufferStatusText(eStatus, iLine);
    if (!sText.isEmpty())
        Kernel()->Log(sText);
    return eStatus;
}

// Logs and clears a pending OpenGL error; true when there was one.
bool LogPendingError(QOpenGLFunctions_4_5_Compatibility &cGL, int iLine)
{
    const GLenum eError = cGL.glGetError();
    if (eError == GL_NO_ERROR)
        return false;
    Kernel()->Log(QStringLiteral("gl error: %1 in %2 (file %3, line %4)\n")
                      .arg(QString::fromLatin1(reinterpret_cast<const char *>(gluErrorString(eError))),
                           QStringLiteral("KalvexTexture::CopyTo"), QStringLiteral("Texture"))
                      .arg(iLine));
    while (cGL.glGetError() != GL_NO_ERROR)
    {
    }
    return true;
}

// True when the target already is what a read-back would create with these arguments. Its
// memory is then kept: a whole read-back overwrites every pixel anyway, and a rectangle must
// land in the pixels (and versions) the image already holds. Memory taken afresh would also
// cost a page fault per page on first write, more than the read itself.
bool HasReadBackLayout(Image &cTarget, int iWidth, int iHeight, int iChannels, enum Image::Format eFormat, bool bTiled)
{
    const PixelDescriptor &cLayout = cTarget.getDescriptor().pixel;
    return cTarget.isAllocated() && cTarget.xSize() == iWidth && cTarget.ySize() == iHeight &&
           cLayout.channels == iChannels && cTarget.Format() == eFormat && cTarget.Tiled() == bTiled &&
           cLayout.order == PixelDescriptor::eRGBA;
}

Image *NewImage()
{
    return dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass()));
}

// Warns when a loaded image is larger than the card's texture limit; the load goes on, since
// the user may still work on it in memory. Without a context the limit is unknown (0) and
// nothing is said.
void WarnAboveTextureLimit(const Image &cImage)
{
    const GLint iLimit = texture::LimitOf(GL_MAX_TEXTURE_SIZE);
    if (iLimit <= 0 || (cImage.xSize() <= iLimit && cImage.ySize() <= iLimit))
        return;
    Kernel()->Log(QCoreApplication::translate(
        "QObject", "Attempting to load a texture that exceeds graphics hardware's texture size limitations."));
    Kernel()->MessageBox(Kernel::mtWarning, QCoreApplication::translate("QObject", "Warning"),
                         QCoreApplication::translate("QObject", "Texture of dimensions %1 x %2 exceeds the graphics "
                                                                "hardware limitation of %3 x %3.  Undefined results may "
                                                                "happen.  Please resize texture to ensure happy operation.")
                             .arg(cImage.xSize())
                             .arg(cImage.ySize())
                             .arg(iLimit));
}

// A tiled image of the channel count with the pixels of the source, converted from its layout.
Image *TiledCopy(Image &cSource, unsigned iChannels)
{
    const PixelDescriptor cLayout = cSource.getDescriptor().pixel;
    std::vector<unsigned char> aPixels(size_t(cSource.xSize()) * size_t(cSource.ySize()) * size_t(cLayout.PixelSize()));
    cSource.getTile(0, 0, cSource.xSize(), cSource.ySize(), aPixels.data(), &cLayout);
    std::unique_ptr<Image> pCopy(NewImage());
    pCopy->Create(unsigned(cSource.xSize()), unsigned(cSource.ySize()), iChannels, cSource.Format(), true,
                  PixelDescriptor::eRGBA);
    pCopy->setTile(0, 0, cSource.xSize(), cSource.ySize(), aPixels.data(), &cLayout);
    return pCopy.release();
}

} // namespace

void KalvexTexture::CopyFrom(Image *pSource)
{
    if (!pSource || !pSource->isAllocated())
        throw new Error(tr("KalvexTexture::CopyFrom -- Image has no associated data"), Error::ecGeneral,
                        "KalvexTexture::CopyFrom", "Texture", 0);
    const enum Image::Format eFormat = pSource->Format();
    const PixelDescriptor cLayout = pSource->getDescriptor().pixel;
    TextureUpload cUpload{};
    // Formats without texture storage would leave a texture without pixels whose memory is
    // still counted: refused before anything changes.
    if (!UploadOf(eFormat, cLayout.order, m_bConvert, cUpload))
        throw new Error(tr("KalvexTexture::CopyFrom -- Image format %1 cannot be uploaded").arg(int(eFormat)),
                        Error::ecGeneral, "KalvexTexture::CopyFrom", "Texture", 0);
    QOpenGLFunctions_4_5_Compatibility &cGL = texture::RequireGL("KalvexTexture::CopyFrom", "Texture");
    const int iWidth = pSource->xSize();
    const int iHeight = pSource->ySize();
    const int iChannels = cLayout.channels;
    if (m_iOpenGLName && (unsigned(iWidth) != m_iWidth || unsigned(iHeight) != m_iHeight || eFormat != m_eFormat))
        Free();
    const bool bDefine = m_iOpenGLName == 0;
    if (bDefine)
        cGL.glGenTextures(1, &m_iOpenGLName);
    cGL.glBindTexture(GL_TEXTURE_2D, m_iOpenGLName);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const GLint iFilter = m_bFiltered ? GL_LINEAR : GL_NEAREST;
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, iFilter);
    cGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, iFilter);
    if (bDefine)
    {
        const GLenum eInternal = cUpload.m_aInternal[iChannels >= 1 && iChannels <= 3 ? iChannels - 1 : 3];
        cGL.glTexImage2D(GL_TEXTURE_2D, 0, GLint(eInternal), iWidth, iHeight, 0, cUpload.m_eDataFormat, cUpload.m_eType,
                         nullptr);
        texture::RecordTransfer(
            {texture::GLTransfer::TexImage2D, 0, 0, iWidth, iHeight, cUpload.m_eDataFormat, cUpload.m_eType, nullptr});
        Allocate((long long)iHeight * (long long)iWidth * cUpload.m_iBytesPerTexel);
    }

    const int iElementBytes = cLayout.ElementSize();
    const int64_t iSourceRow = int64_t(iWidth) * iChannels * iElementBytes;
    const int64_t iUploadRow = int64_t(iWidth) * cUpload.m_iBytesPerTexel;
    const bool bConvert = iChannels != 4;
    if (!bConvert && iSourceRow != iUploadRow)
        Kernel()->Log(QStringLiteral("Texture::CopyFrom -- needsConversion is false, but r != r2!!! (r, r2) %1, %2\n")
                          .arg(iSourceRow)
                          .arg(iUploadRow));
    if (bConvert)
        Kernel()->Log(QStringLiteral("Texture::CopyFrom -- needsConversion is true!!! (r, r2) %1, %2\n")
                          .arg(iSourceRow)
                          .arg(iUploadRow));

    // Bands of rows keep the staging buffers small whatever the image's height. An untiled
    // image's rows lie one after the other in its own memory: they go up (or are widened)
    // from there, without a staging copy.
    const int iBandRows = texture::UploadBandRows(iSourceRow, iHeight, texture::BandDivisor());
    const auto *pBlock = static_cast<const unsigned char *>(static_cast<const Image *>(pSource)->Data(-1, false));
    std::vector<unsigned char> aSource(pBlock ? 0 : size_t(iSourceRow) * size_t(iBandRows));
    std::vector<unsigned char> aConverted(bConvert ? size_t(iUploadRow) * size_t(iBandRows) : 0);
    const uint32_t iFull = texture::FullIntensity(iElementBytes, eFormat == Image::e16float);
    for (int iRow = 0; iRow < iHeight; iRow += iBandRows)
    {
        const int iRows = std::min(iBandRows, iHeight - iRow);
        const unsigned char *pRows = pBlock ? pBlock + size_t(iRow) * size_t(iSourceRow) : aSource.data();
        if (!pBlock)
            pSource->getTile(0, iRow, iWidth, iRows, aSource.data(), &cLayout);
        const unsigned char *pData = pRows;
        if (bConvert)
        {
            for (int r = 0; r < iRows; ++r)
                texture::WidenRow(pRows + size_t(r) * size_t(iSourceRow), aConverted.data() + size_t(r) * size_t(iUploadRow),
                                  iWidth, iChannels, iElementBytes, iFull);
            pData = aConverted.data();
        }
        cGL.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, iRow, iWidth, iRows, cUpload.m_eDataFormat, cUpload.m_eType, pData);
        texture::RecordTransfer(
            {texture::GLTransfer::TexSubImage2D, 0, iRow, iWidth, iRows, cUpload.m_eDataFormat, cUpload.m_eType, pData});
    }
    m_iWidth = m_iRequestedWidth = unsigned(iWidth);
    m_iHeight = m_iRequestedHeight = unsigned(iHeight);
    m_eFormat = eFormat;
    // The channel count follows the image, so that a read-back gives the image's layout again.
    m_iChannels = unsigned(iChannels);
    m_iLocation = 1;
}

void KalvexTexture::CopyTo(Image *pTarget, bool bTiled, const ImgTile *pArea, PixelDescriptor::MemoryChannelOrder)
{
    if (m_iLocation == 0)
        return;
    if (!pTarget)
        throw new Error(tr("KalvexTexture::CopyTo -- no target image"), Error::ecGeneral, "KalvexTexture::CopyTo",
                        "Texture", 0);
    if (!m_iOpenGLName)
    {
        if (m_iLocation == 1 || !m_pImage)
            throw new Error(tr("Called on an empty texture"), Error::ecGeneral, "KalvexTexture::CopyTo", "Texture", 0);
        const ImgTile cRegion(pArea ? *pArea : m_pImage->getBounds(), m_pImage->getBounds());
        pTarget->Create(unsigned(m_pImage->xSize()), unsigned(m_pImage->ySize()), unsigned(m_pImage->cSize()),
                        m_pImage->Format(), bTiled, PixelDescriptor::eRGBA);
        pTarget->copyTile(cRegion, *m_pImage, 0, 0);
        return;
    }
    if (pArea && m_pImage && *pArea == m_pImage->getBounds())
        pArea = nullptr;
    ReadBack(pTarget, bTiled, pArea);
}

namespace {

// Reads the region of the bound framebuffer into the target's own rows, band by band from the
// region's first row. Within a band, rows that lie one after the other in the target's memory
// are read with one call; the pack row length is the target's width. False when the target
// gives no memory for a row (the caller then reads the whole texture another way).
bool ReadBandsStraight(QOpenGLFunctions_4_5_Compatibility &cGL, Image &cTarget, const ImgTile &cRegion, GLenum eFormat,
                       GLenum eType, int iBandRows)
{
    const int64_t iPixel = cTarget.getDescriptor().pixel.PixelSize();
    const int64_t iStride = int64_t(cTarget.xSize()) * iPixel;
    cTarget.setDirty();
    cGL.glPixelStorei(GL_PACK_ROW_LENGTH, cTarget.xSize());
    const int iEnd = cRegion.y + cRegion.height;
    for (int iBand = cRegion.y; iBand < iEnd; iBand += iBandRows)
    {
        const int iBandEnd = std::min(iBand + iBandRows, iEnd);
        for (int iRow = iBand; iRow < iBandEnd;)
        {
            auto *pFirst = static_cast<unsigned char *>(cTarget.Data(iRow, true));
            if (!pFirst)
            {
                cGL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
                return false;
            }
            int iRows = 1;
            while (iRow + iRows < iBandEnd && cTarget.Data(iRow + iRows, true) == pFirst + iRows * iStride)
                ++iRows;
            unsigned char *pPixels = pFirst + cRegion.x * iPixel;
            cGL.glReadPixels(cRegion.x, iRow, cRegion.width, iRows, eFormat, eType, pPixels);
            texture::RecordTransfer(
                {texture::GLTransfer::ReadPixels, cRegion.x, iRow, cRegion.width, iRows, eFormat, eType, pPixels});
            iRow += iRows;
        }
    }
    cGL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    return true;
}

} // namespace

void KalvexTexture::ReadBack(Image *pTarget, bool bTiled, const ImgTile *pArea)
{
    if (unsigned(m_eFormat) > 7)
        throw new Error(tr("Bad Pixel type in KalvexTexture::copyTo"), Error::ecGeneral, "KalvexTexture::CopyTo",
                        "Texture", 0);
    QOpenGLFunctions_4_5_Compatibility &cGL = texture::RequireGL("KalvexTexture::CopyTo", "Texture");
    const TextureReadBack cRead = ReadBackOf(m_eFormat);
    const bool bDepth = cRead.m_eDataFormat == GL_DEPTH_COMPONENT;
    const int iWidth = int(m_iWidth);
    const int iHeight = int(m_iHeight);

    GLuint iFramebuffer = 0;
    GLint iPrevious = 0;
    cGL.glGenFramebuffers(1, &iFramebuffer);
    cGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &iPrevious);
    cGL.glBindFramebuffer(GL_FRAMEBUFFER, iFramebuffer);
    cGL.glBindTexture(GL_TEXTURE_2D, m_iOpenGLName);
    // Reading through a pixel buffer needs a framebuffer that can be read: a complete one.
    bool bPixelBuffer = false;
    if (cGL.glGetError() == GL_NO_ERROR)
    {
        cGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_iOpenGLName, 0);
        if (cGL.glGetError() == GL_NO_ERROR)
            bPixelBuffer = CheckReadBackFramebuffer(__LINE__) == GL_FRAMEBUFFER_COMPLETE;
    }
    cGL.glFlush();
    if (iWidth < 128 || iHeight < 128)
        bPixelBuffer = false;

    const int iChannels = cRead.m_iImageChannels ? cRead.m_iImageChannels : int(std::clamp(m_iChannels, 1u, 4u));
    const auto fFinish = [&] {
        cGL.glBindFramebuffer(GL_FRAMEBUFFER, GLuint(iPrevious));
        cGL.glDeleteFramebuffers(1, &iFramebuffer);
        cGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
    };
    try
    {
        const bool bTiledTarget = bDepth ? false : bTiled;
        if (!HasReadBackLayout(*pTarget, iWidth, iHeight, iChannels, cRead.m_eImageFormat, bTiledTarget))
            pTarget->Create(unsigned(iWidth), unsigned(iHeight), unsigned(iChannels), cRead.m_eImageFormat,
                            bTiledTarget, PixelDescriptor::eRGBA);
    }
    catch (...)
    {
        // The previous framebuffer is bound again at every exit; the error goes on as it is.
        fFinish();
        throw;
    }
    cGL.glPixelStorei(GL_PACK_ALIGNMENT, cRead.m_eType == GL_UNSIGNED_SHORT && bDepth ? 2 : 4);
    cGL.glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    cGL.glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    cGL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);

    const ImgTile cRegion = pArea ? ImgTile(*pArea, pTarget->getBounds()) : ImgTile(0, 0, iWidth, iHeight);
    if (cRegion.isEmpty())
    {
        fFinish();
        return;
    }
    const PixelDescriptor cLayout = pTarget->getDescriptor().pixel;
    const int iTexelChannels = bDepth ? 1 : 4;
    const int iBytes = cRead.m_iBytesPerChannel;

    // A target that keeps the texels as OpenGL delivers them takes each band straight into its
    // rows: a pixel buffer would only add a copy of every byte.
    const bool bSameTexels = iTexelChannels == iChannels && cLayout.PixelSize() == iTexelChannels * iBytes;
    bool bDone = false;
    if (bPixelBuffer && bSameTexels)
        bDone = ReadBandsStraight(cGL, *pTarget, cRegion, cRead.m_eDataFormat, cRead.m_eType,
                                  texture::ReadBackBandRows(iBytes, cRegion.height, texture::BandDivisor()));
    else if (bPixelBuffer)
    {
        const int iBandRows = texture::ReadBackBandRows(iBytes, cRegion.height, texture::BandDivisor());
        const int64_t iRowBytes = int64_t(cRegion.width) * iTexelChannels * iBytes;
        LogPendingError(cGL, __LINE__);
        GLuint iBuffer = 0;
        cGL.glGenBuffers(1, &iBuffer);
        cGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, iBuffer);
        cGL.glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(iRowBytes * iBandRows), nullptr, GL_STREAM_READ);
        if (!LogPendingError(cGL, __LINE__) && iBuffer)
        {
            std::vector<unsigned char> aNarrowed(iTexelChannels != iChannels ? size_t(iRowBytes) * size_t(iBandRows) : 0);
            bDone = true;
            for (int iRow = cRegion.y; iRow < cRegion.y + cRegion.height; iRow += iBandRows)
            {
                const int iRows = std::min(iBandRows, cRegion.y + cRegion.height - iRow);
                cGL.glReadPixels(cRegion.x, iRow, cRegion.width, iRows, cRead.m_eDataFormat, cRead.m_eType, nullptr);
                texture::RecordTransfer({texture::GLTransfer::ReadPixels, cRegion.x, iRow, cRegion.width, iRows,
                                         cRead.m_eDataFormat, cRead.m_eType, nullptr});
                const texture::GLHooks *pHooks = texture::ActiveGLHooks();
                const void *pMapped =
                    pHooks && pHooks->failBufferMapping ? nullptr : cGL.glMapBuffer(GL_PIXEL_PACK_BUFFER, GL_READ_ONLY);
                if (!pMapped)
                {
                    bDone = false;
                    break;
                }
                const void *pRows = pMapped;
                if (!aNarrowed.empty())
                {
                    const size_t iBandBytes = size_t(iRowBytes) * size_t(iRows);
                    std::memcpy(aNarrowed.data(), pMapped, iBandBytes);
                    texture::NarrowTexels(aNarrowed.data(), int64_t(cRegion.width) * iRows, iChannels, iBytes);
                    pRows = aNarrowed.data();
                }
                pTarget->setTile(cRegion.x, iRow, cRegion.width, iRows, pRows, &cLayout);
                cGL.glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
            }
        }
        cGL.glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        cGL.glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        cGL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        cGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        cGL.glDeleteBuffers(1, &iBuffer);
    }
    if (!bDone)
    {
        // The whole texture at once. A target whose memory is one block laid out as OpenGL
        // delivers the texels takes them straight; otherwise they go through a buffer of the
        // whole texture, out of which the region is copied.
        const bool bWhole = cRegion == ImgTile(0, 0, iWidth, iHeight);
        void *pStraight = bWhole && iTexelChannels == iChannels && cLayout.PixelSize() == iTexelChannels * iBytes
                              ? pTarget->Data(-1, true)
                              : nullptr;
        if (pStraight)
        {
            cGL.glGetTexImage(GL_TEXTURE_2D, 0, cRead.m_eDataFormat, cRead.m_eType, pStraight);
            texture::RecordTransfer({texture::GLTransfer::GetTexImage, 0, 0, iWidth, iHeight, cRead.m_eDataFormat,
                                     cRead.m_eType, pStraight});
            pTarget->setDirty();
        }
        else
        {
            std::vector<unsigned char> aTexels;
            try
            {
                aTexels.resize(size_t(iWidth) * size_t(iHeight) * size_t(iTexelChannels) * size_t(iBytes));
            }
            catch (const std::bad_alloc &)
            {
                fFinish();
                throw new Error(tr("Insufficient memory to complete operation\n"), Error::ecGeneral,
                                "KalvexTexture::CopyTo", "Texture", 0);
            }
            cGL.glGetTexImage(GL_TEXTURE_2D, 0, cRead.m_eDataFormat, cRead.m_eType, aTexels.data());
            texture::RecordTransfer({texture::GLTransfer::GetTexImage, 0, 0, iWidth, iHeight, cRead.m_eDataFormat,
                                     cRead.m_eType, aTexels.data()});
            texture::NarrowTexels(aTexels.data(), int64_t(iWidth) * iHeight, iTexelChannels == 4 ? iChannels : 4,
                                  iBytes);
            pTarget->setSubTile(cRegion, aTexels.data(), ImgTile(0, 0, iWidth, iHeight), &cLayout);
        }
    }
    fFinish();
}

bool KalvexTexture::CreateFromFile(const QString &sFileName)
{
    // An image made for a load that fails is not left behind as the texture's pixels.
    const bool bHadImage = m_pImage != nullptr;
    try
    {
        if (m_bLive)
        {
            std::unique_ptr<Image> pLoaded(NewImage());
            pLoaded->Load(sFileName, 0);
            WarnAboveTextureLimit(*pLoaded);
            CopyFrom(pLoaded.get());
            // A memory copy kept beside the texture now holds older pixels than the card: the
            // next move to memory reads the card.
            if (m_pImage)
                m_bGPUModified = true;
            return true;
        }
        if (!m_pImage)
            m_pImage = NewImage();
        m_pImage->Load(sFileName, 0);
        WarnAboveTextureLimit(*m_pImage);
        if (m_pImage->cSize() == 3)
        {
            Kernel()->Log(QCoreApplication::translate("QObject",
                                                      "Attempting to load a 3 channel texture, converting to 4 channel.\n"));
            Image *pWide = TiledCopy(*m_pImage, 4);
            delete m_pImage;
            m_pImage = pWide;
        }
        if (!m_pImage->Tiled())
        {
            Image *pTiled = TiledCopy(*m_pImage, unsigned(m_pImage->cSize()));
            delete m_pImage;
            m_pImage = pTiled;
        }
        m_pImage->setClean();
        m_iLocation = 2;
        return true;
    }
    catch (Error *pError)
    {
        pError->Discard();
        if (!bHadImage && m_iLocation == 0)
        {
            delete m_pImage;
            m_pImage = nullptr;
        }
        return false;
    }
}

const Image *KalvexTexture::AsImage()
{
    if (!m_pImage || m_bGPUModified)
        SetLocation(2);
    return m_pImage;
}

void KalvexTexture::ReplaceWith(Image *pSource)
{
    if (!pSource || !pSource->isAllocated())
        throw new Error(tr("KalvexTexture::ReplaceWith -- Image has no associated data"), Error::ecGeneral,
                        "KalvexTexture::ReplaceWith", "Texture", 0);
    if (m_iLocation == 1)
        CopyFrom(pSource);
    if (m_pImage)
    {
        m_pImage->copyTile(0, 0, pSource->xSize(), pSource->ySize(), *pSource, 0, 0);
        return;
    }
    m_pImage = NewImage();
    m_pImage->Create(unsigned(pSource->xSize()), unsigned(pSource->ySize()), 4, pSource->Format(), true,
                     PixelDescriptor::eRGBA);
    m_pImage->copyTile(0, 0, pSource->xSize(), pSource->ySize(), *pSource, 0, 0);
    // A texture that keeps its OpenGL texture stays on the card, the image its memory copy.
    if (!m_iOpenGLName)
        m_iLocation = 2;
}

void KalvexTexture::SetLocation(unsigned iLocation)
{
    if (!m_bLive || m_iLocation == 0)
        return;
    if (iLocation == m_iLocation && (iLocation == 2 || (iLocation == 1 && !m_bReload)))
        return;
    if (iLocation == 1)
    {
        if (!m_pImage)
            return;
        CopyFrom(m_pImage->getProxyImage());
        m_bGPUModified = false;
        if (!m_pImage->Tiled())
        {
            delete m_pImage;
            m_pImage = nullptr;
        }
    }
    else if (iLocation == 2)
    {
        if (!m_pImage)
        {
            m_pImage = NewImage();
            CopyTo(m_pImage, true, nullptr, PixelDescriptor::eRGBA);
        }
        else if (m_bGPUModified)
            CopyTo(m_pImage, true, nullptr, PixelDescriptor::eRGBA);
        m_bGPUModified = false;
        Free();
    }
    m_iLocation = iLocation;
    m_bReload = false;
}

} // namespace kalvex
