// The loading policy: paint-layer memory against the card's, every tile made live while memory
// is plentiful, and otherwise the visible tiles at the level their detail needs, most visible
// first, within the memory budget.
#include "Patchstat.h"

#include "PatchstatPreferences.h"

#include "BrushOperation.h"
#include "CurrentGLFunctions.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Material.h"
#include "MirrorConfiguration.h"
#include "Scene.h"
#include "TexturePool.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <cmath>
#include <vector>

namespace kalvex {

namespace {

constexpr GLenum s_eFreeMemoryNVX = 0x9049; // GL_GPU_MEMORY_INFO_CURRENT_AVAILABLE_VIDMEM_NVX
constexpr GLenum s_eFreeMemoryATI = 0x87FC; // GL_TEXTURE_FREE_MEMORY_ATI

/// Calls the function once for every distinct material of the scene's geometries.
template <class F>
void ForEachSceneMaterial(F fVisit)
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return;
    const unsigned iGeometries = pScene->GeometryCount();
    // Marks geometries, not materials. With materials A, B, A the first step marks geometries 0
    // and 2, so the function is called for A and B only.
    std::vector<bool> aVisited(iGeometries, false);
    for (unsigned g = 0; g < iGeometries; ++g)
    {
        Material *pMaterial = aVisited[g] ? nullptr : ActiveMaterial(pScene->Geometry(g));
        if (!pMaterial)
            continue;
        for (unsigned k = g; k < iGeometries; ++k)
            if (ActiveMaterial(pScene->Geometry(k)) == pMaterial)
                aVisited[k] = true;
        fVisit(*pMaterial);
    }
}

} // namespace

bool FreeVideoMemoryKB(int64_t &outKB)
{
    if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
    {
        for (const GLenum eQuery : {s_eFreeMemoryNVX, s_eFreeMemoryATI})
        {
            // `glGetError` hands out one recorded error per call. An error left from earlier
            // drawing would look like a failure of this query, so all are taken out first.
            while (pGL->glGetError() != GL_NO_ERROR)
            {
            }
            // The ATI query writes four integers, the first being the total free memory in KB; the
            // NVX query writes one. An array of four fits both.
            GLint aValues[4] = {0, 0, 0, 0};
            pGL->glGetIntegerv(eQuery, aValues);
            if (pGL->glGetError() == GL_NO_ERROR)
            {
                outKB = aValues[0];
                return true;
            }
        }
    }
    const class Kernel *pKernel = Kernel();
    outKB = (pKernel->TotalVideoMemory() - pKernel->VideoMemoryUsage()) / 1024;
    return false;
}

// The value −1 means not measured yet, so a scene without paint memory is remembered as 0 and not
// measured again. `IsVideoMemoryLow` accepts the remembered figure, which stays the same until a
// forced call.
int64_t Patchstat::PaintLayerMemoryUsage(bool bForce)
{
    if (s_iPaintLayerMemory != -1 && !bForce)
        return s_iPaintLayerMemory;
    int64_t iBytes = 0;
    ForEachSceneMaterial([&](Material &cMaterial) {
        for (unsigned c = 0; c < cMaterial.TextureCount(); ++c)
            if (const TexturePool *pPool = cMaterial.Texture(c))
                iBytes += pPool->GPUMemoryUsageInBytes();
    });
    s_iPaintLayerMemory = iBytes;
    return iBytes;
}

bool Patchstat::IsVideoMemoryLow()
{
    const int64_t iTotalKB = Kernel()->TotalVideoMemory() / 1024;
    if (iTotalKB <= 0)
        return false;
    const int64_t iUsedKB = PaintLayerMemoryUsage(false) / 1024;
    // A tendency of 1 sets the limit at the whole video memory and 0.5 at one and a half times it;
    // at 2 the limit is 0, so a single KB of paint already counts as low.
    return double(iUsedKB) / double(iTotalKB) > 2.0 - double(PatchstatPreferences::LoadingTendency());
}

void Patchstat::LoadAllTiles()
{
    Scene *pScene = Kernel()->Scene();
    if (!pScene)
        return;
    for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
    {
        Material *pMaterial = ActiveMaterial(pScene->Geometry(g));
        if (!pMaterial)
            continue;
        for (unsigned t = 0; t < pMaterial->TextureTileCount(); ++t)
        {
            const AxisAlignedBoundingBox cArea = pMaterial->TextureTileArea(t);
            // A material shared by several geometries is walked once for each of them; this check
            // keeps live tiles from being set again.
            if (!pMaterial->IsTextureTileLive(cArea))
                pMaterial->SetTextureTileLive(cArea, true, 0);
        }
    }
}

unsigned Patchstat::LODLevel(float fDetail, unsigned iSize)
{
    // A tile of 2048 texels with a detail of 1/512 has 4 texels to a pixel, which gives level 2;
    // 16 texels would give 4, cut to 3.
    const double x = double(logf(float(iSize) * fDetail)) / std::log(2.0);
    const float fLevel = floorf(float(x));
    // Written as a negation so that NaN also ends here, together with negative levels and the
    // minus infinity of a zero product. None of these may reach the conversion to unsigned.
    if (!(fLevel >= 0.0f))
        return 0;
    return fLevel > 3.0f ? 3u : unsigned(fLevel);
}

void Patchstat::LoadTiles(Store<TileInfo> &aTiles, Store<HistogramEntry> &aHistogram)
{
    const int64_t iTotalKB = Kernel()->TotalVideoMemory() / 1024;
    const uint32_t iTiles = aTiles.ItemCount();
    // Entry 0 is the placeholder, whose material is null, so it must be left out before a tile is
    // used.
    auto Named = [&](const HistogramEntry &e) { return e.m_iTileID != 0 && e.m_iTileID < iTiles; };

    // What no pixel shows goes first, so that the loading below has its memory.
    for (uint32_t h = 0; h < aHistogram.ItemCount(); ++h)
    {
        const HistogramEntry &e = aHistogram[h];
        if (!Named(e) || e.m_iCount != 0)
            continue;
        const TileInfo &cTile = aTiles[e.m_iTileID];
        // A shared material can list one tile under two identifiers, one seen and one not. As this
        // pass ends before the loading begins, such a tile can be made live again below.
        if (cTile.m_pMaterial->IsTextureTileLive(cTile.m_cArea))
            cTile.m_pMaterial->SetTextureTileLive(cTile.m_cArea, false, 0);
    }

    // Asked once, after the unloading; from here on the figure is only counted down by each tile's
    // `m_iMemoryKB`.
    int64_t iFreeKB = 0;
    (void)FreeVideoMemoryKB(iFreeKB);
    const bool bProxies = PatchstatPreferences::LoadProxyTexture();
    const BrushOperation *pBrush = Kernel()->m_pActiveBrush.Value();
    const bool bTangentMirror = pBrush && pBrush->MirrorConfig().MirrorMode() == 7;
    const double fBudget = PatchstatPreferences::MemoryBudget();
    // The histogram is sorted by pixel count, so stopping early gives up the least visible tiles.
    // The budget is tested after a tile is handled: with 8,000,000 KB in total and a budget of
    // 0.8, the loop ends once less than 1,600,000 KB is left.
    for (uint32_t h = 0; h < aHistogram.ItemCount(); ++h)
    {
        const HistogramEntry &e = aHistogram[h];
        if (!Named(e) || e.m_iCount == 0)
            continue;
        const TileInfo &cTile = aTiles[e.m_iTileID];
        const unsigned iLevel = LODLevel(e.m_fDetail, cTile.m_iSize);
        const int iProxy = bProxies ? int(iLevel) - cTile.m_iLevel : 0;
        if (!cTile.m_pMaterial->IsTextureTileLive(cTile.m_cArea) || cTile.m_iLevel != int(iLevel))
        {
            cTile.m_pMaterial->SetTextureTileLive(cTile.m_cArea, true, iProxy);
            iFreeKB -= cTile.m_iMemoryKB;
        }
        if (bTangentMirror)
            if (const MirrorEntry *pEntry = MirrorTableEntry(unsigned(cTile.m_iGeometryID)))
                for (qsizetype j = 0; j < pEntry->m_aFaceAreas.size(); ++j)
                    if (SameTileArea(pEntry->m_aFaceAreas[j], cTile.m_cArea))
                    {
                        // The partner tile is made live at the same proxy value even if no pixel
                        // shows it. Face areas are unique within an entry, so the search can stop
                        // at the first match.
                        cTile.m_pMaterial->SetTextureTileLive(pEntry->m_aMirroredAreas[j], true, iProxy);
                        iFreeKB -= cTile.m_iMemoryKB;
                        break;
                    }
        // With an unknown total there is no budget to keep: every visible tile is loaded.
        if (iTotalKB > 0 && double(iTotalKB - iFreeKB) / double(iTotalKB) > fBudget)
            break;
    }
}

} // namespace kalvex
