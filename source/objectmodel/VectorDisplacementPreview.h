#pragma once
// The shaded preview of a vector displacement stamp, which the interaction code renders
// (interaction/VectorDisplacementPreview.cpp) and counts.
// Thread-safety: GUI thread only.

namespace kalvex {

class Image;

/// A new image that the caller deletes: the preview of the stamp at width × height pixels (0:
/// the stamp's own size; at most 1024), drawn with the current OpenGL context (without one,
/// the fill colour alone); null for an empty stamp.
Image *CreateVectorDisplacementPreview(Image *pStamp, int iWidth, int iHeight);

namespace detail {
/// How many previews were asked for since the process started.
int VectorDisplacementPreviewCount();
} // namespace detail

} // namespace kalvex
