#pragma once
/// \file TexelCopy.h
/// Copies of one face's texels between two per-face layouts of the same face.

#include "Vector.h"

namespace kalvex {

class Image;

/// How a source position between texels is read: 0 the nearest texel, 1 bilinear between
/// four; any other value copies nothing.
enum TextureFilterType : int
{
    tfNearest = 0,
    tfBilinear = 1
};

/// x + 0.5 with the fraction dropped.
int RoundToPixel(float x);

/// The barycentric weights of the point for the three corners, in the corners' plane. A
/// corner's weight is 0 on the opposite edge and negative beyond it.
Vector TriangleWeights(const Vector &p0, const Vector &p1, const Vector &p2, const Vector &cPoint);

/// Copies one quad face's rectangle. Corners are fractions of each image: (u, v) is the
/// pixel position (u × width − 0.5, v × height − 0.5); the width and height fractions give
/// the rectangle's extents as fractions of the image's width and height, swapped for an
/// orientation of 1 or 3. The orientation (0 to 3) says by how many quarter turns the
/// face's own coordinates lie turned in the image. Every destination pixel of the
/// rectangle inside the destination image is written from the source position the face
/// coordinates map to; reads beyond the source image take its nearest edge texel.
void CopyQuadTexels(Image &cSource, float fSourceU, float fSourceV, int iSourceOrientation, float fSourceWidth,
                    float fSourceHeight, Image &cTarget, float fTargetU, float fTargetV, int iTargetOrientation,
                    float fTargetWidth, float fTargetHeight, int eFilter);

/// Copies one triangle face: every destination pixel inside the triangle of the three
/// destination corners (edges included) and inside the image is read from the matching
/// point of the source triangle. Corners are (u, v) fractions of each image as above. A
/// triangle of (nearly) no area is skipped.
void CopyTriangleTexels(Image &cSource, const float aSourceUV[3][2], Image &cTarget, const float aTargetUV[3][2],
                        int eFilter);

} // namespace kalvex
