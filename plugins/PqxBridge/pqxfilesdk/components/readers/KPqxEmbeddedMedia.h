#pragma once
/// \file KPqxEmbeddedMedia.h
/// What the native readers share to write back the files a native file embeds: the media
/// folder of a read, the target of a stored name inside it, the precomputed file of a stereo
/// camera and the template files of a container.
///
/// Names come from the file being read, so every target stays inside the media folder: a
/// stored name keeps its folders only when it is relative and climbs nowhere, and a template
/// name is refused when a part of it could leave its folder.

#include "core/string/KString.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxCameraStereo;
class KPqxContainer;
class KPqxFile;
class KPqxIOSettings;

namespace KPqxEmbeddedMedia {

inline constexpr const char *cMediaFolderKey = "Import|IncludeGrp|EmbedTexture|EmbededMediaFolder";
inline constexpr const char *cNoMediaFolderText = "Unable to create .pqm folder to extract embedded files.";
/// The container's code that goes with the text above.
inline constexpr int cNoMediaFolderCode = 11;

/// The media folder of the read, made when missing: inside the folder of the media-folder
/// option when it is set, else where the container finds one (a folder set before is kept).
KString ChooseMediaFolder(KPqxFile &pFile, const KPqxIOSettings *pSettings);

/// The components of the path below the media folder that a stored name is written to, split
/// at "/" and "\" with empty and "." components dropped; an absolute name (root, drive or
/// server) or one with a ".." component keeps only its last component. None when the name is
/// empty or its last component is empty, "." or "..", or holds a control character.
std::vector<std::string> TargetComponents(const char *pStoredName);

/// The parts of a dotted template name; none when a part is empty or holds "/", "\" or a
/// control character (so no part can name a folder outside the templates folder).
std::vector<std::string> TemplateNameParts(const char *pDottedName);

/// The "PrecompFileContent" of the current record extracted under the camera's
/// "PrecompFileName" and "RelativePrecompFileName" when both are set; the camera keeps them.
void ExtractStereoPrecompContent(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxCameraStereo &pCamera);

/// The "Content" fields of the current container record written as template files: the first
/// under the container's "containerTemplateName", which the template's "containerTemplatePath"
/// then names, and one more for each further template the parsed file lists. True without
/// "Content", else the last extraction's result (false for a name refused).
bool ExtractContainerTemplates(KPqxFile &pFile, KPqxContainer &pContainer);

} // namespace KPqxEmbeddedMedia

} // namespace pqxsdk_2012_0
