#pragma once
/// \file KPqxEmbeddedMedia.h
/// Where the native readers write the files a native file embeds ("Content" fields), the
/// extraction of one such field through the container, which alone touches the disk (last
/// path component only, plain names), the target of a stored name of the version-7
/// "Embedding" section, the precomputed file of a stereo camera and the template files of a
/// container.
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

/// The import option naming the folder in which the media folder is made (empty: none).
inline constexpr const char *cFolderOption = "Import|IncludeGrp|EmbedTexture|EmbededMediaFolder";
inline constexpr const char *cNoMediaFolderText = "Unable to create .pqm folder to extract embedded files.";
/// The container's code that goes with the text above.
inline constexpr int cNoMediaFolderCode = 11;

/// The media folder of the read, made when missing: inside the folder the option names when it
/// is set, else where the container finds room. Empty when no folder could be had.
KString ChooseFolder(KPqxFile &pFile, const KPqxIOSettings *pSettings);

/// Extracts the named field of the current block into the folder `ChooseFolder` gives; on
/// success the names become the written file's absolute and relative paths. False, with the
/// names unchanged, when the field is absent or nothing could be written.
bool ExtractField(KPqxFile &pFile, const KPqxIOSettings *pSettings, const char *pField, KString &ioFileName,
                  KString &ioRelativeName);

/// The same without a folder: the container takes its own media folder, or this user's
/// temporary folder for a file without a path (the version-5 records).
bool ExtractFieldToDefaultFolder(KPqxFile &pFile, const char *pField, KString &ioFileName, KString &ioRelativeName);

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
bool ExtractContainerTemplates(KPqxFile &pFile, const KPqxIOSettings *pSettings, KPqxContainer &pContainer);

} // namespace KPqxEmbeddedMedia

} // namespace pqxsdk_2012_0
