// The "Connections" section of version-5 files of the later layout: "OO", "PO" and "OP"
// records by full name, properties by their single name.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxConnectionRules.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ReadConnections(KPqxScene *pScene)
{
    if (!mFile)
        return true;
    KPqxConnectionRules::NamedConnectionRules lRules;
    lRules.mVersion6 = false;
    KPqxConnectionRules::ReadNamedConnections(*mFile, mObjectNameMap, pScene, lRules);
    return true;
}

} // namespace pqxsdk_2012_0
