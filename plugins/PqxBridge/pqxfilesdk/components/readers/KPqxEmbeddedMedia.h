#pragma once
/// \file KPqxEmbeddedMedia.h
/// Where the native readers write the files a native file embeds ("Content" fields), and the
/// extraction of one such field through the container, which alone touches the disk (last
/// path component only, plain names).

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxIOSettings;

namespace KPqxEmbeddedMedia {

/// The import option naming the folder in which the media folder is made (empty: none).
inline constexpr const char *cFolderOption = "Import|IncludeGrp|EmbedTexture|EmbededMediaFolder";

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

} // namespace KPqxEmbeddedMedia

} // namespace pqxsdk_2012_0
