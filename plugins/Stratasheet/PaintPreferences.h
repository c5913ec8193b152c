#pragma once
/// \file PaintPreferences.h
/// The two "Paint" preferences of the paint layer stack.

namespace kalvex::PaintPreferences {

inline constexpr const char *s_pMemoryUsage = "Paint buffer memory usage";
inline constexpr const char *s_pEnableBuffer = "Enable paint buffer";

/// Registers both unless they exist; nothing while there is no `Preferences` node. Runs when
/// the plug-in loads and again when the first channel is made, whichever finds the node.
void Register();
/// Shows both exactly when the kernel runs in test mode.
void UpdateVisibility();

} // namespace kalvex::PaintPreferences
