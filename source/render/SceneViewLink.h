#pragma once
// How the kernel reaches the one 3D view: its `ViewPort` interface, its size, its redraw
// and the flag that stops it drawing while one of the kernel's message boxes is open. The
// view registers itself when it is created and unregisters when it goes; until then the
// kernel's view services answer null or 0 and do nothing, and tests register a double.
// Thread-safety: GUI thread only.

namespace kalvex {
class ViewPort;
}

namespace kalvex::detail {

class SceneViewLink
{
public:
    virtual ~SceneViewLink() = default;

    virtual kalvex::ViewPort *ViewPort() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    /// A full redraw: `ViewPort::Redraw` with type 0 and a zero rectangle.
    virtual void Redraw() = 0;
    /// While set the view draws no frames. Calls nest: each true needs its false.
    virtual void SetMessageOpen(bool bOpen) = 0;
    /// Clears the flag of a frame in progress, after a failure left the frame unfinished, so
    /// that the next paint draws.
    virtual void ClearPainting() {}
};

/// The registered view, or null.
SceneViewLink *SceneView();
/// Registers the view (null: none) and returns the one registered before.
SceneViewLink *SetSceneView(SceneViewLink *pView);

/// Sets the message-open flag of the view, when there is one, for its lifetime, and clears
/// it again on every way out.
class MessageOpenMark
{
public:
    MessageOpenMark();
    ~MessageOpenMark();
    MessageOpenMark(const MessageOpenMark &) = delete;
    MessageOpenMark &operator=(const MessageOpenMark &) = delete;
};

} // namespace kalvex::detail
