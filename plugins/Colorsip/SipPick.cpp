/*
 * Turns one point of the view into a colour in a chain of fallbacks. PickSipColour scales the
 * fractions to pixels, finds where the point falls on the image plane and asks the camera for a
 * surface hit. If the mesh is to be read, ReadMesh finds the texture tile under the hit and
 * samples it through the caller's SipTileCopy; when it declines, the snapshot supplies the pixel.
 * The tile copy outlives the call, so repeated picks on one unchanged tile copy it once. The
 * colour argument is input as well as output, since some paths leave it as it came.
 */
#include "SipPick.h"

#include "Attribute.h"
#include "AxisAlignedBoundingBox.h"
#include "Camera.h"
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

#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cmath>

namespace kalvex::colorsip {
namespace {

/// The view's pixel at (px, py), alpha 1; black where the snapshot has none.
Color SnapshotPixel(const QImage *pSnapshot, float px, float py)
{
    // The casts drop the fraction, so 10.9 reads column 10. The fraction 1.0 on a view 800 wide
    // gives column 800, one past the last, which valid() rejects.
    const QPoint cAt{int(px), int(py)};
    if (!pSnapshot || !pSnapshot->valid(cAt))
        return Color(0.f, 0.f, 0.f, 1.f);
    float r, g, b;
    QColor(pSnapshot->pixel(cAt)).getRgbF(&r, &g, &b);
    return Color(r, g, b, 1.f);
}

bool HasPicture(kalvex::Image *pImage)
{
    return pImage && pImage->ChannelCount() != 0;
}

QString ChannelName(const Layer *pActivePaintLayer)
{
    // A paint layer outside any container falls through to the default name too.
    if (pActivePaintLayer)
        if (const LayerContainer *pContainer = pActivePaintLayer->Container())
            return pContainer->Name();
    return QStringLiteral("Diffuse");
}

/// Reads the mesh's paint at the hit; false when the view's pixel must be read instead.
bool ReadMesh(const SipScene &cScene, const SurfacePoint &cHit, float up, float vp, SipTileCopy &cCopy,
              Color &ioColour)
{
    Mesh &cMesh = *cHit.Mesh();
    // This has to precede the coordinate lookup below, which needs the coordinates it creates.
    // Other kinds of mesh stay without them and use the fallback.
    if (!cMesh.HasTC())
        if (auto *pLevel = dynamic_cast<SubdivisionLevel *>(&cMesh))
        {
            Kernel()->Log(QStringLiteral("Eyedropper: creating texture coordinates for the picked mesh\n"));
            pLevel->RecreateUVs(false);
        }
    // Without texture coordinates, the position on the image plane's square serves as the texture
    // position.
    float u = up, v = vp;
    if (cMesh.TCCount() > 0)
    {
        const TC cTC = cHit.TextureCoordinate();
        u = cTC.u;
        v = cTC.v;
    }
    // The box spans the whole unit tile around the point: (1.3, 0.2) gives (1, 0) to (2, 1).
    AxisAlignedBoundingBox cTileBox;
    cTileBox.Extend(Vector(std::floor(u), std::floor(v), 0.f));
    cTileBox.Extend(Vector(std::ceil(u), std::ceil(v), 0.f));

    kalvex::Geometry *pGeometry = cMesh.Geometry();
    Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
    if (!pMaterial || !pMaterial->IsTextureTileLive(cTileBox))
        return false;

    const QString sChannel = ChannelName(cScene.m_pActivePaintLayer);
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
    {
        TexturePool *pPool = pMaterial->Texture(i);
        if (!pPool || pPool->Name() != sChannel)
            continue;
        if (pPool->RenderMode() == 1)
        {
            kalvex::Texture *pTile = pPool->Tile(cTileBox, true);
            kalvex::Image *pImage = pTile ? cCopy.Copy(*pTile) : nullptr;
            if (pImage && HasPicture(pImage))
            {
                // The image covers one tile, so only the fraction within it counts: u = 1.3
                // samples at 0.3.
                const Color c = pImage->ColorAt(u - std::floor(u), v - std::floor(v));
                ioColour = Color(c.r, c.g, c.b, 1.f);
            }
        }
        else if (const Attribute *pAttribute = pMaterial->AttributeByID(sChannel))
        {
            // The channel's single colour, as text: a leading field, then red, green, blue, alpha.
            const QStringList aFields = pAttribute->AsString(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            // Starting from the incoming colour lets a short text replace just the fields it has:
            // three fields set red and green and keep blue and alpha. A field that is not a number
            // becomes 0.
            float aValues[4] = {ioColour.r, ioColour.g, ioColour.b, ioColour.a};
            for (int k = 0; k < 4 && k + 1 < aFields.size(); ++k)
                aValues[k] = aFields[k + 1].toFloat();
            ioColour = Color(aValues[0], aValues[1], aValues[2], aValues[3]);
        }
        // The first texture pool with the channel's name settles the pick, even if it gave no
        // colour; ioColour then stays as it was.
        break;
    }
    return true;
}

} // namespace

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// Image type, which the header only declares.
SipTileCopy::SipTileCopy() = default;
SipTileCopy::~SipTileCopy() = default;

kalvex::Image *SipTileCopy::Copy(kalvex::Texture &cTile)
{
    if (!m_pImage)
        m_pImage.reset(dynamic_cast<kalvex::Image *>(Kernel()->CreateClassInstance(kalvex::Image::StaticClass())));
    if (!m_pImage)
        return nullptr;
    // The copy is keyed by the tile's address and version. Forget sets the address to null, which
    // no referenced tile can match, so the next call copies again.
    if (m_pTile != &cTile || m_iVersion != cTile.Version())
    {
        cTile.CopyTo(m_pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        m_pTile = &cTile;
        m_iVersion = cTile.Version();
        ++m_iCopies;
    }
    return m_pImage.get();
}

void PickSipColour(const SipScene &cScene, float x, float y, SipTileCopy &cCopy, Color &ioColour)
{
    const float W = float(cScene.m_iWidth), H = float(cScene.m_iHeight);
    const float px = W * x, py = H * y;
    Camera *pCamera = cScene.m_pCamera;
    // The size test also protects the divisions by W and H below.
    if (pCamera && cScene.m_iWidth > 0 && cScene.m_iHeight > 0)
    {
        const float fNear = pCamera->Near(), fFar = pCamera->Far();
        // Pixels become device coordinates from -1 to 1, with y flipped because rows count
        // downwards: in a view 800 wide, px = 200 gives nx = -0.5, and py = 0 gives ny = 1.
        const float nx = (px / W - 0.5f) * 2.f, ny = (py / H - 0.5f) * -2.f;
        const SipPlane &cPlane = cScene.m_cPlane;
        const float D = cPlane.m_fDepth;
        const float fRatio = fFar / (fFar - fNear);
        // Perspective depth of a point D beyond the near plane: 0 at the near plane and 1 at the
        // far one. With near 1 and far 101, D = 100 gives 1.01 * 100 / 101 = 1.
        const float zp = (fRatio * (D + fNear) - fRatio * fNear) / (D + fNear);
        Matrix cInverse = cPlane.m_cImageToScreen;
        cInverse.Invert();
        const Vector st = cInverse.Transform(Vector(nx, ny, 0.f), 1.f);
        // Moves the plane's -1..1 square to 0..1, so -0.5 becomes 0.25.
        const float up = (st.x + 1.f) * 0.5f, vp = (st.y + 1.f) * 0.5f;

        SurfacePoint cHit;
        if (pCamera->Pick(px, py, cHit) && cHit.Mesh())
        {
            // The camera projects world points: a moved mesh's local point would be compared
            // at the wrong depth.
            const float zh = pCamera->Project(cHit.WorldPosition()).z;
            // Larger depths are farther away. The comparison is strict, so at equal depth the mesh
            // wins.
            const bool bCovers = up >= 0.f && up <= 1.f && vp >= 0.f && vp <= 1.f && cPlane.m_bVisible;
            const bool bPlaneInFront = bCovers && zh > zp && HasPicture(cPlane.m_pImage);
            if (!bPlaneInFront && ReadMesh(cScene, cHit, up, vp, cCopy, ioColour))
                return;
        }
    }
    ioColour = SnapshotPixel(cScene.m_pSnapshot, px, py);
}

} // namespace kalvex::colorsip
