#include "PaintBuffer.h"

#include "Attribute.h"
#include "Color.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Texture.h"

namespace kalvex {

PaintBuffer::PaintBuffer() = default;

PaintBuffer::~PaintBuffer()
{
    Deactivate();
    delete m_pFallback;
    m_cTileIndex.dropAll();
    getTextureTileArray()->dropAll();
}

void PaintBuffer::Reload()
{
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
    m_cStrokeStart.Connect(Kernel()->m_eStrokeBegin);
    m_cStrokeEnd.Connect(Kernel()->m_eStrokeEnd);
    m_bActive = true;
}

void PaintBuffer::Deactivate()
{
    m_bActive = false;
    m_cStrokeStart.ClearSource();
    m_cStrokeEnd.ClearSource();
    Reload();
}

Texture *PaintBuffer::FallbackTexture()
{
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
    return pPreference && pPreference->Value();
}

} // namespace kalvex
