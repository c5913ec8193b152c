/*
 * Turns a lasso or box drag into weighted calls per mesh vertex, and passes ordinary strokes
 * through to the base brush. MouseMove collects the polygon; EndStroke rasterises it, captures
 * camera and mirror matrices, and starts ProcessMarquee, which measures vertices through
 * MarqueeDistance. The raster, its size, the scales and the matrices belong together, so they must
 * be set before a distance is asked for. ProcessMarquee calls BeginStroke and EndStroke again for
 * each mesh, so the mode is forced to Brush meanwhile.
 */
#include "MarqueeBrush.h"

#include "MarqueeRaster.h"

#include "AxisAlignedBoundingBox.h"
#include "Camera.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "MirrorConfiguration.h"
#include "Scene.h"
#include "Store.h"
#include "Stream.h"
#include "SubdivisionLevel.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "ViewPort.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

namespace {

// Shares the raster's own value for unreached cells, so a cell read from the raster can be
// compared with it directly.
constexpr float s_fFarAway = detail::s_fUnreachedDistance;

/// Clamps a view coordinate to the view; a coordinate that is no number lands on 0.
float ClampToView(float f)
{
    return std::fmax(0.0f, std::fmin(f, 1.0f));
}

Vector ViewPoint(float x, float y)
{
    return Vector(ClampToView(x), ClampToView(y), 0.0f);
}

/// Sets the mode for its lifetime and puts the previous one back on every way out.
class ModeOverride
{
public:
    ModeOverride(AttributeEnumeration &cMode, int iMode) : m_cMode(cMode), m_iPrevious(cMode.Value())
    {
        m_cMode = iMode;
    }
    ~ModeOverride() { m_cMode = m_iPrevious; }
    ModeOverride(const ModeOverride &) = delete;
    ModeOverride &operator=(const ModeOverride &) = delete;

private:
    AttributeEnumeration &m_cMode;
    int m_iPrevious;
};

} // namespace

// The items are added in the order of the enum values, so item index and mode value agree: 0
// brush, 1 lasso, 2 box.
MarqueeBrush::MarqueeBrush() : m_iMode(this, QStringLiteral("Mode"))
{
    m_iMode.SetName(tr("Mode"));
    m_iMode.SetVisible(true);
    m_iMode.AddItem(QStringLiteral("Icons/marquee_brush.png"));
    m_iMode.AddItem(QStringLiteral("Icons/marquee_lasso.png"));
    m_iMode.AddItem(QStringLiteral("Icons/marquee_box.png"));
    m_iMode.SetIndex(0);
    m_iMode.SetIconMode(true);
    m_iMode = int(Brush);
}

MarqueeBrush::MarqueeBrush(const MarqueeBrush &cOther) : Node(), BrushOperation(), m_iMode(this, QStringLiteral("Mode"))
{
    BrushOperation::operator=(cOther);
    m_iMode.SetName(cOther.m_iMode.Name());
    m_iMode.SetVisible(cOther.m_iMode.Visible());
    m_iMode.SetIndex(cOther.m_iMode.Index());
    m_iMode.SetIconMode(cOther.m_iMode.IconMode());
    m_iMode = cOther.m_iMode;
    CopyMarqueeState(cOther);
}

MarqueeBrush::~MarqueeBrush() = default;

MarqueeBrush &MarqueeBrush::operator=(const MarqueeBrush &cOther)
{
    if (&cOther == this)
        return *this;
    BrushOperation::operator=(cOther);
    m_iMode = cOther.m_iMode;
    CopyMarqueeState(cOther);
    return *this;
}

// Copies no raster, matrices or polygon, unlike the overload for marquee brushes. When the source
// is another kind of brush the cast yields null and the current mode stays.
BrushOperation &MarqueeBrush::operator=(const BrushOperation &cOther)
{
    BrushOperation::operator=(cOther);
    if (const auto *pMarquee = dynamic_cast<const MarqueeBrush *>(&cOther))
        m_iMode = pMarquee->m_iMode.Value();
    return *this;
}

// Leaves the mode out; both callers assign it themselves. A member added to the marquee state must
// be added here too, or copies answer MarqueeDistance from mixed data.
void MarqueeBrush::CopyMarqueeState(const MarqueeBrush &cOther)
{
    m_eStrokeModifier = cOther.m_eStrokeModifier;
    m_eStrokeTrigger = cOther.m_eStrokeTrigger;
    m_cMatrix = cOther.m_cMatrix;
    m_cInverse = cOther.m_cInverse;
    m_iMirrorState = cOther.m_iMirrorState;
    m_cMirroredMatrix = cOther.m_cMirroredMatrix;
    m_cMirroredInverse = cOther.m_cMirroredInverse;
    m_iWidth = cOther.m_iWidth;
    m_iHeight = cOther.m_iHeight;
    m_fColumnScale = cOther.m_fColumnScale;
    m_fRowScale = cOther.m_fRowScale;
    m_cStart = cOther.m_cStart;
    m_cEnd = cOther.m_cEnd;
    m_bWaitingForStart = cOther.m_bWaitingForStart;
    m_aRaster = cOther.m_aRaster;
    m_aPolygon = cOther.m_aPolygon;
}

// The order of the two steps is the layout of the stored data; swapping them would misread streams
// written before.
void MarqueeBrush::Serialize(Stream &cStream)
{
    cStream == m_iMode;
    BrushOperation::Serialize(cStream);
}

// Enabling again does not bring back an earlier lasso or box mode, because disabling has
// overwritten it with Brush.
void MarqueeBrush::SetEnable(bool bEnable)
{
    if (!bEnable)
        m_iMode = int(Brush);
    m_iMode.SetVisible(bEnable);
}

QString MarqueeBrush::OverlayIcon()
{
    // The keyword enum is needed because the method MarqueeMode hides the type of the same name
    // inside the class.
    const enum MarqueeMode eMode = MarqueeMode();
    if (eMode == Lasso || eMode == Box)
        return QStringLiteral("Icons/sourcepicker.png");
    return BrushOperation::OverlayIcon();
}

// ProcessMarquee passes the two stored values back in for each mesh, so the replay leaves them
// unchanged and every mesh gets the modifier and trigger of the drag.
void MarqueeBrush::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    m_eStrokeModifier = eModifier;
    m_eStrokeTrigger = eTrigger;
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
}

void MarqueeBrush::MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty)
{
    switch (MarqueeMode())
    {
    case Lasso:
        m_aPolygon.append(ViewPoint(fX, fY));
        return;
    case Box:
        if (m_bWaitingForStart)
        {
            m_cStart = ViewPoint(fX, fY);
            m_bWaitingForStart = false;
        }
        m_cEnd = ViewPoint(fX, fY);
        // Rebuilt on each move, so the polygon always has four corners. A start of (0.2, 0.3) and
        // an end of (0.6, 0.5) give (0.2, 0.3), (0.6, 0.3), (0.6, 0.5), (0.2, 0.5).
        m_aPolygon = {Vector(m_cStart.x, m_cStart.y, 0.0f), Vector(m_cEnd.x, m_cStart.y, 0.0f),
                      Vector(m_cEnd.x, m_cEnd.y, 0.0f), Vector(m_cStart.x, m_cEnd.y, 0.0f)};
        return;
    default:
        BrushOperation::MouseMove(fX, fY, fPressure, fTilt, cDirty);
        return;
    }
}

void MarqueeBrush::EndStroke()
{
    const enum MarqueeMode eMode = MarqueeMode();
    // FillPolygon comes last so that it runs only for a recorded marquee. In brush mode the whole
    // block is skipped, which is what ends the recursion when ProcessMarquee calls EndStroke for a
    // mesh.
    if ((eMode == Lasso || eMode == Box) && !m_aPolygon.isEmpty() && FillPolygon())
    {
        const ModeOverride cBrushMode(m_iMode, Brush);
        const Scene *pScene = Kernel()->Scene();
        const Camera *pCamera = pScene ? pScene->ActiveCamera() : nullptr;
        if (pCamera)
        {
            m_cMatrix = pCamera->Matrix(false);
            if (const Transformation *pPlacement = pCamera->Transformation())
                m_cMatrix = pPlacement->WorldToLocalMatrix() * pPlacement->LocalToWorldMatrix() * m_cMatrix;
            m_cInverse = m_cMatrix;
            m_cInverse.Invert();

            const int iMirrorMode = MirrorConfig().MirrorMode();
            // Mirror mode 0 gives state 0, mode 7 gives state 2 and all others give state 1. State
            // 2 gets no mirrored matrix, since MarqueeDistance mirrors each point by itself.
            m_iMirrorState = iMirrorMode == 0 ? 0 : (iMirrorMode == 7 ? 2 : 1);
            if (m_iMirrorState == 1)
            {
                // With the mirror folded into the matrix, DistanceUsingCamera can take the
                // unmirrored point and still look up its mirror image.
                m_cMirroredMatrix = MirrorConfig().TransformationMatrix(nullptr, false) * m_cMatrix;
                m_cMirroredInverse = m_cMirroredMatrix;
                m_cMirroredInverse.Invert();
            }
            // Uses the size that FillPolygon has just stored. The row scale is negative because
            // rows count downwards while the projected y grows upwards.
            m_fColumnScale = float(m_iWidth) * 0.5f;
            m_fRowScale = float(m_iHeight) * -0.5f;
            ProcessMarquee();
        }
    }
    m_aPolygon.clear();
    m_bWaitingForStart = true;
}

bool MarqueeBrush::FillPolygon()
{
    if (m_aPolygon.isEmpty())
        return false;
    ViewPort *pView = Kernel()->ViewPort();
    if (!pView)
        return false;
    const int iWidth = pView->Width();
    const int iHeight = pView->Height();
    if (iWidth <= 0 || iHeight <= 0)
        return false;
    // Cells keep columns and rows as int16_t while the raster is filled, so a longer side would
    // overflow them. Returning here leaves the earlier raster and its size untouched.
    if (unsigned(iWidth) > s_iMaxRasterSide || unsigned(iHeight) > s_iMaxRasterSide)
    {
        Kernel()->Log(QStringLiteral("Marquee not applied: the 3D view of %1 x %2 pixels is larger than %3 pixels "
                                     "on a side\n")
                          .arg(iWidth)
                          .arg(iHeight)
                          .arg(s_iMaxRasterSide));
        return false;
    }
    m_iWidth = unsigned(iWidth);
    m_iHeight = unsigned(iHeight);
    return detail::FillMarqueeRaster(m_aPolygon, m_iWidth, m_iHeight, m_aRaster);
}

float MarqueeBrush::DistanceUsingCamera(const Vector &cPoint, const Matrix &cMatrix, const Matrix &cInverse) const
{
    if (m_aRaster.isEmpty())
        return s_fFarAway;
    // A point at or behind the eye has no place in the view: dividing by its w would fold it
    // into the picture.
    float fW = 0.0f;
    const Vector cClip = cMatrix.Transform(cPoint, 1.0f, fW);
    // Written as a negated comparison so that a w that is no number is rejected as well.
    if (!(fW > 0.0f))
        return s_fFarAway;
    const Vector q = cClip * (1.0f / fW);
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
        return s_fFarAway;
    if (q.x < -1.0f || q.x > 1.0f || q.y < -1.0f || q.y > 1.0f)
        return s_fFarAway;
    // At a width of 800 the scale is 400, so x = 0.5 gives 1.5 * 400 = column 600. The right edge,
    // x = 1, gives 800, which the minimum brings back to 799. The range check above keeps the
    // value from being negative before the unsigned conversion.
    const unsigned iColumn = std::min(unsigned(std::floor((q.x + 1.0f) * m_fColumnScale)), m_iWidth - 1);
    const unsigned iRow = std::min(unsigned(std::floor((q.y - 1.0f) * m_fRowScale)), m_iHeight - 1);
    const float d = m_aRaster[qsizetype(iRow) * m_iWidth + iColumn];
    if (d == 0.0f)
        return 0.0f;
    if (d >= s_fFarAway)
        return s_fFarAway;
    // d pixels laid horizontally at the point's depth, taken back into the world.
    const Vector a = cInverse.ProjectedTransform(Vector(0.0f, 0.0f, q.z), 1.0f);
    // Dividing by half the width turns pixels into view units: 20 pixels at a width of 800 are 20
    // / 400 = 0.05. Both points share the depth q.z, so with a perspective camera the same pixel
    // count means a longer world distance further away.
    const Vector b = cInverse.ProjectedTransform(Vector(d / m_fColumnScale, 0.0f, q.z), 1.0f);
    return (a - b).Length();
}

float MarqueeBrush::MarqueeDistance(const Vector &cPoint, const SurfacePoint *pPoint) const
{
    float fDistance = DistanceUsingCamera(cPoint, m_cMatrix, m_cInverse);
    if (m_iMirrorState == 1)
        fDistance = std::min(fDistance, DistanceUsingCamera(cPoint, m_cMirroredMatrix, m_cMirroredInverse));
    else if (m_iMirrorState == 2 && pPoint && pPoint->Mesh())
    {
        // The mirror of a tangent-mirrored point depends on the point's face; the mirror
        // configuration takes the world point through the mesh's local space and back.
        const Vector cMirrored = MirrorConfig().Transform(cPoint, 1.0f, pPoint);
        fDistance = std::min(fDistance, DistanceUsingCamera(cMirrored, m_cMatrix, m_cInverse));
    }
    return fDistance;
}

void MarqueeBrush::ProcessMarquee()
{
    // Read once before any stroke begins, so all meshes are weighted against the same size, while
    // the reach test below asks BrushSize() afresh.
    const float fSize0 = BrushSize();
    // Needed even though EndStroke already forces the mode, since this method is public and can be
    // called by itself; in lasso or box mode the EndStroke below would start another marquee.
    const ModeOverride cBrushMode(m_iMode, Brush);
    const Scene *pScene = Kernel()->Scene();
    const unsigned iGeometries = pScene ? pScene->GeometryCount() : 0;
    for (unsigned g = 0; g < iGeometries; ++g)
    {
        const Geometry *pGeometry = pScene->Geometry(g);
        Mesh *pMesh = pGeometry ? pGeometry->ActiveLevel() : nullptr;
        if (!pMesh)
            continue;
        const Transformation *pPlacement = pGeometry->Transformation();

        // The last face that uses each vertex; a vertex no face uses keeps "none".
        constexpr unsigned iNoFace = ~0u;
        const unsigned iVertices = pMesh->VertexCount();
        Store<unsigned> aFaceOf("unknown");
        // Fails before BeginStroke, so the exception leaves no stroke open on this mesh, and the
        // mode is restored as the stack unwinds.
        if (!aFaceOf.SetItemCountForOverwrite(iVertices))
            throw &Error::s_cBadAlloc;
        std::fill(aFaceOf.begin(), aFaceOf.end(), iNoFace);
        const bool bQuads = pMesh->Type() == Topology::typeQuad;
        const unsigned iCorners = bQuads ? 4 : 3;
        for (unsigned f = 0; f < pMesh->FaceCount(); ++f)
            for (unsigned k = 0; k < iCorners; ++k)
            {
                const unsigned v = bQuads ? pMesh->QuadIndex(f, k) : pMesh->TriangleIndex(f, k);
                // Later faces overwrite earlier ones: a vertex used by faces 3 and 9 ends with 9.
                // Indices beyond the vertex count are skipped to keep the write inside the array.
                if (v < iVertices)
                    aFaceOf[v] = f;
            }

        BeginStroke(pMesh, m_eStrokeModifier, m_eStrokeTrigger);
        for (unsigned v = 0; v < iVertices; ++v)
        {
            const unsigned f = aFaceOf[v];
            if (f == iNoFace)
                continue;
            const Vector &cLocal = pMesh->VertexPosition(v);
            const Vector cWorld = pPlacement ? pPlacement->TransformToWorld(cLocal, 1.0f) : cLocal;
            const SurfacePoint cPoint(pMesh, v, f);
            const float d = MarqueeDistance(cWorld, &cPoint);
            // The falloff input runs from 0 inside to 1 at the rim: d = 0.5 with size 2 gives
            // 0.25. The cap at 1 matters when BrushSize() has grown past fSize0. A size of zero
            // avoids the division and gives 0 inside, 1 outside.
            if (d < BrushSize())
                ProcessMarqueeVertex(v, f, FalloffValue(fSize0 > 0.0f ? std::min(d / fSize0, 1.0f) : (d > 0.0f ? 1.0f : 0.0f)));
        }
        // Also empties the polygon, which does not disturb the remaining meshes because distances
        // come from the raster.
        EndStroke();
    }
    if (ViewPort *pView = Kernel()->ViewPort())
        pView->Redraw(ViewPort::RedrawWhole, 0.0f, 0.0f, 0.0f, 0.0f);
}

void MarqueeBrush::ProcessMarqueeVertex(unsigned, unsigned, float)
{
}

} // namespace kalvex
