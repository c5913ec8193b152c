#pragma once
// The palette files of the colour picker. The text palette file: the line "Tavrin Palette", a
// line "1", the number of entries, then one line per entry "0 r g b a" (the colour model, then
// four numbers as a text stream writes them). The binary colour-swatch file (".aco"): big-endian
// 16-bit words, a version and a count, then records of a colour space and four values (version 2
// records add a name, which is skipped). A file that cannot be read whole is damaged: the
// reader then says so and leaves the palette as it was; colours after the file's last entry
// keep their values.
// Thread-safety: pure functions over the device given.

#include "gui/brushes/colour/QorvtPaletteData.h"

class QIODevice;

namespace kalvex::colour {

/// The first line of a text palette file.
inline constexpr char s_aTextPaletteHeader[] = "Tavrin Palette";

/// Reads a text palette into outPalette's colours (the first min(count, 256), values kept as
/// written); false, with the palette unchanged, when the first line is not the header, the
/// count is no number of at least 1, one of the counted entries cannot be read whole or holds
/// a value that is no finite number, or the last counted value ends the data (a file cut
/// short: every entry line ends with a line feed).
bool ReadTextPalette(QIODevice &cDevice, QorvtPaletteData &outPalette);

/// Writes the header and, when given, the palette's 256 entries; false when a write failed.
bool WriteTextPalette(QIODevice &cDevice, const QorvtPaletteData *pPalette);

/// Reads the records of a colour-swatch file (at most 256, components clamped to 0..1; unknown
/// colour spaces give white). False, with the palette unchanged, when the version and count
/// cannot be read, the count is 0, or a counted record (with its name, in version 2) is cut
/// off.
bool ReadAcoPalette(QIODevice &cDevice, QorvtPaletteData &outPalette);

} // namespace kalvex::colour
