#pragma once
// The six preferences of the "Sculpting" category that the sculpt brush reads.

namespace kalvex {

struct Attribute;

/// Registers and reads the "Sculpting" preferences. They are registered once the
/// `Preferences` node exists: when the plug-in loads, or else when the first brush is made.
/// Until then every read answers the default. Thread-safety: GUI thread only.
namespace SculptingPreferences {

inline constexpr const char *s_pRender = "Render Brisk Carve";
inline constexpr const char *s_pLevelFactor = "Brisk Carve Level Factor";
inline constexpr const char *s_pOriginalDataForFlatten = "Use Original Data For Flatten";
inline constexpr const char *s_pVertexWeightsForFlatten = "Use Vertex Weights For Flatten";
inline constexpr const char *s_pWaxFillsOnly = "Wax Fills Only";
inline constexpr const char *s_pWaxScrapesOnly = "Wax Scrapes Only";
inline constexpr int s_iCount = 6;
/// The keys in registration order.
inline constexpr const char *s_aKeys[s_iCount] = {s_pRender, s_pLevelFactor, s_pOriginalDataForFlatten,
                                                  s_pVertexWeightsForFlatten, s_pWaxFillsOnly, s_pWaxScrapesOnly};

/// Registers the six unless they exist; nothing while there is no `Preferences` node.
void Register();
/// The preference's attribute, or null while it is not registered.
Attribute *Find(const char *pKey);
/// Shows the six exactly when the kernel runs in test mode.
void UpdateVisibility();

bool RenderBriskCarve();
/// Switches the fast redraw path off (silently).
void DisableRendering();
float LevelFactor();
bool UseOriginalDataForFlatten();
bool UseVertexWeightsForFlatten();
bool WaxFillsOnly();
bool WaxScrapesOnly();

} // namespace SculptingPreferences

} // namespace kalvex
