#pragma once
// The causes a reader of scene files names when it refuses one: what the first word of the
// file says about it, and the sentences that tell the user.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

/// The oldest version word a stream of this program ever began with; words below it (0, 1 and
/// every negative word) are no version at all.
constexpr int32_t s_iOldestStreamVersion = 2;
/// The oldest version the scene loader reads; the first release wrote the older ones.
constexpr int32_t s_iOldestSceneVersion = 300;
/// Words further above the current version than any release could come are no version either
/// (the newest release writes 505); class versions are bounded alike.
constexpr int32_t s_iLargestPlausibleVersion = 10000;

/// What the version word of a scene file says.
enum class VersionWord
{
    NoVersion,    ///< not a version: the file is no scene file (or its first bytes are damaged)
    FirstRelease, ///< a version of the first release, which this program does not read
    Readable,     ///< a version this program reads
    Newer         ///< a version of a newer release
};
VersionWord ClassifyVersionWord(int32_t iVersion);

/// "It is not a Kalvex scene file."
QString NotASceneFileText();
/// The file was written by a newer release: the version read from it and the newest this
/// program reads.
QString NewerVersionText(int32_t iFileVersion);
/// The file stores a class in a newer version than this program writes.
QString NewerClassText(const QString &sClass, int32_t iFileVersion, int32_t iProgramVersion);
/// "The file is damaged: <what>."
QString DamagedText(const QString &sWhat);

} // namespace kalvex::detail
