#pragma once
/// \file MarqueeBrush.h
/// The base of brushes that also act inside a lasso or a rectangle drawn over the 3D view.
/// Other plug-ins include it as "marquee/MarqueeBrush.h" and link the marquee plug-in.

#include "AttributeEnumeration.h"
#include "BrushOperation.h"
#include "Matrix.h"
#include "Vector.h"

#include <QtCore/QVector>

#include <cstdint>

namespace kalvex {

class AxisAlignedBoundingBox;
class Mesh;
class Stream;
class SurfacePoint;

/// A brush with three modes. In brush mode it is a plain `BrushOperation`. In lasso or box
/// mode a drag records a polygon in view coordinates (x from the left, y from the top, both
/// 0 to 1) and paints nothing; on release the polygon is rasterised at the view's resolution
/// into a distance raster, and every vertex of the active level of every geometry of the
/// scene that lies inside the marquee, or outside it by less than the brush size (in world
/// units), is handed to `ProcessMarqueeVertex` with a falloff weight. A derived brush
/// overrides `ProcessMarqueeVertex`; `ProcessMarquee` brackets each mesh's vertex calls with
/// the brush's own `BeginStroke` and `EndStroke`, run in brush mode.
///
/// The raster, the matrices, the mirror state and the scales describe the last marquee until
/// the next one; `MarqueeDistance` answers for it.
/// Thread-safety: GUI thread only.
class MarqueeBrush : public BrushOperation
{
    KALVEX_DECLARE_CLASS(MarqueeBrush)

public:
    /// The value of the "Mode" attribute.
    enum MarqueeMode : int
    {
        Brush = 0, ///< ordinary brush strokes
        Lasso = 1, ///< free-hand polygon
        Box = 2    ///< axis-aligned rectangle
    };

    /// One cell of the raster while it is filled: (-1, -1) inside the marquee, (-2, -2) not
    /// reached yet, otherwise the column and row of the nearest inside pixel found so far.
    struct PixelData
    {
        int16_t x;
        int16_t y;
    };
    static_assert(sizeof(PixelData) == 4, "a raster cell holds a pixel pair or a float");

    /// The widest and tallest view whose pixel positions a cell can hold.
    static constexpr unsigned s_iMaxRasterSide = 32767;

    MarqueeBrush();
    /// Copies the base settings and the marquee state; raster and polygon are shared with the
    /// source until either changes them.
    MarqueeBrush(const MarqueeBrush &cOther);
    ~MarqueeBrush() override;

    /// The same members as the copy constructor.
    MarqueeBrush &operator=(const MarqueeBrush &cOther);
    /// The base settings; from another marquee brush also its mode.
    BrushOperation &operator=(const BrushOperation &cOther) override;

    /// The mode, then the base settings.
    void Serialize(Stream &cStream) override;

    /// Stores modifier and trigger for the marquee's replay, then the base's stroke start.
    void BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger) override;
    /// Lasso: appends the point; box: the first call of a drag sets the start, every call the
    /// end corner; both clamp to the view. Brush: the base's `MouseMove`.
    void MouseMove(float fX, float fY, float fPressure, float fTilt, AxisAlignedBoundingBox &cDirty) override;
    /// In lasso or box mode with a recorded polygon: fills the raster, takes the camera and the
    /// mirror setting and calls `ProcessMarquee`. In every mode then empties the polygon and
    /// waits for a new start point. Never calls the base's `EndStroke`.
    void EndStroke() override;

    /// Runs every vertex of the active level of every geometry of the scene against the last
    /// marquee, one `BeginStroke` / `ProcessMarqueeVertex`… / `EndStroke` bracket per geometry,
    /// in brush mode; then redraws the view. A vertex that no face uses is skipped.
    virtual void ProcessMarquee();
    /// Called for every vertex in reach, with the last face that uses it and the falloff
    /// value of its distance; does nothing here.
    virtual void ProcessMarqueeVertex(unsigned iVertex, unsigned iFace, float fFalloff);

    /// The distance of a world point from the last marquee in world units, the smallest over
    /// the point and its mirror images; 0 inside; the largest float outside the view.
    float MarqueeDistance(const Vector &cPoint, const SurfacePoint *pPoint) const;

    enum MarqueeMode MarqueeMode() const { return static_cast<enum MarqueeMode>(m_iMode.Value()); }
    /// The marquee being recorded, in view coordinates with z = 0.
    const QVector<Vector> &PolygonPoints() const { return m_aPolygon; }
    /// True shows the mode; false returns to brush mode and hides it.
    void SetEnable(bool bEnable);

protected:
    AttributeEnumeration m_iMode; ///< "Mode"

private:
    QString OverlayIcon() override;
    /// Builds the distance raster at the view's size; false when nothing can be processed
    /// (no view, a view too large for the cells, or no pixel centre inside the polygon).
    bool FillPolygon();
    /// The distance through the matrix, whose inverse carries raster pixels back into the world.
    float DistanceUsingCamera(const Vector &cPoint, const Matrix &cMatrix, const Matrix &cInverse) const;
    void CopyMarqueeState(const MarqueeBrush &cOther);

    Modifier m_eStrokeModifier = mNone;
    TriggerType m_eStrokeTrigger = ttDefault;
    Matrix m_cMatrix;           ///< world to normalised view of the last marquee
    Matrix m_cInverse;
    int m_iMirrorState = 0;     ///< 0 none, 1 through the mirrored matrix, 2 point by point
    Matrix m_cMirroredMatrix;   ///< valid in mirror state 1
    Matrix m_cMirroredInverse;
    unsigned m_iWidth = 0;      ///< raster size in pixels, the view's at the last fill
    unsigned m_iHeight = 0;
    float m_fColumnScale = 0.0f; ///< half the width
    float m_fRowScale = 0.0f;    ///< minus half the height
    Vector m_cStart;
    Vector m_cEnd;
    bool m_bWaitingForStart = true;
    /// Width × height cells, row by row from the top: pixel pairs while filling, then floats,
    /// 0 inside and the distance in pixels to the nearest inside pixel elsewhere.
    QVector<float> m_aRaster;
    QVector<Vector> m_aPolygon;
};

} // namespace kalvex
