#pragma once
// The palette files of the colour picker. The text palette file: the line "Tavrin Palette", a
// line "1", the number of entries, then one line per entry "0 r g b a" (the colour model, then
// four numbers as a text stream writes them). The binary colour-swatch file (".aco"): big-endian
// 16-bit words, a version and a count, then records of a colour space and four values (version 2
// records add a name, which is skipped). Both readers fill a fresh (white) palette; colours a file
// does not reach stay white.
// Thread-safety: pure functions over the device given.

#include "gui/brushes/colour/QorvtPaletteData.h"

class QIODevice;

namespace kalvex::colour {

/// The first line of a text palette file.
inline constexpr char s_aTextPaletteHeader[] = "Tavrin Palette";

/// Reads a text palette into outPalette's colours (at most 256, values kept as written); false
/// when the first line is not the header. Reading stops at the first entry that cannot be read
/// whole, which stays white.
bool ReadTextPalette(QIODevice &cDevice, QorvtPaletteData &outPalette);

/// Writes the header and, when given, the palette's 256 entries; false when a write failed.
bool WriteTextPalette(QIODevice &cDevice, const QorvtPaletteData *pPalette);

/// Reads the records of a colour-swatch file (at most 256, components clamped to 0..1; unknown
/// colour spaces give white); a truncated record ends the reading. False when not even the
/// version and the count could be read.
bool ReadAcoPalette(QIODevice &cDevice, QorvtPaletteData &outPalette);

} // namespace kalvex::colour
