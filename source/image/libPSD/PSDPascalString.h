#pragma once
// The Pascal strings of names: a length byte and the bytes, then zero bytes up to a whole
// number of the field's alignment. The padding follows the text and is never counted in
// the length byte.

#include <QtCore/QByteArray>

namespace orvt::libPSD::detail {

/// At most 255 bytes of the text.
inline QByteArray PascalText(const QByteArray &aText)
{
    return aText.left(255);
}

/// Bytes a text takes in the file: the length byte, the text and the zero bytes after it up
/// to a multiple of the alignment (2 for resources, 4 for layers).
inline int PascalWrittenLength(const QByteArray &aText, int iAlignment)
{
    const int iBytes = 1 + int(aText.size());
    return (iBytes + iAlignment - 1) / iAlignment * iAlignment;
}

} // namespace orvt::libPSD::detail
