#pragma once
/// \file KPqxReaderNative7Data.h
/// The private state of the version-7 reader: its container file, the tables and maps of the
/// objects of the current read, what was read at open (header scene information, global
/// settings, statistics, class templates), the take and scene information of the read options
/// and the progress of a read.

#include "core/memory/KPqxArray.h"
#include "readers/KPqxIdMap.h"
#include "readers/KPqxNativeReaderFile.h"
#include "readers/KPqxRecordClassCache.h"
#include "system/KPqxNameTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace pqxsdk_2012_0 {

struct KPqxClassInfo;
class KPqxDocumentInfo;
class KPqxError;
class KPqxFile;
class KPqxGlobalSettings;
class KPqxIOSettings;
class KPqxImporter;
class KPqxObject;
class KPqxProgress;
class KPqxReaderNative7;
class KPqxScene;
class KPqxSdkManager;
class KPqxStatistics;
class KPqxTakeInfo;
namespace KPqxClassTemplates {
class Plans;
}

/// The template object of each class read from the Definitions section, by class identity.
using KPqxClassTemplateMap = std::map<const KPqxClassInfo *, KPqxObject *>;

class KPqxReaderNative7Data
{
public:
    /// Creates "TempGlobalSettings" through the manager and takes the importer's settings.
    KPqxReaderNative7Data(KPqxSdkManager &pManager, KPqxImporter &pImporter, KPqxReaderNative7 &pReader,
                          KPqxError &pError);
    /// Deletes the statistics, the settings object, the scene and take information, the
    /// header scene information and the class templates; empties the maps.
    ~KPqxReaderNative7Data();
    KPqxReaderNative7Data(const KPqxReaderNative7Data &) = delete;
    KPqxReaderNative7Data &operator=(const KPqxReaderNative7Data &) = delete;

    /// Destroys every class template and empties the map.
    void ClearClassTemplates();
    /// Deletes every take information record.
    void ClearTakeInfo();

    KPqxFile *mFile = nullptr;
    KPqxSdkManager *mManager;
    KPqxImporter *mImporter;
    KPqxReaderNative7 *mReader;
    KPqxError *mError;
    /// Objects of the current read by their key in the file.
    KPqxNameTable mObjectTable{true, 20};
    /// Objects of the current read by their identifier in the file, and back. Records arrive
    /// type by type, so ids come in no useful order: both are hashed tables, walked (when at
    /// all) in no particular order.
    KPqxIdMap<int64_t, KPqxObject *> mObjectsById;
    KPqxIdMap<KPqxObject *, int64_t> mIdsByObject;
    std::map<int64_t, KPqxObject *> mObjectAuxMap;
    /// Kept for the reader's lifetime.
    std::set<KPqxObject *> mRetainedSet;
    KPqxDocumentInfo *mHeaderSceneInfo = nullptr;
    bool mParseGlobalSettingsOnOpen = false;
    KPqxGlobalSettings *mTempGlobalSettings = nullptr;
    bool mParseDefinitionsOnOpen = true;
    KPqxStatistics *mStatistics = nullptr;
    KPqxClassTemplateMap mClassTemplates;
    /// The classes of the record types met while the Objects section is read.
    KPqxRecordClassCache mRecordClasses;
    /// How the class templates are applied, worked out while the Objects section is read.
    std::unique_ptr<KPqxClassTemplates::Plans> mTemplatePlans;
    KPqxScene *mScene = nullptr;
    KPqxArray<KPqxTakeInfo *> mTakeInfo;
    KPqxDocumentInfo *mSceneInfo = nullptr;
    KPqxIOSettings *mIOSettings;
    KPqxProgress *mProgress = nullptr;
    bool mSuppressProgressSteps = true;
    bool mCancelled = false;
    /// The caller's file object while the file is read through a stream.
    KPqxLentFile mLentFile;
};

} // namespace pqxsdk_2012_0
