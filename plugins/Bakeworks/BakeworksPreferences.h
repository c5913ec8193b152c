#pragma once
// The settings the map-extraction plug-in remembers in the preferences.

#include "Preferences.h"

#include <optional>

namespace kalvex {

/// Registered while the library loads, in a fixed order among the plug-in's classes. A
/// handle stays empty when no preferences node existed at load (a program that links the
/// library without the application); nothing is registered then and the plug-in's code
/// that reads a setting must test the handle.
struct BakeworksPreferences
{
    /// Folders last used for normal and displacement maps.
    static std::optional<Preferences::String> s_cNormalMapsPath;
    static std::optional<Preferences::String> s_cDisplacementMapsPath;
    /// The topology importer's remembered settings.
    static std::optional<Preferences::Bool> s_cApplyToSculptLayer;
    static std::optional<Preferences::Bool> s_cTransferJointWeights;
    static std::optional<Preferences::Bool> s_cTransferSculptLayers;
    static std::optional<Preferences::Bool> s_cSelectDirtyRegions;
    static std::optional<Preferences::Float> s_cSearchDistance;

    /// Registers every setting again on the current preferences node where it is not registered
    /// there: a later main window of the same process makes a node of its own, and the handles
    /// of the node before would point into a node that is gone.
    static void RegisterOnCurrentNode();
    /// Hides the two map folders from the preferences window (displacement, then normal).
    static void HideMapPaths();
    /// Hides the topology importer's five settings from the preferences window.
    static void HideTransferSettings();
};

} // namespace kalvex
