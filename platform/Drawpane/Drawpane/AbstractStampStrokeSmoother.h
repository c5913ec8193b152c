#pragma once
// Stand-in for the stroke smoothing library's smoother of stamp strokes. The application
// keeps one smoother derived from this class and drives it with the stroke's points; the
// smoother calls back with each stamp position along the smoothed path.
//
// This form is deterministic: every point pulls the smoothed position half-way towards it
// (an exponential smoothing of the path), stamps are emitted along the polyline of smoothed
// positions at an arc-length spacing of the first stroke parameter, but never closer than an
// eighth of the stamp radius given with the points (on a dense mesh every stamp costs a dab),
// and pressure passes a one-pole low-pass filter. `EndStroke` flushes: the path runs on to the
// last point given.
// Thread-safety: one thread at a time.

namespace orvt::Drawpane {

/// What the smoother needs of a stroke; rebuilt by the application at every stroke begin.
struct StrokeParameters
{
    /// The distance in pixels between two stamps along the smoothed path (at least 0.01, and
    /// at least an eighth of the stamp radius).
    float m_fSpacing = 1.0f;
};

/// The base of the application's stroke smoother.
class AbstractStampStrokeSmoother
{
public:
    virtual ~AbstractStampStrokeSmoother();

    void SetStrokeParameters(const StrokeParameters &cParameters) { m_cParameters = cParameters; }
    const StrokeParameters &Parameters() const { return m_cParameters; }

    /// Forgets the previous stroke's path and pressure.
    void BeginStroke();
    /// One input point in pixels with the stamp radius in pixels, which bounds the spacing
    /// from below from this point on; the three further values are kept for the library's
    /// own use and do not change the path here. Stamps that the smoothed path
    /// reaches are emitted through `OnStamp` before the call returns.
    void AddPoint(float fX, float fY, float fRadius, float fFirst, float fSecond, float fThird);
    /// The pressure after the low-pass filter: the first value of a stroke passes unchanged,
    /// every later one moves the filtered value half-way towards it.
    float FilterPressure(float fPressure);
    /// Ends the stroke and runs the path on to the last point given, emitting the stamps on
    /// the way; the stroke already counts as ended while they go out. Outside a stroke it does
    /// nothing.
    void EndStroke();

    bool IsStrokeActive() const { return m_bActive; }
    /// Whether the stroke has had a point since it began.
    bool HasPoints() const { return m_bHasPoint; }

protected:
    AbstractStampStrokeSmoother();
    AbstractStampStrokeSmoother(const AbstractStampStrokeSmoother &) = delete;
    AbstractStampStrokeSmoother &operator=(const AbstractStampStrokeSmoother &) = delete;

    /// Called with each stamp position, in pixels.
    virtual void OnStamp(float fX, float fY) = 0;

private:
    /// Moves the smoothed position to (x, y) in a straight line, emitting the stamps it passes.
    void AdvanceTo(float fX, float fY);

    StrokeParameters m_cParameters;
    bool m_bActive = false;
    bool m_bHasPoint = false;
    bool m_bHasPressure = false;
    float m_fPressure = 0.0f;
    float m_fLastX = 0.0f; ///< the last input point
    float m_fLastY = 0.0f;
    float m_fSmoothX = 0.0f; ///< the smoothed position
    float m_fSmoothY = 0.0f;
    float m_fCarried = 0.0f; ///< path length since the last stamp
    float m_fRadius = 0.0f;  ///< the stamp radius of the last input point
};

} // namespace orvt::Drawpane
