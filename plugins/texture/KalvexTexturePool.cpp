// The pool's tiles: lookup by UV box, creation on demand, residency, the pixel copy of
// another pool, the memory figure and the scene record.
#include "KalvexTexturePool.h"

#include "Error.h"
#include "Kernel.h"
#include "SceneSideFiles.h"
#include "Stream.h"
#include "Texture.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace kalvex {

namespace {

Texture *NewTexture()
{
    return dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
}

// The unit square of a tile at the whole-numbered UV position, with the z range 0..1 that
// every containment test takes part in.
AxisAlignedBoundingBox UnitSquare(float fU, float fV)
{
    return AxisAlignedBoundingBox(Vector(fU, fV, 0.0f), Vector(fU + 1.0f, fV + 1.0f, 1.0f));
}

// Whether the area holds the unit square at (u, v), bounds included: both corners of the
// square inside the area, as `AxisAlignedBoundingBox::IsContaining` tests them, written out
// here because every look-up makes this test.
inline bool HoldsSquare(const AxisAlignedBoundingBox &cArea, float fU, float fV)
{
    return cArea.low.x <= fU && cArea.low.y <= fV && cArea.low.z <= 0.0f && fU + 1.0f <= cArea.high.x &&
           fV + 1.0f <= cArea.high.y && 1.0f <= cArea.high.z && fU <= cArea.high.x && fV <= cArea.high.y &&
           0.0f <= cArea.high.z && cArea.low.x <= fU + 1.0f && cArea.low.y <= fV + 1.0f && cArea.low.z <= 1.0f;
}

} // namespace

KalvexTexturePool::KalvexTexturePool() = default;

KalvexTexturePool::~KalvexTexturePool()
{
    DropTiles();
}

QString KalvexTexturePool::tr(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("KalvexTexturePool", pText, pComment);
}

QString KalvexTexturePool::trUtf8(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("KalvexTexturePool", pText, pComment);
}

unsigned KalvexTexturePool::Location() const
{
    if (m_aTiles.isEmpty() || !m_aTiles.first().texture)
        return 0;
    return m_aTiles.first().texture->Location();
}

QString KalvexTexturePool::Name()
{
    return Node::Name();
}

void KalvexTexturePool::SetName(const QString &sName)
{
    Node::SetName(sName);
    SetTilesDirty();
}

void KalvexTexturePool::SetLocation(unsigned iLocation)
{
    for (TileStruct &cTile : m_aTiles)
        if (cTile.texture)
            cTile.texture->SetLocation(iLocation);
}

void KalvexTexturePool::SetTilesDirty()
{
    for (TileStruct &cTile : m_aTiles)
        if (cTile.texture)
            cTile.texture->SetDirty(true);
}

void KalvexTexturePool::DropTiles()
{
    for (TileStruct &cTile : m_aTiles)
        delete cTile.texture;
    m_aTiles.clear();
    getTextureTileArray()->dropAll();
}

void KalvexTexturePool::RecordInGrid(float fU, float fV, int iIndex)
{
    try
    {
        getTextureTileArray()->setTileStateIndex(fU, fV, iIndex);
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
}

Texture *KalvexTexturePool::Tile(const AxisAlignedBoundingBox &cBox, bool bResident)
{
    // A box with a coordinate that is no number has no unit square either.
    if (cBox.low.x > cBox.high.x || !std::isfinite(cBox.low.x) || !std::isfinite(cBox.low.y))
        return nullptr;
    const float fU = std::floor(cBox.low.x);
    const float fV = std::floor(cBox.low.y);
    const auto fTake = [bResident](Texture *pTexture) {
        if (bResident && pTexture && pTexture->Location() != 1)
            pTexture->SetLocation(1);
        return pTexture;
    };

    const int iKnown = getTextureTileArray()->getTileStateIndex(fU, fV);
    // Read through the constant list: a look-up must not pay for the list's copy-on-write test.
    const QVector<TileStruct> &aTiles = m_aTiles;
    if (iKnown >= 0 && iKnown < aTiles.size() && HoldsSquare(aTiles[iKnown].area, fU, fV))
        return fTake(aTiles[iKnown].texture);

    // The U count follows the boxes asked for; boxes left of u = 1 leave it as it is.
    if (std::isfinite(cBox.high.x))
    {
        const long long iCeiling = (long long)std::clamp<double>(std::ceil(double(cBox.high.x)), 0.0, double(UINT_MAX));
        if (iCeiling >= 1 && (unsigned long long)iCeiling > m_iUCount)
            m_iUCount = unsigned(iCeiling);
    }
    for (int i = 0; i < m_aTiles.size(); ++i)
        if (HoldsSquare(aTiles[i].area, fU, fV))
        {
            RecordInGrid(fU, fV, i);
            return fTake(aTiles[i].texture);
        }

    TileStruct cNew;
    cNew.texture = NewTexture();
    cNew.area = UnitSquare(fU, fV);
    m_aTiles.append(cNew);
    const int iIndex = int(m_aTiles.size()) - 1;
    RecordInGrid(fU, fV, iIndex);
    Texture *pTexture = cNew.texture;
    const bool bLive = pTexture->IsLive();
    // A tile asked for without residency is loaded into memory only.
    if (!bResident)
        pTexture->SetLive(false);
    try
    {
        LoadTileTexture(m_aTiles[iIndex]);
    }
    catch (Error *pError)
    {
        pError->Report(QString());
    }
    if (!bResident)
        pTexture->SetLive(bLive);
    m_bDirty = true;
    return pTexture;
}

Texture *KalvexTexturePool::Tile(unsigned iIndex)
{
    if (iIndex >= TileCount())
    {
        Kernel()->Log(QStringLiteral("KalvexTexturePool::Tile -- index %1 is not below the tile count %2\n")
                          .arg(iIndex)
                          .arg(TileCount()));
        return nullptr;
    }
    TileStruct &cTile = m_aTiles[iIndex];
    if (cTile.texture)
        return cTile.texture;
    // A tile read from a scene record whose pixels are not loaded yet: loaded and made
    // resident, as a look-up of its area would.
    try
    {
        LoadTileTexture(cTile);
    }
    catch (Error *pError)
    {
        pError->Report(QString());
    }
    if (cTile.texture && cTile.texture->Location() != 1)
        cTile.texture->SetLocation(1);
    return cTile.texture;
}

AxisAlignedBoundingBox KalvexTexturePool::TileArea(unsigned iIndex)
{
    if (iIndex >= TileCount())
    {
        Kernel()->Log(QStringLiteral("KalvexTexturePool::TileArea -- index %1 is not below the tile count %2\n")
                          .arg(iIndex)
                          .arg(TileCount()));
        return AxisAlignedBoundingBox();
    }
    return m_aTiles[iIndex].area;
}

long long KalvexTexturePool::GPUMemoryUsageInBytes() const
{
    // Tiles not loaded yet are loaded to be measured, as the figure speaks of the whole layer.
    auto &cSelf = const_cast<KalvexTexturePool &>(*this);
    long long iLargest = 0;
    for (unsigned i = 0; i < TileCount(); ++i)
        if (Texture *pTexture = cSelf.Tile(i))
            iLargest = std::max(iLargest, pTexture->GPUMemoryUsageInBytes());
    return iLargest * (long long)TileCount();
}

TexturePool &KalvexTexturePool::operator=(TexturePool &cSource)
{
    if (&cSource == this)
        return *this;
    DropTiles();
    const unsigned iCount = cSource.TileCount();
    for (unsigned i = 0; i < iCount; ++i)
    {
        Texture *pSource = cSource.Tile(i);
        // A tile that never received pixels has none to copy: the copy makes it from the
        // file name like the source would.
        if (!pSource || pSource->Location() == 0)
            continue;
        std::unique_ptr<Image> pPixels(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        pSource->CopyTo(pPixels.get(), true, nullptr, PixelDescriptor::eRGBA);
        std::unique_ptr<Texture> pCopy(NewTexture());
        pCopy->CopyFrom(pPixels.get());
        TileStruct cTile;
        cTile.texture = pCopy.release();
        cTile.area = cSource.TileArea(i);
        m_aTiles.append(cTile);
    }
    m_sFileName = cSource.FileName();
    Node::SetName(m_sFileName);
    return *this;
}

void KalvexTexturePool::Serialize(Stream &cStream)
{
    if (cStream.IsOlderThan(332))
        return;
    Node::Serialize(cStream);
    cStream == m_sFileName;
    if (cStream.IsNewerThan(351))
    {
        cStream == m_iVCount;
        cStream == m_iUCount;
    }
    if (!cStream.IsNewerThan(362))
        return;
    // Per tile: the area (24 bytes) and the texture's record, at least its live byte.
    constexpr uint64_t s_iLeastTileBytes = 25;
    if (cStream.IsStoring())
    {
        uint32_t iCount = TileCount();
        cStream << iCount;
        for (TileStruct &cTile : m_aTiles)
        {
            cStream.Write(&cTile.area, sizeof(cTile.area));
            std::unique_ptr<Texture> pStandIn(cTile.texture ? nullptr : NewTexture());
            (cTile.texture ? cTile.texture : pStandIn.get())->Serialize(cStream);
        }
        return;
    }
    DropTiles();
    // A name read from a file names a file of the scene's files folder, and only there; a
    // name that cannot (absolute, or climbing out) is not read at all.
    const bool bDescription = m_sFileName.contains(QLatin1Char('<'));
    m_bStoredName = !bDescription;
    m_bStoredNameRefused = !bDescription && !IsStoredSideFileName(m_sFileName);
    m_sStoredFolder = Kernel()->ProjectFilesDirectory();
    m_sMissingImageFile.clear();
    uint32_t iCount = 0;
    cStream >> iCount;
    cStream.RequireBytes(uint64_t(iCount) * s_iLeastTileBytes);
    m_aTiles.resize(qsizetype(iCount));
    for (TileStruct &cTile : m_aTiles)
    {
        if (cStream.Read(&cTile.area, sizeof(cTile.area)) != sizeof(cTile.area))
            cStream.ReportCorruption();
        cTile.texture = NewTexture();
        cTile.texture->Serialize(cStream);
        try
        {
            LoadTileTexture(cTile);
        }
        catch (Error *pError)
        {
            pError->Report(QString());
        }
    }
    // The layer is kept without its image, and the reader says so.
    if (!m_sMissingImageFile.isEmpty())
        NoteMissingLayerImage(cStream, Node::Name(), m_sMissingImageFile, m_bStoredNameRefused);
    m_bDirty = true;
    getTextureTileArray()->dropAll();
}

} // namespace kalvex
