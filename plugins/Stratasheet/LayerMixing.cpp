/*
 * Blends a run of layers into composite tiles on the graphics card, one tile area and one layer at
 * a time. For each tile of the first entry's pool, MixLayerRange settles liveness, mix size and
 * rectangle, then runs one mixer pass per visible entry that has pixels, each pass reading what
 * the earlier ones left in the target tile. That makes the list order the stacking order, bottom
 * first. BuildMixList shortens such a list beforehand by having a callback fold neighbouring
 * entries into composites, and MixRectangle limits a partial mix to the touched texels. The mixer
 * and the pass counter are shared state, so the mixer's paint buffer is reset after each pass.
 */
#include "LayerMixing.h"

#include "Material.h"
#include "PaintBuffer.h"
#include "Texture.h"
#include "TextureSet.h"
#include "TextureSetMixer.h"
#include "texture/GLAccess.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

// Raised only next to the Mix call in MixLayerRange, so skipped tiles and entries without pixels
// do not count.
unsigned long long s_iPasses = 0;

/// The format of new composite tiles: height and normal channels keep float precision
/// where the driver offers it, everything else is 8-bit.
enum Image::Format CompositeFormat(TexturePool *pChannel)
{
    const QString sName = pChannel ? pChannel->Name() : QString();
    // A null channel has an empty name here and therefore gets 8-bit tiles. For the two named
    // channels the 32-bit format is tried before the 16-bit one, with 8-bit as the last resort.
    if (sName != QLatin1String("Bump Map") && sName != QLatin1String("Normal Map"))
        return Image::e8integer;
    if (texture::HasOpenGLExtension(QStringLiteral("GL_ARB_texture_float")))
        return Image::e32float;
    if (texture::HasOpenGLExtension(QStringLiteral("GL_ARB_half_float_pixel")))
        return Image::e16float;
    return Image::e8integer;
}

bool IsVisible(TextureSet *pEntry)
{
    return pEntry && pEntry->Visible();
}

/// Whether the UV areas overlap. Only U and V count: dirty areas are flat (their points lie
/// at w = 0) while tile areas span w from 0 to 1, so a three-dimensional test would never
/// find them touching.
bool TouchesInUV(const AxisAlignedBoundingBox &cA, const AxisAlignedBoundingBox &cB)
{
    return cB.high.x > cA.low.x && cA.high.x > cB.low.x && cB.high.y > cA.low.y && cA.high.y > cB.low.y;
}

// Moves a tile off the card and, when asked, also marks it as not live. A null tile is accepted,
// so callers can pass lookups that found nothing. A tile that is merely hidden or released keeps
// its live flag.
void ToMemory(Texture *pTile, bool bNotLive)
{
    if (!pTile)
        return;
    pTile->SetLocation(2);
    if (bNotLive)
        pTile->SetLive(false);
}

/// Fills the rectangle (x0, y0, x1, y1 in texels) of the tile with opaque white.
void FillWhite(QOpenGLFunctions_4_5_Compatibility &cGL, Texture &cTile, const float (&aRect)[4])
{
    // The origin is clamped to the tile and the size to what remains right of and above it, so the
    // clear never leaves the texture, which OpenGL would reject as an error. glClearTexSubImage
    // writes to the texture directly, so neither the scissor nor the bound framebuffer affects it.
    const GLint x = std::max(0, GLint(aRect[0]));
    const GLint y = std::max(0, GLint(aRect[1]));
    const GLsizei w = std::min(GLsizei(cTile.Width()) - x, GLsizei(std::ceil(aRect[2] - aRect[0])));
    const GLsizei h = std::min(GLsizei(cTile.Height()) - y, GLsizei(std::ceil(aRect[3] - aRect[1])));
    if (w <= 0 || h <= 0)
        return;
    static constexpr float s_aWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    cGL.glClearTexSubImage(cTile.OpenGLName(), 0, x, y, 0, w, h, 1, GL_RGBA, GL_FLOAT, s_aWhite);
}

} // namespace

unsigned long long MixerPassCount()
{
    return s_iPasses;
}

void BuildMixList(const Store<TextureSet *> &aEntries, unsigned iActive, Store<TextureSet *> &aMixList,
                  const std::function<TextureSet *(unsigned iFirst, unsigned iLast)> &fComposite)
{
    // Entries are appended without emptying the mix list first, and an index beyond the entries
    // leaves the list as it was. With six entries, all of blend mode 0, and index 3, the result is
    // the composite of 0 to 2, entry 3, and the composite of 4 to 5.
    const unsigned iCount = aEntries.ItemCount();
    if (iActive >= iCount)
        return;
    if (iActive == 1)
        aMixList.Add(aEntries[0]);
    else if (iActive >= 2)
        aMixList.Add(fComposite(0, iActive - 1));
    aMixList.Add(aEntries[iActive]);
    for (unsigned i = iActive + 1; i < iCount;)
    {
        unsigned iEnd = i;
        // The run grows only while both its first entry and the next one have blend mode 0. An
        // entry with another mode therefore ends the run before it and then stands alone, because
        // folding it into a composite would blend it without the layers below.
        while (iEnd + 1 < iCount && aEntries[i]->BlendMode() == 0 && aEntries[iEnd + 1]->BlendMode() == 0)
            ++iEnd;
        aMixList.Add(iEnd > i ? fComposite(i, iEnd) : aEntries[i]);
        i = iEnd + 1;
    }
}

void MixRectangle(const AxisAlignedBoundingBox &cArea, const AxisAlignedBoundingBox &cTile, unsigned iWidth,
                  unsigned iHeight, float aRect[4])
{
    const float fW = float(iWidth), fH = float(iHeight);
    // The overlap is taken relative to the tile's corner, so tiles away from the origin also give
    // texels counted from 0. On a tile from 0 to 1 that is 1000 texels wide, an area from 0.4 to
    // 0.5 maps to 400 and 500; the margin of 100 makes that 300 to 600.
    const float fX0 = (std::max(cArea.low.x, cTile.low.x) - cTile.low.x) * fW;
    const float fY0 = (std::max(cArea.low.y, cTile.low.y) - cTile.low.y) * fH;
    const float fX1 = (std::min(cArea.high.x, cTile.high.x) - cTile.low.x) * fW;
    const float fY1 = (std::min(cArea.high.y, cTile.high.y) - cTile.low.y) * fH;
    aRect[0] = std::clamp(fX0 - 0.1f * fW, 0.0f, fW);
    aRect[1] = std::clamp(fY0 - 0.1f * fH, 0.0f, fH);
    aRect[2] = std::clamp(fX1 + 0.1f * fW, 0.0f, fW);
    aRect[3] = std::clamp(fY1 + 0.1f * fH, 0.0f, fH);
}

void MixLayerRange(TexturePool *pTarget, unsigned iFirst, unsigned iLast, const Store<TextureSet *> &aEntries,
                   Material *pMaterial, TexturePool *pChannel, const AxisAlignedBoundingBox &cArea,
                   const MixSwitches &cSwitches)
{
    // All refusals come before glPushAttrib, so an early return leaves no unmatched entry on the
    // attribute stack.
    if (iFirst > iLast || iLast >= aEntries.ItemCount() || !pTarget || !aEntries[iFirst])
        return;
    QOpenGLFunctions_4_5_Compatibility *pGL = texture::GL();
    if (!pGL)
        return;
    // The channel makes the process's mixer when none exists yet; a layer only finds it.
    auto *pMixer = dynamic_cast<TextureSetMixer *>(pChannel ? pChannel->Mixer() : aEntries[iFirst]->Mixer());
    if (!pMixer)
        return;
    const bool bUseBuffer = cSwitches.bUsePaintBuffer && PaintBuffer::IsEnabled();
    const enum Image::Format eFormat = CompositeFormat(pChannel);
    // The passes below switch the scissor test and box; the matching glPopAttrib gives the
    // caller's values back after the last tile.
    pGL->glPushAttrib(GL_SCISSOR_BIT);

    TexturePool *pTilePool = aEntries[iFirst];
    const unsigned iTiles = pTilePool->TileCount();
    for (unsigned iTile = 0; iTile < iTiles; ++iTile)
    {
        const AxisAlignedBoundingBox cTileArea = pTilePool->TileArea(iTile);
        // Without a material each tile counts as live. A tile that is not live gets no pass, but
        // the entry loop still visits it to send its textures to main memory.
        const bool bLive = !pMaterial || pMaterial->IsTextureTileLive(cTileArea);
        Texture *pTargetTile = pTarget->Tile(cTileArea, bLive);
        if (!pTargetTile)
            continue;

        unsigned iWidth = 0, iHeight = 0;
        if (bLive)
            for (unsigned i = iFirst; i <= iLast; ++i)
                if (IsVisible(aEntries[i]))
                    if (Texture *pTile = aEntries[i]->Tile(cTileArea, false))
                    {
                        // The mix size is the largest visible tile at its reduced size: a 2048
                        // texel tile at proxy level 1 counts as 1024. It stays 0 for tiles that
                        // are not live or have no visible pixels.
                        iWidth = std::max(iWidth, pTile->Width() >> pTile->getProxyLevel());
                        iHeight = std::max(iHeight, pTile->Height() >> pTile->getProxyLevel());
                    }

        float aRect[4] = {0.0f, 0.0f, float(iWidth), float(iHeight)};
        if (!cSwitches.bFull)
        {
            // An untouched tile is left before any entry is handled, so its composite and the
            // residency of the entries' tiles stay as they are.
            if (!TouchesInUV(cArea, cTileArea))
                continue;
            MixRectangle(cArea, cTileArea, iWidth, iHeight, aRect);
        }

        // The start value lies past the range, so when nothing is visible no entry is taken for
        // the bottom one.
        unsigned iFirstVisible = iLast + 1;
        for (unsigned i = iFirst; i <= iLast; ++i)
            if (IsVisible(aEntries[i]))
            {
                iFirstVisible = i;
                break;
            }

        // Whether a pass wrote the composite's rectangle yet. A first visible entry without
        // pixels (an empty base layer) leaves it unwritten: the next entry then mixes over
        // opaque white, the colour an empty channel stands for, not over the stale composite.
        bool bWritten = false;
        for (unsigned i = iFirst; i <= iLast; ++i)
        {
            TextureSet *pEntry = aEntries[i];
            if (!pEntry)
                continue;
            const bool bVisible = pEntry->Visible() && bLive;
            Texture *pTile = pEntry->Tile(cTileArea, false);
            TextureSet *pMask = pEntry->CombinedMask();
            const bool bMaskVisible = pMask && pMask->Visible();
            Texture *pMaskTile = pMask ? pMask->Tile(cTileArea, bLive && bMaskVisible) : nullptr;
            Texture *pBufferTile = nullptr;
            if (bUseBuffer && i == cSwitches.iPaintBufferEntry)
            {
                // The buffer is looked up on the object being painted, either the active mask or
                // the entry itself. The lookup asks for no new tile, and an owner without a buffer
                // simply mixes without one.
                TexturePool *pOwner = cSwitches.bBufferOnMask ? pEntry->ActiveMask() : pEntry;
                if (TexturePool *pBuffer = pOwner ? pOwner->Buffer() : nullptr)
                    pBufferTile = pBuffer->Tile(cTileArea, false);
            }
            const bool bOverNothing = i == iFirstVisible;

            if (bVisible)
            {
                // Everything the pass reads or writes has to be on the card before the texture
                // names are checked below. A hidden mask is left out, since it will not be
                // sampled.
                for (Texture *pResident : {pTile, pTargetTile, pBufferTile, bMaskVisible ? pMaskTile : nullptr})
                    if (pResident)
                        pResident->SetLocation(1);
                if (pTargetTile->Width() != iWidth || pTargetTile->Height() != iHeight)
                    pTargetTile->Create(iWidth, iHeight, 4, eFormat, Color(0.0f, 0.0f, 0.0f, 1.0f));
                if (pTile && pTargetTile->OpenGLName() && pTile->OpenGLName())
                {
                    if (pBufferTile)
                        pMixer->SetPaintBuffer(int(pBufferTile->OpenGLName()), cSwitches.bBufferOnMask ? 1 : 0);
                    else
                        pMixer->SetPaintBuffer(0, -1);
                    if (!bOverNothing && !bWritten)
                        FillWhite(*pGL, *pTargetTile, aRect);
                    bWritten = true;
                    // Slot 0 is the result so far. For the bottom visible entry it is texture 0 at
                    // opacity 0, so old composite pixels do not show through; later entries read
                    // the target tile at full opacity.
                    pMixer->SetLayerData(0, bOverNothing ? 0 : int(pTargetTile->OpenGLName()),
                                         bOverNothing ? 0.0f : 1.0f, 0, 0.0f);
                    const bool bWithMask = pMaskTile && bMaskVisible && pMaskTile->OpenGLName();
                    pMixer->SetLayerData(1, int(pTile->OpenGLName()), pEntry->Transparency(),
                                         bWithMask ? int(pMaskTile->OpenGLName()) : 0,
                                         bWithMask ? pMask->Transparency() : 0.0f);
                    pMixer->SetBlendMode(pEntry->BlendMode());
                    pGL->glEnable(GL_SCISSOR_TEST);
                    pGL->glScissor(GLint(aRect[0]), GLint(aRect[1]), GLsizei(std::ceil(aRect[2] - aRect[0])),
                                   GLsizei(std::ceil(aRect[3] - aRect[1])));
                    pMixer->Mix(pTargetTile, iWidth, iHeight, Image::e8integer);
                    ++s_iPasses;
                    // The mixer outlives this loop, so the buffer is detached at once; otherwise
                    // the next user of the mixer would still have it set.
                    pMixer->SetPaintBuffer(0, -1);
                    pGL->glDisable(GL_SCISSOR_TEST);
                }
            }
            // Tiles of hidden entries leave the card even when no release was asked for, since
            // they contribute nothing to the composite.
            if (cSwitches.bRelease || !bLive || !bVisible)
            {
                ToMemory(pTile, !bLive);
                ToMemory(pBufferTile, false);
            }
            // The mask has its own test because a hidden mask can belong to a visible entry; its
            // tile is then moved away while the entry's tile stays.
            if (cSwitches.bRelease || !bLive || !bVisible || !bMaskVisible)
                ToMemory(pMaskTile, !bLive);
        }
        if (!bLive)
            ToMemory(pTargetTile, true);
    }
    pGL->glPopAttrib();
}

} // namespace kalvex
