/*
 * Sorts a file's version word into one of four cases and builds the translated sentences that
 * explain a refusal. All sentences share the translation context in CauseTr, and their values are
 * filled in after translation, so a translation may reorder the placeholders.
 */
#include "objectmodel/SceneFileCauses.h"

#include "Stream.h"

#include <QtCore/QCoreApplication>

namespace kalvex::detail {
namespace {

QString CauseTr(const char *pText)
{
    return QCoreApplication::translate("kalvex::SceneFileCauses", pText);
}

} // namespace

VersionWord ClassifyVersionWord(int32_t iVersion)
{
    // The order of the tests matters: 1 and 10001 leave here, 299 leaves at the next test, and the
    // current version itself still counts as readable.
    if (iVersion < s_iOldestStreamVersion || iVersion > s_iLargestPlausibleVersion)
        return VersionWord::NoVersion;
    if (iVersion < s_iOldestSceneVersion)
        return VersionWord::FirstRelease;
    return iVersion > Stream::s_iCurrentVersion ? VersionWord::Newer : VersionWord::Readable;
}

QString NotASceneFileText()
{
    return CauseTr("It is not a Kalvex scene file.");
}

QString NewerVersionText(int32_t iFileVersion)
{
    return CauseTr("It was written by a newer version of Kalvex (file version %1; this version reads up to %2).")
        .arg(iFileVersion)
        .arg(Stream::s_iCurrentVersion);
}

QString NewerClassText(const QString &sClass, int32_t iFileVersion, int32_t iProgramVersion)
{
    return CauseTr("It was written by a newer version of Kalvex (it stores the class %1 in version %2; this version "
                   "reads up to %3).")
        .arg(sClass)
        .arg(iFileVersion)
        .arg(iProgramVersion);
}

QString DamagedText(const QString &sWhat)
{
    return CauseTr("The file is damaged: %1.").arg(sWhat);
}

} // namespace kalvex::detail
