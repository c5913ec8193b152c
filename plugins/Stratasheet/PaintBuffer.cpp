/*
 * Lets a brush stroke collect in separate, possibly smaller textures and merges it into the layer
 * when the stroke ends. Activate connects two gates to the kernel's stroke events; OnEvent turns
 * the first into StartStroke, which sets up mode and tile size, and the second into CommitStroke,
 * which mixes and clears. In between, Tile hands painters and readers the buffer texture for an
 * area, creating it on demand. Slot i of m_aTiles stands for tile i of the target layer, and the
 * tile index maps an area's corner to that slot, so the two must change together.
 */
#include "PaintBuffer.h"

#include "PaintBufferChoices.h"
#include "PaintPreferences.h"
#include "TextureChannel.h"
#include "TextureSet.h"
#include "TextureSetMixer.h"
#include "texture/GLAccess.h"

#include "Attribute.h"
#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Color.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Texture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

/// Whether paint can go through a buffer over the layer tile: live, on the card, with pixels.
bool CanBuffer(const Texture *pTile)
{
    return pTile && pTile->IsLive() && pTile->OpenGLName() != 0 && pTile->Width() != 0;
}

/// The value of "Paint buffer memory usage"; its default where it is not registered.
float MemoryShare()
{
    Preferences *pPreferences = Kernel() ? Kernel()->Preferences() : nullptr;
    // The cast also gives null when the attribute has another value type, so that case falls back
    // to 0.8 as well.
    const auto *pShare = pPreferences ? dynamic_cast<const AttributeInstance<float> *>(pPreferences->AttributeByID(
                                            QString::fromLatin1(PaintPreferences::s_pMemoryUsage)))
                                      : nullptr;
    return pShare ? pShare->Value() : 0.8f;
}

/// The mixer of the layer's stack; its channel makes it when no tile was mixed yet.
TextureSetMixer *LayerMixer(TexturePool *pLayer)
{
    TextureMixer *pMixer = pLayer ? pLayer->Mixer() : nullptr;
    // The layer is asked first, and only a TextureSet with an owner channel has a second source.
    // The result may still be null, so callers have to test it.
    if (!pMixer)
        if (auto *pSet = dynamic_cast<TextureSet *>(pLayer); pSet && pSet->OwnerChannel())
            pMixer = pSet->OwnerChannel()->Mixer();
    return dynamic_cast<TextureSetMixer *>(pMixer);
}

} // namespace

PaintBuffer::PaintBuffer() = default;

PaintBuffer::~PaintBuffer()
{
    // Deactivating first cuts the gates, so no stroke event can reach the object while its
    // textures are being deleted.
    Deactivate();
    delete m_pFallback;
    m_cTileIndex.dropAll();
    getTextureTileArray()->dropAll();
}

void PaintBuffer::Reload()
{
    // The buffer owns these textures. Vector and index are emptied together because
    // UpdateTileIndex continues from the vector's size; clearing only one would leave corners
    // pointing at wrong slots or areas without one.
    for (Texture *pTile : m_aTiles)
        delete pTile;
    m_aTiles.clear();
    m_cTileIndex.dropAll();
}

long long PaintBuffer::GPUMemoryUsageInBytes() const
{
    if (!IsEnabled())
        return 0;
    long long iBytes = 0;
    for (const Texture *pTile : m_aTiles)
        if (pTile)
            iBytes += pTile->GPUMemoryUsageInBytes();
    return iBytes;
}

void PaintBuffer::ClearDirtyArea()
{
    m_cDirtyArea = AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(-1.0f, -1.0f, -1.0f));
}

void PaintBuffer::Activate()
{
    if (!IsEnabled())
        return;
    // Connecting pushes a differing count into the gate, which would read as a stroke.
    m_cStrokeStart.SetValue(Kernel()->m_eStrokeBegin.Value(), Attribute::tfSilent);
    m_cStrokeEnd.SetValue(Kernel()->m_eStrokeEnd.Value(), Attribute::tfSilent);
    m_cStrokeStart.Connect(Kernel()->m_eStrokeBegin);
    m_cStrokeEnd.Connect(Kernel()->m_eStrokeEnd);
    // Set last, because OnEvent ignores gates while the flag is false; anything triggered by
    // connecting is dropped.
    m_bActive = true;
}

void PaintBuffer::Deactivate()
{
    // Cleared before the sources go, so that an event raised by disconnecting cannot start or
    // commit a stroke.
    m_bActive = false;
    m_cStrokeStart.ClearSource();
    m_cStrokeEnd.ClearSource();
    Reload();
}

void PaintBuffer::UpdateTileIndex()
{
    TexturePool *pTarget = TargetLayer();
    const unsigned iCount = pTarget ? pTarget->TileCount() : 0;
    // Only the missing slots are added, so existing buffer tiles stay where they are. With three
    // slots and a layer of five tiles, slots 3 and 4 are new and start out null; Tile creates
    // their textures when needed.
    for (unsigned i = unsigned(m_aTiles.size()); i < iCount; ++i)
    {
        const AxisAlignedBoundingBox cArea = pTarget->TileArea(i);
        m_cTileIndex.setTileStateIndex(cArea.low.x, cArea.low.y, int(i));
        m_aTiles.push_back(nullptr);
    }
}

int PaintBuffer::SlotOf(const AxisAlignedBoundingBox &cArea)
{
    int iSlot = m_cTileIndex.getTileStateIndex(cArea.low.x, cArea.low.y);
    // A miss can mean that the layer gained tiles since the last scan, so the index is brought up
    // to date once and asked again. The range test then keeps callers from indexing past the
    // slots.
    if (iSlot < 0)
    {
        UpdateTileIndex();
        iSlot = m_cTileIndex.getTileStateIndex(cArea.low.x, cArea.low.y);
    }
    return iSlot >= 0 && size_t(iSlot) < m_aTiles.size() ? iSlot : -1;
}

Texture *PaintBuffer::Tile(const AxisAlignedBoundingBox &cArea, bool bCreate)
{
    TexturePool *pTarget = TargetLayer();
    // The layer tile is fetched first because it decides whether buffering is possible and
    // supplies size and format. Passing bCreate on lets a painter bring a missing layer tile into
    // being, while a reader changes nothing in the layer.
    Texture *pLayerTile = pTarget ? pTarget->Tile(cArea, bCreate) : nullptr;
    const int iSlot = CanBuffer(pLayerTile) ? SlotOf(cArea) : -1;
    if (iSlot < 0)
    {
        if (!bCreate)
            return FallbackTexture();
        // The stroke goes on in the layer itself rather than into a picture nobody keeps.
        if (!m_bBypassLogged)
        {
            m_bBypassLogged = true;
            Kernel()->Log(QStringLiteral("Paint buffer of %1: a tile cannot be buffered, paint goes %2\n")
                              .arg(pTarget ? pTarget->Name() : QString(),
                                   pLayerTile ? QStringLiteral("straight into the layer") : QStringLiteral("nowhere")));
        }
        return pLayerTile ? pLayerTile : FallbackTexture();
    }
    // A reference to the slot, so a texture created here is stored and owned by the buffer.
    Texture *&pTile = m_aTiles[size_t(iSlot)];
    if (!pTile)
        pTile = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
    // The buffer is never finer than its layer tile: with a buffer size of 2048, a 4096 texel
    // layer tile gets 2048 and a 1024 texel one gets 1024. Create runs only when the width
    // differs, which keeps the paint of a running stroke across repeated calls.
    const unsigned iSide = std::min(pLayerTile->Width(), m_iBufferSize);
    if (pTile->Width() != iSide)
        pTile->Create(iSide, iSide, 4, pLayerTile->Format(), Color(0.0f, 0.0f, 0.0f, 0.0f));
    // A spare tile kept in main memory between strokes goes back to the card.
    pTile->SetLocation(1);
    return pTile;
}

void PaintBuffer::OnEvent(const EventGate &cGate)
{
    if (!m_bActive)
        return;
    // The gates are told apart by address. A stroke end without a target layer is ignored, as
    // CommitStroke uses the target without testing it.
    if (&cGate == &m_cStrokeStart)
        StartStroke();
    else if (&cGate == &m_cStrokeEnd && TargetLayer())
        CommitStroke();
}

void PaintBuffer::StartStroke()
{
    m_bBypassLogged = false;
    BrushOperation *pBrush = Kernel()->m_pActiveBrush.Value();
    BrushConfiguration *pConfiguration = pBrush ? pBrush->ActiveConfiguration() : nullptr;
    // Any other kind of brush leaves mode, parameters and tiles as the last paint stroke set them.
    if (!pConfiguration || pConfiguration->Category() != QLatin1String("Paint Tools"))
        return;
    const auto *pExposure = dynamic_cast<const AttributeFloatRange *>(pBrush->AttributeByID(QStringLiteral("exposure")));
    const auto *pContrast = dynamic_cast<const AttributeFloatRange *>(pBrush->AttributeByID(QStringLiteral("contrast")));
    const auto *pHueShift = dynamic_cast<const AttributeFloatRange *>(pBrush->AttributeByID(QStringLiteral("hueShift")));
    const auto *pDodgeMode =
        dynamic_cast<const AttributeEnumeration *>(pBrush->AttributeByID(QStringLiteral("dodgeMode")));
    const auto *pColor =
        dynamic_cast<const AttributeInstance<Color> *>(pBrush->AttributeByID(QStringLiteral("paintcolor")));
    // The five attributes are needed together. If one is missing or of another type, nothing is
    // changed, so mode and parameters never come from two different brushes.
    if (!pExposure || !pContrast || !pHueShift || !pDodgeMode || !pColor)
        return;
    m_iBlendMode = PaintBufferChoices::BlendMode(pConfiguration->ID(), pConfiguration->Name(), pDodgeMode->Value());
    PaintBufferChoices::EffectParameters(pExposure->Value(), pContrast->Value(), pHueShift->Value(), pColor->Value(),
                                         int(pBrush->CurrentModifier()), m_aEffectParameters);
    // The mode has to reach the mixer before painting begins, since both the preview during the
    // stroke and the commit go through it. Without a mixer the values are still kept in this
    // object.
    if (TextureSetMixer *pMixer = LayerMixer(TargetLayer()))
        pMixer->SetBufferMode(m_iBlendMode, m_aEffectParameters);
    PrepareForStroke();
}

// Gathers the figures for the size choice, then either drops all buffer tiles or hands the
// existing ones to the slots that need them now.
void PaintBuffer::PrepareForStroke()
{
    UpdateTileIndex();
    TexturePool *pTarget = TargetLayer();
    const unsigned iCount = unsigned(m_aTiles.size());
    unsigned iResident = 0;
    unsigned iBytesPerPixel = 0;
    for (unsigned i = 0; i < iCount; ++i)
        if (Texture *pTile = pTarget->Tile(i))
        {
            iResident += pTile->Location() == 1 ? 1 : 0;
            const int iFormat = int(pTile->Format());
            if (iBytesPerPixel == 0 && iFormat < 5 && iFormat != 8 && iFormat != 9)
                iBytesPerPixel = PaintBufferChoices::BytesPerPixel(iFormat);
        }
    // The buffer's own share of the card is summed separately from the kernel's usage figure. The
    // cast comes before the multiplication, so large tiles cannot overflow 32 bits; a 1024 by 1024
    // tile at 4 bytes per pixel adds 4194304.
    long long iOwn = 0;
    for (Texture *pTile : m_aTiles)
        if (pTile && pTile->Location() == 1)
            iOwn += (long long)pTile->Width() * pTile->Height() * PaintBufferChoices::BytesPerPixel(int(pTile->Format()));
    const long long iTotal = Kernel()->TotalVideoMemory();
    if (iTotal <= 0)
    {
        // Static, so the message appears once per process and not at every stroke or for every
        // buffer.
        static bool s_bLogged = false;
        if (!s_bLogged)
            Kernel()->Log(QStringLiteral("Paint buffer: the graphics memory is not known, buffer tiles stay at %1 pixels\n")
                              .arg(PaintBufferChoices::s_iMinimumSize));
        s_bLogged = true;
    }
    const unsigned iSize = PaintBufferChoices::BufferSize(iTotal, Kernel()->VideoMemoryUsage(), iOwn, iResident,
                                                          iBytesPerPixel ? iBytesPerPixel : 4, MemoryShare());
    // Tiles of the old size are useless now, so all go. The slots are rebuilt empty, and Tile
    // fills them at the new size once painting reaches them.
    if (iSize != m_iBufferSize)
    {
        Reload();
        UpdateTileIndex();
        m_iBufferSize = iSize;
        return;
    }
    // The same size: tiles of layer tiles that left the card serve those that came onto it.
    std::vector<Texture *> aSpare;
    const auto OnCard = [pTarget](unsigned i) {
        Texture *pLayerTile = pTarget->Tile(i);
        return pLayerTile && pLayerTile->IsLive() && pLayerTile->Location() == 1;
    };
    // First of three passes: buffers whose layer tile is not live on the card give up their slot.
    // If slot 0 loses its layer tile while layer tile 2 came onto the card without a buffer, the
    // next pass moves the texture from slot 0 to slot 2 and saves a new allocation.
    for (unsigned i = 0; i < iCount; ++i)
        if (m_aTiles[i] && !OnCard(i))
        {
            aSpare.push_back(m_aTiles[i]);
            m_aTiles[i] = nullptr;
        }
    for (unsigned i = 0; i < iCount && !aSpare.empty(); ++i)
        if (!m_aTiles[i] && OnCard(i))
        {
            m_aTiles[i] = aSpare.back();
            aSpare.pop_back();
        }
    // What is left over is parked in empty slots in main memory. Each spare vacated one slot and
    // each reuse filled one, so there are at least as many empty slots as spares and no texture is
    // lost.
    for (unsigned i = 0; i < iCount && !aSpare.empty(); ++i)
        if (!m_aTiles[i])
        {
            m_aTiles[i] = aSpare.back();
            aSpare.pop_back();
            m_aTiles[i]->SetLocation(2);
        }
}

void PaintBuffer::CommitStroke()
{
    UpdateTileIndex();
    TexturePool *pTarget = TargetLayer();
    TextureSetMixer *pMixer = LayerMixer(pTarget);
    QOpenGLFunctions_4_5_Compatibility *pGL = texture::GL();
    if (!pGL)
        return;
    for (unsigned i = 0; i < unsigned(m_aTiles.size()); ++i)
    {
        Texture *pBuffer = m_aTiles[i];
        // Slots without a texture, or parked in main memory, hold no paint of this stroke and need
        // no clearing.
        if (!pBuffer || !pBuffer->OpenGLName() || pBuffer->Location() == 2)
            continue;
        Texture *pLayerTile = pTarget->Tile(i);
        const ImgTile cDirty = pBuffer->DirtyTile();
        if (pMixer && !cDirty.isEmpty() && pLayerTile && pLayerTile->OpenGLName() && pLayerTile->IsLive())
        {
            // Paint must land in the full-size tile, so a reduced one is first reloaded at level
            // 0. The old level is remembered and restored after the mix.
            const unsigned char iProxy = pLayerTile->getProxyLevel();
            if (iProxy != 0)
            {
                pLayerTile->setProxyLevel(0);
                pLayerTile->SetLocation(1);
            }
            // Opened before the first change to the tile, so that the mix falls inside the
            // undoable operation; it is closed once the pixels are in.
            pLayerTile->BeginUndoableOperation();
            const double fScaleX = double(pLayerTile->Width()) / double(pBuffer->Width());
            const double fScaleY = double(pLayerTile->Height()) / double(pBuffer->Height());
            // The start is rounded down and the end up, so texels that are only partly covered are
            // included. With a 3072 layer tile over a 2048 buffer the scale is 1.5: a dirty range
            // at x 5, width 2, becomes 7 to 11.
            const int x0 = int(fScaleX * cDirty.x), y0 = int(fScaleY * cDirty.y);
            const int x1 = int(std::ceil(fScaleX * (cDirty.x + cDirty.width)));
            const int y1 = int(std::ceil(fScaleY * (cDirty.y + cDirty.height)));
            pLayerTile->AddToDirtyTile(x0, y0);
            pLayerTile->AddToDirtyTile(x1, y1);
            pMixer->SetPaintBuffer(int(pBuffer->OpenGLName()), 0);
            pMixer->SetLayerCount(2);
            // Slot 0 is empty at opacity 0 and slot 1 is the layer tile at full opacity with blend
            // mode 0, so the result is this layer with the buffer applied and nothing from other
            // layers.
            pMixer->SetLayerData(0, 0, 0.0f, 0, 1.0f);
            pMixer->SetLayerData(1, int(pLayerTile->OpenGLName()), 1.0f, 0, 1.0f);
            pMixer->SetBlendMode(0);
            pGL->glPushAttrib(GL_SCISSOR_BIT);
            pGL->glEnable(GL_SCISSOR_TEST);
            pGL->glScissor(x0, y0, x1 - x0, y1 - y0);
            pMixer->Mix(pLayerTile, pLayerTile->Width(), pLayerTile->Height(), pLayerTile->Format());
            pGL->glPopAttrib();
            // Detached before the buffer is cleared, so later mixes with the shared mixer do not
            // apply this stroke again.
            pMixer->SetPaintBuffer(0, -1);
            pBuffer->ResetDirtyTile();
            pLayerTile->EndUndoableOperation();
            if (iProxy != 0)
            {
                // The memory copy takes the mixed pixels before the reduced level is made
                // from it: otherwise the reload would bring back the tile as it was.
                pLayerTile->SetLocation(2);
                pLayerTile->setProxyLevel(iProxy);
                pLayerTile->SetLocation(1);
            }
        }
        // Paint that could not be committed is dropped too: it must not come back with the
        // next stroke.
        pBuffer->ResetDirtyTile();
        pBuffer->SetAsRenderTarget();
        pGL->glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        pGL->glClear(GL_COLOR_BUFFER_BIT);
        pBuffer->RestoreRenderTarget();
    }
    // Signalled once, after all tiles are merged and cleared, so the redraw does not show a stroke
    // both in the layer and in the buffer.
    pTarget->SetDirty(true);
    pTarget->SetContentChanged();
    Kernel()->Redraw();
}

Texture *PaintBuffer::FallbackTexture()
{
    // Created once and then shared by all callers; the buffer owns it until the destructor. Since
    // readers and painters can receive the same texture, its contents must not be relied on.
    if (!m_pFallback)
    {
        m_pFallback = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
        if (m_pFallback && Kernel()->IsTestModeOn())
            m_pFallback->Create(2, 2, 4, Image::e8integer, Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
    return m_pFallback;
}

bool PaintBuffer::IsEnabled()
{
    Preferences *pPreferences = Kernel() ? Kernel()->Preferences() : nullptr;
    if (!pPreferences)
        return false;
    const auto *pPreference =
        dynamic_cast<const AttributeInstance<bool> *>(pPreferences->AttributeByID(QStringLiteral("Enable paint buffer")));
    // A missing kernel, preference store or attribute, or one that is not a bool, counts as off.
    return pPreference && pPreference->Value();
}

} // namespace kalvex
