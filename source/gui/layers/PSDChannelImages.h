#pragma once
// The pure parts of a paint channel's exchange with layered documents: the file of each UV
// tile, the checksum that marks a layer's exported pixels in its layer name, and the
// conversions of tiles to and from the document's size.
//
// Pixel words: a 4-channel 8-bit image's pixel, read from `Image::Data(row, true)` as one
// little-endian 32-bit word, holds alpha in bits 24 to 31 and the three colour samples below
// it in memory order (0xAABBGGRR for red-first images, 0xAARRGGBB for blue-first ones). The
// checksum treats the three colour samples alike, so it does not depend on that order.

#include <QtCore/QString>

#include <cstdint>
#include <memory>

namespace kalvex {
class Image;
}

namespace GUI {

/// A new image of the registered concrete class.
std::unique_ptr<kalvex::Image> NewExchangeImage();

/// The text inserted into the chosen path for the UV tile whose minimum corner has the
/// integer parts u and v: empty for (0, 0), else "_u%d_v%d" of u + 1 and v + 1 (a negative
/// part as it is).
QString PSDTileSuffix(int u, int v);
/// The chosen path with the tile's suffix inserted before the last dot of its file name, or
/// appended when the file name has none.
QString PSDTileFileName(const QString &sPath, int u, int v);

/// The pixel word as storing a premultiplied pixel as straight colour and premultiplying it
/// again leaves it, in single precision.
uint32_t CanonicalPremultiplied(uint32_t iPixel);
/// One pass over the rows of a 4-channel 8-bit image: the value rotated right by one, XOR
/// the pixel word (canonical with the round trip) without the lowest bit of each sample, XOR
/// its column and row. 0 for an image of another pixel size.
uint32_t ImageChecksum(const kalvex::Image &cImage, bool bRoundTrip);
/// The checksum written in a layer name "Name <xxxxxxxx>": −1 without a "<" and a ">" that
/// are both past the first character, else the up to 8 characters after the "<" as a
/// hexadecimal number (0 when they are not one).
int64_t LayerNameChecksum(const QString &sName);
/// The name without the blank and the checksum part; the name whole without a "<" past its
/// first character.
QString LayerNameWithoutChecksum(const QString &sName);
/// The checksum as written in a layer name: 8 lower-case hexadecimal digits.
QString ChecksumText(uint32_t iChecksum);

/// A new W × H image of 4 channels of 8 bits (red first) from the source: copied when it is
/// already of that kind and size, else converted through a Qt image and scaled smoothly; an
/// empty or unconvertible source gives a cleared image. The checksum, when asked for, is
/// the new image's with the round trip. Null without a source.
std::unique_ptr<kalvex::Image> ConvertAndChecksum(kalvex::Image *pSource, uint32_t *pChecksum, unsigned iWidth,
                                                  unsigned iHeight);
/// Copies the source into the whole target, scaled smoothly to its size first when they
/// differ (the aspect ratio is not kept).
void FitImageInto(kalvex::Image &cTarget, kalvex::Image &cSource);

} // namespace GUI
