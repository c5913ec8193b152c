#pragma once
/// \file KPqxTakesSection.h
/// The "Takes" blocks that the three native readers read alike: the header's list of takes
/// into the readers' take information and the current take option, and the main section's
/// list, which chooses the takes a read reads (versions 5 and 6) or whose information it
/// stores in the scene (version 7).

#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxFile;
class KPqxIOSettings;
class KPqxScene;
class KPqxTakeInfo;
class KPqxThumbnail;

namespace KPqxTakesSection {

/// Reads the reader's thumbnail of the current block; null when there is none.
using ThumbnailReader = std::function<KPqxThumbnail *()>;
/// Reads the take whose block is the current one into the scene; false when it failed.
using TakeReader = std::function<bool(KPqxTakeInfo &)>;

/// The header's "Takes" block of the current block into the array, which is emptied first,
/// and the current take option: the file's current take when it lists a take of that name,
/// else the first take, else empty. A take with a "FileName" reads its comment and spans from
/// the main section of that file beside the file being read, when it is a regular file that
/// opens; else, in a file of version 2000 or later, from its own block (thumbnail included),
/// and in older files it keeps the defaults.
void ReadTakeInfoList(KPqxFile &pFile, KPqxIOSettings *pSettings, KPqxArray<KPqxTakeInfo *> &pTakeInfo,
                      const ThumbnailReader &pReadThumbnail);

/// The list of a reader that keeps its file, settings and take information as the older
/// readers do, with the reader's own thumbnail reading.
template <class Reader>
void ReadReaderTakeInfoList(Reader &pReader)
{
    if (pReader.mFile)
        ReadTakeInfoList(*pReader.mFile, pReader.GetIOSettings(), pReader.mTakeInfo,
                         [&pReader] { return pReader.ReadSceneThumbnail(); });
}

/// The first record of the name (exact case), or null.
KPqxTakeInfo *FindTakeInfo(const KPqxArray<KPqxTakeInfo *> &pTakeInfo, const KString &pName);

/// The main section's "Takes" block of versions 5 and 6: each take with a selected record of
/// its name and a block is read, and its information stored in the document on success; then
/// "ActiveAnimStackName" names the current take when the document holds its information.
/// False when a take failed (the others are still read).
bool ReadMainTakes(KPqxFile &pFile, KPqxDocument &pDocument, const KPqxArray<KPqxTakeInfo *> &pTakeInfo,
                   const KPqxIOSettings *pSettings, const TakeReader &pReadTake);

/// The main section's "Takes" block of version 7: the information of each take named there
/// with a selected record is stored in the scene.
void StoreMainTakeInfo(KPqxFile &pFile, KPqxScene &pScene, const KPqxArray<KPqxTakeInfo *> &pTakeInfo);

} // namespace KPqxTakesSection

} // namespace pqxsdk_2012_0
