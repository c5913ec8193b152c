#pragma once
// An OpenGL context for work on textures outside the view's paint.

namespace kalvex::detail {

/// Makes the scene view's OpenGL context current for its lifetime, unless a context already
/// is (inside a paint); the context it made current is released again at the end. Without a
/// view whose context exists, no context is current and `IsCurrent` answers false.
/// Thread-safety: GUI thread only.
class ViewContextScope
{
public:
    ViewContextScope();
    ~ViewContextScope();
    ViewContextScope(const ViewContextScope &) = delete;
    ViewContextScope &operator=(const ViewContextScope &) = delete;

    bool IsCurrent() const { return m_bCurrent; }

private:
    bool m_bCurrent = false;
    bool m_bMadeCurrent = false;
};

} // namespace kalvex::detail
