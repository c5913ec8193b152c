#pragma once
/// \file BrushStamp.h
/// The mask that places a stamp image on the surface, dab by dab.

#include "BrushMask.h"

namespace kalvex {

struct StampConfiguration;

/// A `BrushMask` whose transformation maps points of a brushed object's local space to
/// pixels of the stamp image. `SetParameters` draws the random variation of one dab from the
/// C library's generator (seven numbers per call) and places the stamp there.
/// Thread-safety: GUI thread only (it uses the process-wide `rand`).
class BrushStamp : public BrushMask
{
    KALVEX_DECLARE_CLASS(BrushStamp)

public:
    BrushStamp() = default;

    /// Places the stamp for one dab at the position with the normal (local space of the
    /// object, whose local-to-world matrix is cLocalToWorld), with the configuration's
    /// flips, random rotation, offset, size and flips, and sets the strength factor silently.
    /// Without an image with pixels the transformation stays as it was.
    void SetParameters(const StampConfiguration &cConfiguration, const Vector &cPosition, const Vector &cNormal,
                       float fSize, const Matrix &cLocalToWorld);
    /// Sets the transformation to the frame at the position: the image's x axis along
    /// direction × normal (built in world space, so the stamp keeps its world size), the dab
    /// centre at the image centre and sizeX, sizeY reaching the image's edges. Without an
    /// image with pixels nothing changes; a degenerate frame gives a singular matrix.
    void CalculateTransformation(const Vector &cPosition, const Vector &cNormal, const Vector &cDirection, float fSizeX,
                                 float fSizeY, bool bFlipX, bool bFlipY, const Matrix &cLocalToWorld);
};

} // namespace kalvex
