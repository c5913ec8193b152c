#pragma once
/// \file ImageDescriptor.h
/// The pixel layout and bounds of an image.

#include "ImgTile.h"
#include "PixelDescriptor.h"

#include <cstdint>

namespace kalvex {

/// What an image's storage looks like: the layout of each pixel and the bounds
/// (0, 0, width, height) of the whole image. The concrete image keeps it true; the framework
/// reads it directly for clipping, bytes per pixel and layout comparisons. The members after
/// the bounds belong to the concrete image: the framework neither sets nor reads them, they
/// only travel with copies.
/// A plain value: copy it freely.
struct ImageDescriptor
{
    PixelDescriptor pixel; ///< 4 channels of eUChar in eRGBA order, flag 1, until the image says otherwise
    ImgTile bounds;        ///< (0, 0, 0, 0) until the image has storage
    int32_t extra[2] = {};

    /// Bytes of one pixel of the layout.
    int BytesPerPixel() const { return pixel.PixelSize(); }
};

} // namespace kalvex
