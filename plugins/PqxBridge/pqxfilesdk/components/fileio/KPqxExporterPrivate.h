#pragma once
/// \file KPqxExporterPrivate.h
/// What an exporter keeps during one export and of a running worker. The worker changes only
/// the progress object (which locks itself) and the two atomics; the result is read after the
/// worker was joined.

#include "system/KPqxProgress.h"

#include <atomic>

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxExporter;
class KPqxThread;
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

    /// Waits for the worker and frees it with its arguments; nothing without a worker.
    void ReleaseWorker();

    int mFormat = -1;
    KPqxWriter *mWriter = nullptr;
    KPqxThread *mWorker = nullptr;
    KPqxExportThreadArgs *mWorkerArgs = nullptr;
    std::atomic<bool> mWorkerResult{false};
    std::atomic<bool> mExporting{false};
    KPqxProgress mProgress;
};

} // namespace pqxsdk_2012_0
