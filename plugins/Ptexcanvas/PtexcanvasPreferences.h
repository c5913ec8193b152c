#pragma once
// The preferences of the per-face painting set-up.

namespace kalvex::ptexcanvas {

/// Registers "Do not show PTEX Help", "Create UVs bias", "Max UV grid dimension", "Use BSP
/// Tree For PTEX UVs" and "PTEX Tile size" with their defaults unless they exist; harmless
/// to call again. Needs the kernel's preferences node.
void RegisterPreferences();

/// Index of "Create UVs bias" (0 uniform … 3 based on mesh face size).
int CreateUVsBias();
/// "Max UV grid dimension".
int MaxGridDimension();
/// "Use BSP Tree For PTEX UVs": tree packing rather than first-fit.
bool UseTreePacking();
/// "Do not show PTEX Help", and setting it silently.
bool HelpSwitchedOff();
void SetHelpSwitchedOff(bool bOff);
/// "PTEX Tile size".
unsigned TileSizePreference();
/// The framework's "paintbleeddistance".
float PaintBleedDistance();

/// The exponent at which face sizes start; the set-up dialogs write it.
extern int BaseFaceExponent;

} // namespace kalvex::ptexcanvas
