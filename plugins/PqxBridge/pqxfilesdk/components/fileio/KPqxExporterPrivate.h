#pragma once
/// \file KPqxExporterPrivate.h
/// What an exporter keeps during one export and of a running worker. The worker changes only
/// the progress object (which locks itself) and its worker's flags; the result is read after the
/// worker was joined.

#include "fileio/KPqxIOWorker.h"
#include "system/KPqxProgress.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxExporter;
class KPqxWriter;

struct KPqxExportThreadArgs
{
    KPqxExporter *mExporter;
    KPqxDocument *mDocument;
};

struct KPqxExporterPrivate
{
    KPqxExporterPrivate() = default;
    KPqxExporterPrivate(const KPqxExporterPrivate &) = delete;
    KPqxExporterPrivate &operator=(const KPqxExporterPrivate &) = delete;
    ~KPqxExporterPrivate();

    int mFormat = -1;
    KPqxWriter *mWriter = nullptr;
    /// The export thread with its arguments, its result and the exporting flag.
    KPqxIOWorker<KPqxExportThreadArgs> mWorker;
    KPqxProgress mProgress;
};

} // namespace pqxsdk_2012_0
