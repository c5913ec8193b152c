#include "writers/KPqxWriterPqx5.h"

#include "fileio/KPqxIO.h"

namespace pqxsdk_2012_0 {

KPqxWriterPqx5::KPqxWriterPqx5(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pId)
    : KPqxUnsupportedWriter(pManager, pId, "PQX 5")
{
    mIOSettings = pExporter.GetIOSettings();
}

bool KPqxWriterPqx5::WriteToFile(KPqxDocument *pDocument, KPqxFile *)
{
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    return FileCreate(nullptr);
}

} // namespace pqxsdk_2012_0
