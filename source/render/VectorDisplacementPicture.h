#pragma once
// How a vector displacement stamp is shown: its offsets as a normalised colour picture.

namespace kalvex {
class Image;
}

namespace kalvex::detail {

/// A new 8-bit RGBA image of the source's size: with lo and hi the smallest and largest value
/// of channel 1 and s = 1 / (hi − lo) (1 when channel 1 is constant), each pixel's red is
/// |(r − lo)·s|, green (g − lo)·s, blue |(b − lo)·s| and alpha min(1, 2·(0.3 red + 0.59 green
/// + 0.11 blue)). The caller owns the image; null for an empty source.
Image *CreateVectorDisplacementPicture(Image &cSource);

} // namespace kalvex::detail
