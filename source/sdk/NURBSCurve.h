#pragma once
/// \file NURBSCurve.h
/// A non-rational B-spline curve: scene curves, brush falloffs and pressure profiles.

#include "GroupNode.h"
#include "Matrix.h"
#include "Store.h"
#include "Vector.h"

#include <QtCore/QString>

#include <vector>

namespace kalvex {

/// A B-spline of any degree over control points with a uniform integer knot vector, open
/// (clamped at both ends, so it passes through its first and last points) or closed (the
/// last degree-many points repeat the first degree-many, making a loop).
///
/// The same class serves as a scene curve, whose points are pixels of a plane laid over the
/// 3D view by a 2D placement (position, rotation and scale about the view centre), and as a
/// profile whose x runs from 0 to 1 and whose y is a value (brush falloff, pen pressure,
/// colour correction). Profiles keep a table of 2000 samples of y so that brushes read a
/// value by index; scene curves keep a table of chords shorter than 2 units so that a stroke
/// along the curve steps at equal distances.
///
/// A curve with no more control points than its degree has no shape: every evaluation gives
/// the zero vector and nothing is drawn but its points.
///
/// The members keep the order and meaning of the stored layout; the editor and the curve
/// operations work on them directly.
/// Thread-safety: GUI thread only; brushes read the lookup table from parallel loops while
/// the curve does not change.
class NURBSCurve : public virtual GroupNode
{
    KALVEX_DECLARE_CLASS(NURBSCurve)

public:
    /// One chord of the chord table: the curve parameter at its end, then its length.
    struct ChordLength
    {
        float m_fParam;
        float m_fLength;
    };

    /// The number of samples of a filled lookup table.
    static constexpr int s_iTableSize = 2000;

    /// An empty curve of the degree; with bPressureCurve it owns a degree-3 pressure profile
    /// rising from 0 to 1 and back to 0, its lookup table filled.
    explicit NURBSCurve(int iDegree = 2, bool bPressureCurve = false);
    /// Copies the curve's content and a deep copy of its pressure curve; the node part is a
    /// new node's (identity and tree links are never shared) with the source's node name.
    NURBSCurve(const NURBSCurve &cSource);
    /// Copies the curve's content; the target keeps its node part. A source without pressure
    /// curve leaves the target's own.
    NURBSCurve &operator=(const NURBSCurve &cSource);
    /// Detaches open properties dialogs and editors from the curve; destroys the pressure curve.
    ~NURBSCurve() override;

    /// Curves are never equal, not even to themselves.
    bool operator==(const NURBSCurve &) const { return false; }
    bool operator!=(const NURBSCurve &) const { return true; }

    /// \name Shape
    /// @{
    int GetDegree() const { return m_iDegree; }
    /// A different (non-negative) degree opens the curve and rebuilds the knots; the copies
    /// of a closed curve's first points stay as ordinary points.
    void SetDegree(int iDegree);
    /// Inserts the point at the index (0 ≤ index < new count), otherwise appends it; opens
    /// the curve. False when the point cannot be stored.
    bool AddCP(const Vector &cPoint, int iIndex);
    /// Removes the point; an index at or beyond the count is ignored. Removing one of the
    /// first or last degree-many points opens the curve.
    void RemoveCP(unsigned iIndex);
    /// Replaces the point; an index at or beyond the count is ignored. The knots stay.
    void MoveCP(unsigned iIndex, const Vector &cPoint);
    /// Appends copies of the first degree-many points and makes the curve periodic; needs at
    /// least 2 × degree − 1 points.
    void Close();
    /// Rebuilds the knot vector: open 0…0 1 2 … (n − p)…(n − p), closed 0 1 2 … n + p.
    void RecalcKnots();
    bool Visible() const override { return m_bVisible; }
    /// Sets the curve's own flag only; a curve has no children to pass it to.
    void SetVisible(bool bVisible) override { m_bVisible = bVisible; }
    /// @}

    /// \name Evaluation
    /// @{
    /// The knot span of the parameter: n − 1 at or beyond knot n, the degree at or below knot
    /// p, else the span i with U[i] ≤ u < U[i + 1].
    int FindSpan(float u) const;
    /// The degree + 1 basis functions that are not zero in the span; the output gets
    /// degree + 1 items.
    void BasisFunction(float u, int iSpan, Store<float> &aOut) const;
    /// The basis functions (row 0) and their derivatives up to order n (row k) in n + 1 rows
    /// of degree + 1 floats; a smaller output is grown.
    void DeriveBasisFunction(int n, float u, int iSpan, std::vector<std::vector<float>> &aOut) const;
    /// The curve point at the parameter.
    Vector operator()(float u) const;
    /// The point (entry 0) and its derivatives up to order d; orders above the degree are not
    /// written. Only for curves with more points than their degree.
    void DeriveAt(float u, int d, Store<Vector> &aOut) const;
    /// The last knot; 0 without knots.
    float GetMaxParam() const;
    /// Refills the lookup table when the precalculate flag is set.
    void PrecalculateValues();
    /// Fills the chord table and the total length unless the table is filled already.
    void CalculateChordLengths();
    /// The end parameter of the first chord whose preceding chords add up to at least the
    /// distance (no interpolation); the last knot beyond the total, 0 without chords.
    float GetChordPos(float fDistance) const;
    /// The curve point closest to the point by Newton iteration from the start parameter,
    /// until the distance or the step falls below the tolerance or the iterations run out.
    /// The fifth argument is not used. Leaves both outputs untouched when the curve has no
    /// shape.
    void ProjectPoint(const Vector &cPoint, float fStart, float &outParam, Vector &outPosition, float fTolerance,
                      float fUnused, int iIterations) const;
    /// @}

    /// \name Placement and drawing
    /// @{
    /// T(−w/2, −h/2) · Rz(rotation) · S(scale) · T(position) · T(w/2, h/2) for row vectors,
    /// with w × h the active view's size in pixels.
    Matrix GetMatrix() const;
    Vector TransformToWorld(const Vector &cPoint) const;
    Vector TransformToLocal(const Vector &cPoint) const;
    /// Draws the curve (and, while editing, its points and polygon) with OpenGL in pixel
    /// coordinates of the current camera's viewport; bSetupProjection first sets the
    /// orthographic pixel projection. Needs a current OpenGL context.
    void Display(bool bSetupProjection);
    /// @}

    /// Stores or loads the curve; a loaded record whose counts or knots do not fit together
    /// is reported as corruption and leaves the curve empty.
    void Serialize(Stream &cStream) override;

    int m_iCount = 0;                ///< control points in use; always the stored count
    int m_iSelected = -1;            ///< the point picked by the editor; −1 for none
    bool m_bEditing = false;         ///< an editor is attached
    bool m_bVisible = true;          ///< the curve is drawn
    bool m_bClosed = false;          ///< periodic: the last degree-many points repeat the first
    bool m_bPrecalculate = false;    ///< every change of the points refills the lookup table
    float m_fTotalLength = 0.0f;     ///< sum of the chord lengths
    float m_aPosition[2] = {0, 0};   ///< x and y offset of the plane, in pixels
    float m_fRotation = 0.0f;        ///< rotation of the plane about the view axis, radians
    float m_fScale = 1.0f;           ///< uniform scale of the plane
    QString m_sListName;             ///< the name in the scene's object list
    Store<Vector> m_aCPs{"nurbscps"};
    Store<float> m_aKnots{"nurbsknots"}; ///< count + degree + 1 values once a point was added
    Store<float> m_aPrecalc{"nurbsprecalc"}; ///< s_iTableSize samples of y when filled
    NURBSCurve *m_pPressureCurve = nullptr; ///< owned; null when the curve has none
    int m_iDegree = 2;
    Store<ChordLength> m_aChordLengths{"nurbschordlengths"}; ///< empty, or chords of the current points

protected:
    /// Appends the chords of the parameter interval a to b, halving it until each chord is
    /// shorter than 2 units.
    void CalculateChordLength(float a, float b);

private:
    void CopyContent(const NURBSCurve &cSource);
    void SerializeRecord(Stream &cStream, int iDepth);
    /// Empties the points, knots and tables (after a damaged record).
    void ClearShape();
    void CalculateChordLength(float a, float b, int iDepth);
};

} // namespace kalvex
