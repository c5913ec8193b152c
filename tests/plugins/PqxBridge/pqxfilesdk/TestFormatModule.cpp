// A module of file formats for the registry tests: a batch of two, "mod1" and the native
// "mod2", the writer's first format with one version. It exports the entries its build names:
// PQX_TEST_FORMATS_READER the reader pair, PQX_TEST_FORMATS_WRITER the writer pair, and
// PQX_TEST_FORMATS_PARTIAL one entry of each pair only. Its create entries record their call and
// build nothing. It links nothing of the SDK.
#include "TestFormatModule.h"

namespace pqxsdk_2012_0 {
class KPqxExporter;
class KPqxImporter;
class KPqxReader;
class KPqxSdkManager;
class KPqxWriter;
} // namespace pqxsdk_2012_0

using namespace pqxsdk_2012_0;

namespace {

PqxTestFormatLog s_Log;

const void *FormatInfo(int pRequest, int pIndex)
{
    static const char *const sExtensions[] = {"mod1", "mod2", nullptr};
    static const char *const sDescriptions[] = {"Module format one (*.mod1)", "Module format two (*.mod2)"};
    static const char *const sVersions[] = {"MOD100", nullptr};
    static const bool sNative = true;
    switch (pRequest) {
    case 0:
        return sExtensions;
    case 1:
        return sDescriptions;
    case 2:
        return pIndex == 0 ? sVersions : nullptr;
    case 59367:
        return pIndex == 1 ? &sNative : nullptr;
    default:
        return nullptr;
    }
}

void *RecordCreate(int pSubIndex, int pId)
{
    ++s_Log.mCreates;
    s_Log.mSubIndex = pSubIndex;
    s_Log.mId = pId;
    return nullptr;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) PqxTestFormatLog *PqxTestFormatRecord()
{
    return &s_Log;
}

#if defined(PQX_TEST_FORMATS_READER) || defined(PQX_TEST_FORMATS_PARTIAL)
__attribute__((visibility("default"))) const void *GetInfoReader(int pRequest, int pIndex)
{
    return FormatInfo(pRequest, pIndex);
}
#endif

#if defined(PQX_TEST_FORMATS_READER)
__attribute__((visibility("default"))) KPqxReader *CreateReader(KPqxSdkManager &, KPqxImporter &, int pSubIndex,
                                                                 int pId)
{
    return static_cast<KPqxReader *>(RecordCreate(pSubIndex, pId));
}
#endif

#if defined(PQX_TEST_FORMATS_WRITER) || defined(PQX_TEST_FORMATS_PARTIAL)
__attribute__((visibility("default"))) KPqxWriter *CreateWriter(KPqxSdkManager &, KPqxExporter &, int pSubIndex,
                                                                 int pId)
{
    return static_cast<KPqxWriter *>(RecordCreate(pSubIndex, pId));
}
#endif

#if defined(PQX_TEST_FORMATS_WRITER)
__attribute__((visibility("default"))) const void *GetInfoWriter(int pRequest, int pIndex)
{
    return FormatInfo(pRequest, pIndex);
}
#endif
}
