#pragma once
// The picking plug-in, loaded once per test program through the plug-in loader.

#include "app/PluginLoader.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace kalvex::test {

/// Loads the picking plug-in (once per process); from then on every new `Picker` child is the
/// plug-in's.
inline void LoadPickingPlugin()
{
    static bool s_bLoaded = false;
    if (s_bLoaded)
        return;
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Rayforest.kvp"), cFolder.filePath(QStringLiteral("Rayforest.kvp"))));
    detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')});
    s_bLoaded = true;
}

} // namespace kalvex::test
