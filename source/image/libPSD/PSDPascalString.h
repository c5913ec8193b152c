#pragma once
// The Pascal strings of names: a length byte and the bytes, filled with spaces to whole
// groups of four.

#include <QtCore/QByteArray>

namespace orvt::libPSD::detail {

/// At most 255 bytes of the text, with spaces appended while the length + 1 is not a
/// multiple of 4 (never beyond 255). Empty stays empty.
inline QByteArray PaddedPascalText(const QByteArray &aText)
{
    QByteArray aPadded = aText.left(255);
    while (!aPadded.isEmpty() && (aPadded.size() + 1) % 4 != 0 && aPadded.size() < 255)
        aPadded.append(' ');
    return aPadded;
}

/// Bytes a padded text takes in the file: the length byte and the text, or for an empty
/// text a zero length byte and zeros up to the alignment (2 for resources, 4 for layers).
inline int PascalWrittenLength(const QByteArray &aPadded, int iAlignment)
{
    return aPadded.isEmpty() ? iAlignment : int(aPadded.size()) + 1;
}

} // namespace orvt::libPSD::detail
