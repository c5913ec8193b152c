#pragma once
/// \file ScreenSpacePicker.h
/// Picking through a camera at a screen position.

#include "Node.h"

namespace kalvex {

class Camera;
class SurfacePoint;

/// Finds the surface point under a screen position as a camera sees it. The main window
/// chooses the class at start-up (the earliest registered descendant); having none is no
/// error. Both operations raise "Pure virtual function %1 is not overriden in derived class
/// %2" in this base.
/// Thread-safety: GUI thread only.
class ScreenSpacePicker : public virtual Node
{
    KALVEX_DECLARE_CLASS(ScreenSpacePicker)

public:
    ScreenSpacePicker();
    ~ScreenSpacePicker() override;

    virtual void SetFramebufferSize(unsigned iWidth, unsigned iHeight);                                // slot 16
    virtual bool Pick(const Camera *pCamera, float fX, float fY, SurfacePoint &outResult);             // slot 17
};

} // namespace kalvex
