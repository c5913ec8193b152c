#pragma once
/// \file KPqxImporterPrivate.h
/// What an importer keeps of its opened file and of a running worker. The worker changes only
/// the progress object (which locks itself) and its worker's flags; the result is read after the
/// worker was joined.

#include "fileio/KPqxIOWorker.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "readers/KPqxStatistics.h"
#include "system/KPqxProgress.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxImporter;
class KPqxReader;

struct KPqxImportThreadArgs
{
    KPqxImporter *mImporter;
    KPqxDocument *mDocument;
};

struct KPqxImporterPrivate
{
    KPqxImporterPrivate() = default;
    KPqxImporterPrivate(const KPqxImporterPrivate &) = delete;
    KPqxImporterPrivate &operator=(const KPqxImporterPrivate &) = delete;
    ~KPqxImporterPrivate();

    /// Joins and frees a worker, ends the reader, and the file data go back to their defaults.
    void Reset();
    /// Ends the reader; the file data go back to their defaults. The worker is left alone, so
    /// that a read on the worker can reopen the file.
    void ResetFile();

    int mFormat = -1;
    KPqxReader *mReader = nullptr;
    KString mMediaFolder;
    bool mReadGlobalSettingsOnOpen = false;
    KPqxAxisSystem mAxisSystem;
    KPqxSystemUnit mSystemUnit;
    int mTimeMode = 0;
    bool mReadStatisticsOnOpen = true;
    KPqxStatistics mStatistics;
    /// The import thread with its arguments, its result and the importing flag.
    KPqxIOWorker<KPqxImportThreadArgs> mWorker;
    KPqxProgress mProgress;
};

} // namespace pqxsdk_2012_0
