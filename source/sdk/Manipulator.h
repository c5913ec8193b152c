#pragma once
/// \file Manipulator.h
/// An on-screen handle that moves, turns or scales a transformation.

namespace kalvex {

class Node;
class Transformation;

/// An on-screen manipulator of one transformation. It keeps what it was made with: the
/// transformation it edits, its mode (which handles it shows), its size on screen in pixels,
/// its option bits and the node that owns it (null for none). Drawing is the interaction
/// code's business; this form draws nothing.
/// Thread-safety: GUI thread only.
class Manipulator
{
public:
    Manipulator(Transformation *pTarget, int iMode, float fSize, int iOptions, Node *pOwner);
    virtual ~Manipulator();
    Manipulator(const Manipulator &) = delete;
    Manipulator &operator=(const Manipulator &) = delete;

    /// Draws the handles into the current view; nothing in this form.
    virtual void Draw();

    Transformation *Target() const { return m_pTarget; }
    int Mode() const { return m_iMode; }
    float Size() const { return m_fSize; }
    int Options() const { return m_iOptions; }
    Node *Owner() const { return m_pOwner; }

private:
    Transformation *m_pTarget;
    int m_iMode;
    float m_fSize;
    int m_iOptions;
    Node *m_pOwner;
};

} // namespace kalvex
