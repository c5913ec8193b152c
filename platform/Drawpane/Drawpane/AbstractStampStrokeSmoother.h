#pragma once
// Stand-in for the stroke smoothing library's smoother of stamp strokes. The application
// keeps one smoother derived from this class; the stroke interface it drives (begin, points,
// pressure filtering, end, and the callback with each smoothed stamp position) is added
// together with the brush framework that uses it.

namespace orvt::Drawpane {

/// The base of the application's stroke smoother.
class AbstractStampStrokeSmoother
{
public:
    virtual ~AbstractStampStrokeSmoother();

protected:
    AbstractStampStrokeSmoother();
    AbstractStampStrokeSmoother(const AbstractStampStrokeSmoother &) = delete;
    AbstractStampStrokeSmoother &operator=(const AbstractStampStrokeSmoother &) = delete;
};

} // namespace orvt::Drawpane
