// Freezing from the active paint channel: dark paint freezes, white paint leaves free. Every
// geometry that shares the panel's material is frozen from the same channel.
#include "gui/layers/CombinedLayerDialog.h"

#include "AxisAlignedBoundingBox.h"
#include "Image.h"
#include "Kernel.h"
#include "MeshFreezer.h"
#include "Scene.h"
#include "ScriptWriter.h"
#include "Texture.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <algorithm>
#include <memory>

namespace GUI {
namespace {

/// The tile read last, copied upright into an image, with its brightness range for
/// floating-point tiles.
struct ScratchTile
{
    // Tells which tile's pixels m_pImage holds. It is only compared with the next tile and never
    // read through. Null at the start, so the first tile found is always copied.
    const kalvex::Texture *m_pTile = nullptr;
    std::unique_ptr<kalvex::Image> m_pImage;
    // The start values are the wrong way round on purpose: a first pixel of 0.4 pulls the darkest
    // down to 0.4 and the brightest up to 0.4. Sample uses the pair for floating-point tiles only.
    float m_fDarkest = 1.0f;
    float m_fBrightest = 0.0f;
};

// The three weights add up to 1, so white stays 1 and pure red gives 0.3. With a single channel, r
// already is the brightness and g and b are ignored.
float Brightness(const kalvex::Image &cImage, float r, float g, float b)
{
    return cImage.ChannelCount() == 1 ? r : 0.3f * r + 0.59f * g + 0.11f * b;
}

float PixelBrightness(const kalvex::Image &cImage, unsigned x, unsigned y)
{
    // Returns before channels 1 and 2 are asked for, which a single-channel image does not have.
    if (cImage.ChannelCount() == 1)
        return cImage.ValueAt(x, y, 0u);
    return Brightness(cImage, cImage.ValueAt(x, y, 0u), cImage.ValueAt(x, y, 1u), cImage.ValueAt(x, y, 2u));
}

// Replaces the scratch contents with this tile. One image serves all tiles, so the pixels of the
// tile before are gone afterwards.
void ReadTile(ScratchTile &cScratch, kalvex::Texture &cTile)
{
    cScratch.m_pTile = &cTile;
    cTile.CopyTo(cScratch.m_pImage.get(), false, nullptr, kalvex::PixelDescriptor::eRGBA);
    kalvex::Image &cImage = *cScratch.m_pImage;
    // Sample reads at 1 - v and counts on this flip; changing one without the other would read the
    // paint upside down.
    cImage.VerticalFlip();
    // Other formats are used without stretching, so a range left over from an earlier
    // floating-point tile does no harm here.
    if (cImage.Format() != kalvex::Image::e32float)
        return;
    // The scratch is reused, so the range starts afresh; otherwise the extremes of the previous
    // floating-point tile would widen this one's.
    cScratch.m_fDarkest = 1.0f;
    cScratch.m_fBrightest = 0.0f;
    for (unsigned y = 0; y < cImage.Height(); ++y)
        for (unsigned x = 0; x < cImage.Width(); ++x)
        {
            const float f = PixelBrightness(cImage, x, y);
            cScratch.m_fDarkest = std::min(cScratch.m_fDarkest, f);
            cScratch.m_fBrightest = std::max(cScratch.m_fBrightest, f);
        }
}

/// The brightness of the tile at the texture coordinate, 0 black and 1 white.
float Sample(ScratchTile &cScratch, kalvex::TC cCoordinate)
{
    kalvex::Image &cImage = *cScratch.m_pImage;
    // The coordinate is taken by value, so the caller's copy does not change.
    cCoordinate.Normalize();
    const float fU = cCoordinate.u;
    const float fV = 1.0f - cCoordinate.v;
    const float r = cImage.ValueAt(fU, fV, 0u);
    // A missing channel falls back to red. For a single-channel tile all three are then equal and
    // the weighted sum gives r back.
    const float g = cImage.ChannelCount() > 1 ? cImage.ValueAt(fU, fV, 1u) : r;
    const float b = cImage.ChannelCount() > 2 ? cImage.ValueAt(fU, fV, 2u) : r;
    if (cImage.Format() != kalvex::Image::e32float)
        return 0.3f * r + 0.59f * g + 0.11f * b;
    // Stretches the tile's own range to 0 to 1: with darkest 0.2 and brightest 0.7, a pixel of
    // 0.45 gives 0.25 / 0.5 = 0.5. A tile of one even brightness has range 0, and the divisor 1
    // avoids dividing by zero.
    const float fRange = cScratch.m_fBrightest - cScratch.m_fDarkest;
    return (Brightness(cImage, r, g, b) - cScratch.m_fDarkest) / (fRange != 0.0f ? fRange : 1.0f);
}

} // namespace

void CombinedLayerDialog::OnFreezeFromPaint()
{
    kalvex::ScriptWriter::FreezeFromPaintLayer();
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    XSubdivisionLevel *pActiveLevel = pGeometry ? pGeometry->GetActiveLevel() : nullptr;
    if (!pActiveLevel)
        return;
    // Compared by pointer below, so a geometry with a separate but identical material is not
    // included.
    const kalvex::Material *pMaterial = pActiveLevel->Material();
    ScratchTile cScratch;
    cScratch.m_pImage.reset(
        dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
    const kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    // With a scene, its active texture is the channel. Without one, the active paint layer is
    // used, provided it is a texture pool.
    kalvex::TexturePool *pChannel =
        pScene ? pScene->ActiveTexture()
               : dynamic_cast<kalvex::TexturePool *>(kalvex::detail::InterfaceServices::Current().ActivePaintLayer());
    if (!pChannel || !cScratch.m_pImage)
        return;
    const kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    // The first null geometry ends the loop. The scratch tile lives outside it, so a mesh can go
    // on using the tile the previous mesh read last.
    for (int i = 0; kalvex::Geometry *pOther = cScene.GeometryAt(i); ++i)
    {
        auto *pXOther = dynamic_cast<kalvex::XGeometry *>(pOther);
        // Geometries of another type, with another material or without an active level become null
        // here and are passed over.
        XSubdivisionLevel *pLevel = pXOther && pOther->Material() == pMaterial ? pXOther->GetActiveLevel() : nullptr;
        if (!pLevel)
            continue;
        // Weights come from texture coordinates: a level without them has nothing to read.
        if (!pLevel->HasTC())
        {
            kalvex::detail::ApplicationServices::Current().SetStatus(
                tr("%1 has no texture coordinates: it was not frozen from the paint layer.").arg(pOther->Name()), 1);
            return;
        }
        const unsigned iVertices = pLevel->VertexCount();
        kalvex::Store<float> aWeights("unknown");
        aWeights.SetItemCount(iVertices, false);
        std::vector<uint32_t> aCounts(iVertices, 0);
        // The weights are built up by adding, so they must start at zero.
        std::fill_n(aWeights.Items(), iVertices, 0.0f);
        const unsigned iSides = pLevel->SideCount();
        for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
            for (unsigned k = 0; k < iSides; ++k)
            {
                // A vertex is visited once for each face corner that uses it, and its corners may
                // have different texture coordinates, for instance along a seam. That is why
                // samples are summed and counted.
                const unsigned v = iSides == 4 ? pLevel->QuadIndex(f, k) : pLevel->TriangleIndex(f, k);
                const kalvex::TC cCoordinate = iSides == 4 ? pLevel->QuadVertexTC(f, k) : pLevel->TriangleVertexTC(f, k);
                kalvex::AxisAlignedBoundingBox cBox;
                // The box holds just the one point, so the lookup asks for the tile under this
                // corner.
                cBox.Extend(kalvex::Vector(cCoordinate.u, cCoordinate.v, 0.0f));
                kalvex::Texture *pTile = pChannel->Tile(cBox, true);
                // A corner outside every tile has no paint to read.
                if (!pTile || v >= iVertices)
                    continue;
                // Reading copies a whole tile, so it happens only when the corner lies on a
                // different tile from the last one read.
                if (pTile != cScratch.m_pTile)
                    ReadTile(cScratch, *pTile);
                // Dark paint must give a high weight, hence the inversion. Two corners of
                // brightness 0.2 and 0.6 add 0.8 and 0.4, and the average below is 0.6.
                aWeights[v] += 1.0f - Sample(cScratch, cCoordinate);
                ++aCounts[v];
            }
        // A vertex that no corner sampled stays free.
        for (unsigned v = 0; v < iVertices; ++v)
            aWeights[v] = aCounts[v] ? aWeights[v] / float(aCounts[v]) : 0.0f;
        std::unique_ptr<kalvex::MeshFreezer> pFreezer(kalvex::MeshFreezer::CreateInstance());
        if (pFreezer)
            pFreezer->Freeze(pLevel, aWeights, false);
    }
}

} // namespace GUI
