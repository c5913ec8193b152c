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
};

} // namespace kalvex
