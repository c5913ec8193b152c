#pragma once
// Writes settings files of the older layouts byte by byte, from a node's values and the
// layout tables of the settings file, written out here a second time on purpose: the
// reader is checked against an independent transcription. Records that belong to other
// classes are the stand-ins of RecordingSettings. The fixture files in tests/app/settings
// were made with it.

#include "Preferences.h"

#include <QtCore/QByteArray>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <cstdint>

namespace kalvex::test {

/// Gives every member key a value unlike its default (texts "/fixture/<key>", numbers moved,
/// flags flipped, three mirror planes), flat lighting on, and the stored reminder interval
/// 90000 so that files that count it in milliseconds show the conversion.
void SetDistinctValues(Preferences &cPreferences);

struct SettingsFixture
{
    QByteArray m_aBody;         ///< the preferences body alone
    QByteArray m_aFile;         ///< version, body and the entries after it (versions up to 501)
    QStringList m_aKeys;        ///< the keys the body holds, in file order
    QSet<int> m_aRows;          ///< numbers of the version-dependent body rows written
    int64_t m_iCurveBytes = 0;  ///< bytes of the falloff-curve entry
};

/// The stand-in records the fixtures hold.
constexpr int32_t s_iFixtureBrushes[] = {0x0B000001, 0x0B000002};
constexpr int32_t s_iFixtureCurves[] = {0x0C000001, 0x0C000002};

/// The file of that version and class version (-1: no class table) from the node's values
/// and registered variables.
SettingsFixture WriteSettingsFixture(const Preferences &cPreferences, int iVersion, int iClassVersion);

} // namespace kalvex::test
