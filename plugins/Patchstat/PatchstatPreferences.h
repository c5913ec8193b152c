#pragma once
// The six "Render" settings of the automatic paint-tile loader.

#include "Preferences.h"

#include <optional>

namespace kalvex {

/// Registered in this order while the library loads, or at the first read when the library
/// was loaded before any preferences existed (a program that links it directly). Each read
/// gives the default while there are no preferences.
struct PatchstatPreferences
{
    static std::optional<Preferences::Float> s_cAccuracy;         ///< "Auto Tile Loader accuracy"
    static std::optional<Preferences::Bool> s_cUseAutoLoader;     ///< "Use Auto Tile Loader"
    static std::optional<Preferences::Bool> s_cLoadProxyTexture;  ///< "Load Proxy Texture"
    static std::optional<Preferences::Float> s_cConservativeness; ///< "LOD Conservativeness"
    static std::optional<Preferences::Float> s_cLoadingTendency;  ///< "Auto Tile Loading Tendency"
    static std::optional<Preferences::Float> s_cMemoryBudget;     ///< "Paint Layer Memory Budget"

    /// Registers the six settings on the current preferences node, once per node.
    static void Register();

    static float Accuracy();
    static bool UseAutoLoader();
    static bool LoadProxyTexture();
    static float Conservativeness();
    static float LoadingTendency();
    static float MemoryBudget();
};

} // namespace kalvex
