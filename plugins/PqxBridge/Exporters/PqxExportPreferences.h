#pragma once
// The user's settings of the interchange export, in the category "PQX".

#include "Preferences.h"

#include <QtCore/QString>

#include <optional>

namespace kalvex {

/// Registered while the plug-in loads, or at the first read when the plug-in was loaded before
/// any preferences existed (a program that links it directly). Each read gives the default
/// while there are no preferences.
struct PqxExportPreferences
{
    static std::optional<Preferences::Bool> s_cExportAscii;           ///< "Export ASCII PQX"
    static std::optional<Preferences::Bool> s_cLayersAsBlendshapes;   ///< "Export Layers as Blendshapes"
    static std::optional<Preferences::Bool> s_cExportCameras;         ///< "Export Cameras"
    static std::optional<Preferences::Bool> s_cReferenceTextures;     ///< "Reference Textures From .kvx File"
    static std::optional<Preferences::Bool> s_cFlattenPaintLayers;    ///< "Flatten Paint Layers On Export"
    static std::optional<Preferences::Bool> s_cSendPaintLayers;       ///< "Send Paint Layers On Export"
    static std::optional<Preferences::Bool> s_cEmbedTextures;         ///< "Embed Textures On Export"
    static std::optional<Preferences::Bool> s_cProcessSendlinkData;   ///< "Process Sendlink Data", hidden
    static std::optional<Preferences::String> s_cPluginSearchPath;    ///< "PqxPluginSearchPath"

    /// Registers the nine settings on the current preferences node, once per node.
    static void Register();
    /// Hides "Process Sendlink Data" from the preferences window; it is set only by other code
    /// or the settings file.
    static void HideSendlinkData();
    /// The data folder's "Plugins" folder as an absolute path when it exists, else the data
    /// folder itself.
    static QString DefaultPluginSearchPath();

    static bool ExportAscii();
    static bool LayersAsBlendshapes();
    static bool ExportCameras();
    static bool ReferenceTextures();
    static bool FlattenPaintLayers();
    static bool SendPaintLayers();
    static bool EmbedTextures();
    static bool ProcessSendlinkData();
    static QString PluginSearchPath();
};

} // namespace kalvex
