/*
 * Finds the colour under the dropper by trying sources from front to back: PickColour first maps
 * the pointer onto the image plane, then asks the camera for a mesh hit and compares the two
 * depths. A mesh hit goes to PickMesh, which turns it into a texture coordinate and reads the
 * matching paint texture through the copies in PickTextureCopies. The screenshot is the last
 * resort. The caller keeps one PickTextureCopies for a whole grab, since a texture already copied
 * is not read anew.
 */
#include "gui/brushes/colour/ColourPick.h"

#include "Camera.h"
#include "Color.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Mesh.h"
#include "PixelDescriptor.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "gui/brushes/colour/ColourPickTexCoord.h"
#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <algorithm>
#include <array>

namespace kalvex::colour {
namespace {

/// What a paint texture's copy without channels reads as.
const QorvtColor s_cNoChannelColour(0.91764706f, 0.6784314f, 0.53333336f, 1.f);

// Drops the alpha of the source, so a half transparent texel gives its plain colour.
QorvtColor Opaque(const kalvex::Color &c)
{
    return QorvtColor(c.r, c.g, c.b, 1.f);
}

/// Whether the picture has anything to read: channels, and pixels (a copy that failed leaves
/// a new image with its default channels but no pixels).
bool HasChannels(kalvex::Image &cImage)
{
    return cImage.ChannelCount() != 0 && cImage.Width() != 0 && cImage.Height() != 0;
}

/// The texture coordinate at the hit, or false when the mesh cannot give one: no coordinates,
/// a face beyond the mesh, or a corner index out of range.
bool HitTexCoord(const kalvex::Mesh &cMesh, unsigned f, const Vector &p, TC &outTC)
{
    if (!cMesh.HasTC() || f >= cMesh.FaceCount())
        return false;
    const bool bQuad = cMesh.Type() == Topology::typeQuad;
    const unsigned iCorners = bQuad ? 4 : 3;
    std::array<Vector, 4> aCorners;
    std::array<TC, 4> aTC;
    for (unsigned k = 0; k < iCorners; ++k)
    {
        const unsigned v = bQuad ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k);
        const unsigned t = bQuad ? cMesh.QuadTCI(f, k) : cMesh.TriangleTCI(f, k);
        // Both indices are checked before either is used to read a position or a coordinate.
        if (v >= cMesh.VertexCount() || t >= cMesh.TCCount())
            return false;
        aCorners[k] = cMesh.VertexPosition(v);
        aTC[k] = cMesh.VertexTC(t);
    }
    outTC = bQuad ? QuadTexCoord(aCorners, aTC, p)
                  : TriangleTexCoord({aCorners[0], aCorners[1], aCorners[2]}, {aTC[0], aTC[1], aTC[2]}, p);
    return true;
}

/// The mesh's paint colour at the hit; ioColour keeps its value when nothing can be read.
void PickMesh(const SurfacePoint &cHit, const QString &sChannel, PickTextureCopies &cCopies, QorvtColor &ioColour)
{
    kalvex::Mesh &cMesh = *cHit.Mesh();
    // Only a subdivision level can be given coordinates here, and the picked mesh itself is
    // changed; any other mesh without them fails in HitTexCoord and the colour stays.
    if (!cMesh.HasTC())
        if (auto *pLevel = dynamic_cast<SubdivisionLevel *>(&cMesh))
            pLevel->RecreateUVs(false);
    TC cTC;
    if (!HitTexCoord(cMesh, cHit.FaceIndex(), cHit.LocalPosition(), cTC))
        return;
    kalvex::Geometry *pGeometry = cMesh.Geometry();
    kalvex::Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
    if (!pMaterial)
        return;
    const AxisAlignedBoundingBox cFirstCell(Vector(0.f, 0.f, 0.f), Vector(1.f, 1.f, 0.f));
    // The search does not stop at a match: with two pools of the channel's name, the last one that
    // yields an image decides.
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
    {
        TexturePool *pPool = pMaterial->Texture(i);
        if (!pPool || pPool->Name() != sChannel)
            continue;
        kalvex::Texture *pTile = pPool->Tile(cFirstCell, true);
        kalvex::Image *pImage = pTile ? cCopies.Copy(*pTile) : nullptr;
        if (!pImage)
            continue;
        // The image is read with v turned over: a coordinate of v 0.25 reads at 0.75.
        ioColour = HasChannels(*pImage) ? Opaque(pImage->ColorAt(cTC.u, 1.f - cTC.v)) : s_cNoChannelColour;
    }
}

} // namespace

PickTextureCopies::PickTextureCopies(ImageFactory fFactory) : m_fFactory(std::move(fFactory))
{
    if (!m_fFactory)
        m_fFactory = [] {
            return dynamic_cast<kalvex::Image *>(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
        };
}

// Defined here, where Image is a complete type, because the header only declares it and the
// unique_ptr members need its destructor.
PickTextureCopies::~PickTextureCopies() = default;

kalvex::Image *PickTextureCopies::Copy(kalvex::Texture &cTexture)
{
    // Textures are told apart by address, so they have to outlive this object; paint added after
    // the first copy does not show.
    for (const auto &[pTexture, pImage] : m_aCopies)
        if (pTexture == &cTexture)
            return pImage.get();
    // The factory hands over ownership of the image. A null result is not remembered, so the next
    // call tries again.
    std::unique_ptr<kalvex::Image> pImage(m_fFactory());
    if (!pImage)
        return nullptr;
    // The image is kept even when the copy leaves it without pixels; HasChannels then sorts it
    // out, and the copy is not repeated on each move.
    cTexture.CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
    return m_aCopies.emplace_back(&cTexture, std::move(pImage)).second.get();
}

QString PickChannel(const kalvex::Layer *pActivePaintLayer)
{
    if (pActivePaintLayer)
        if (const LayerContainer *pContainer = pActivePaintLayer->Container())
            return pContainer->Name();
    return QStringLiteral("Diffuse");
}

void PickColour(const PickScene &cScene, PickTextureCopies &cCopies, QorvtColor &ioColour)
{
    // An empty view would mean dividing by zero below, so both the plane and the mesh depend on
    // this flag.
    const bool bView = !cScene.m_cViewSize.isEmpty();
    // The point under the dropper's tip, limited from above by the view's size only.
    const int x = std::min(cScene.m_cInView.x() + s_iDropperTipX, cScene.m_cViewSize.width());
    const int y = std::min(cScene.m_cInView.y() + s_iDropperTipY, cScene.m_cViewSize.height());

    bool bOverPlane = false;
    float u = 0.f, v = 0.f;
    const PickPlane *pPlane = bView && cScene.m_pPlane && cScene.m_pPlane->m_pImage ? cScene.m_pPlane : nullptr;
    if (pPlane && HasChannels(*pPlane->m_pImage))
    {
        // Pixels become device coordinates of -1..1 with y pointing up: in a 640 x 480 view, x 160
        // gives -0.5 and y 120 gives 0.5.
        const float nx = (float(x) / float(cScene.m_cViewSize.width()) - 0.5f) * 2.f;
        const float ny = (float(y) / float(cScene.m_cViewSize.height()) - 0.5f) * -2.f;
        // A copy is inverted, as the plane is const. With an identity matrix the point (-0.5, 0.5)
        // becomes u 0.25 and v 0.75; there is no division by w, so the matrix has to be free of
        // perspective.
        Matrix cInverse = pPlane->m_cImageToScreen;
        const float *m = cInverse.Invert();
        u = (m[0] * nx + m[4] * ny + m[12] + 1.f) * 0.5f;
        v = (m[1] * nx + m[5] * ny + m[13] + 1.f) * 0.5f;
        bOverPlane = u >= 0.f && u <= 1.f && v >= 0.f && v <= 1.f;
    }

    SurfacePoint cHit;
    if (bView && cScene.m_pCamera && cScene.m_pCamera->Pick(float(x), float(y), cHit) && cHit.Mesh())
    {
        bool bPlaneInFront = false;
        if (bOverPlane)
        {
            // The plane's distance is put on the 0..1 depth scale to compare with the projected
            // hit: near 1, far 101 and a depth of 1 give d = 2 and 1.01 * 1 / 2 = 0.505. A hit
            // with a larger z lies behind the picture; a tie goes to the mesh.
            const float fNear = cScene.m_pCamera->Near(), fFar = cScene.m_pCamera->Far();
            const float d = fNear + pPlane->m_fDepth;
            const float fPlaneDepth = (fFar / (fFar - fNear)) * (d - fNear) / d;
            bPlaneInFront = cScene.m_pCamera->Project(cHit.WorldPosition()).z > fPlaneDepth;
        }
        if (!bPlaneInFront)
        {
            // A mesh hit ends the pick even when nothing could be read from it, so the previous
            // colour stays instead of the plane or screenshot showing through.
            PickMesh(cHit, cScene.m_sChannel, cCopies, ioColour);
            ioColour.a = 1.f;
            return;
        }
    }
    if (bOverPlane)
    {
        ioColour = Opaque(pPlane->m_pImage->ColorAt(u, 1.f - v));
        return;
    }
    // Black is set first and remains when there is no screenshot or the tip lies outside it.
    ioColour = QorvtColor(0.f, 0.f, 0.f, 1.f);
    if (cScene.m_pScreenshot)
    {
        // Desktop to screenshot position: a pointer at (500, 300) with the origin at (-1920, 0)
        // reads pixel (2414, 306).
        const QPoint cAt = cScene.m_cGlobal + QPoint(s_iDropperTipX, s_iDropperTipY) - cScene.m_cScreenshotOrigin;
        if (cScene.m_pScreenshot->valid(cAt))
        {
            float r, g, b;
            QColor(cScene.m_pScreenshot->pixel(cAt)).getRgbF(&r, &g, &b);
            ioColour = QorvtColor(r, g, b, 1.f);
        }
    }
}

} // namespace kalvex::colour
