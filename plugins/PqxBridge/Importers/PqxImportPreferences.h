#pragma once
// The user's settings of the interchange import, in the category "PQX".

#include "Preferences.h"

#include <optional>

namespace kalvex {

/// Registered while the plug-in loads, when preferences exist; the handles stay empty otherwise.
struct PqxImportPreferences
{
    static std::optional<Preferences::Bool> s_cImportMaterials;   ///< "Import Materials And Textures"
    static std::optional<Preferences::Bool> s_cImportJoints;      ///< "Import Joints"
    static std::optional<Preferences::Integer> s_cSmoothWeights;  ///< "Smooth Joint Weights"

    /// Registers the three settings on the current preferences node, once per node.
    static void Register();

    /// The current values; their defaults while no preferences exist.
    static bool ImportMaterials();
    static bool ImportJoints();
    /// The smoothing amount clamped to 0 to 100: the stored value is the user's or the
    /// settings file's, and the smoothing takes nothing outside that range.
    static int SmoothJointWeights();
};

} // namespace kalvex
