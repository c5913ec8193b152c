#pragma once
/// \file KPqxNativeSummaryFields.h
/// What the version-5 and version-6 writers share of their summary and takes sections: the
/// template mark of a scene, the summary's content counts and list of takes, and the name of a
/// take's file.

#include "core/string/KString.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxIOSettings;
class KPqxScene;
class KPqxThumbnail;

/// The take's file name: the stack name with blanks and tabs made '_', then ".tak".
KString KPqxTakeFileName(const KString &pStackName);

/// Whether a node of the scene has "~pqxexport~" as the part of its prefixed name after the
/// last ':'.
bool KPqxIsTemplateScene(const KPqxScene &pScene);

/// The first fields of the summary: "Version" 101, "Template" (also kept as the "Template"
/// option of the settings, when there are any) and "PasswordProtection" as the main section
/// recorded it.
void KPqxWriteSummaryHead(KPqxFile &pFile, KPqxIOSettings *pSettings, const KPqxScene &pScene, bool pPasswordRecorded);

/// The summary's "ContentCount": its version (a string), the nodes below the root, the
/// characters, the constraints as counted by the writer and the media.
void KPqxWriteSummaryContentCount(KPqxFile &pFile, const KPqxScene &pScene, int pConstraintCount, int pMediaCount);

/// The summary's "Takes": its version, the current take and, for each stack but "Default"
/// whose take information is selected, a "Take" with its comments, stored spans and thumbnail
/// (written by the writer's own thumbnail block).
void KPqxWriteSummaryTakes(KPqxFile &pFile, const KPqxScene &pScene,
                           const std::function<void(KPqxThumbnail *)> &pWriteThumbnail);

} // namespace pqxsdk_2012_0
