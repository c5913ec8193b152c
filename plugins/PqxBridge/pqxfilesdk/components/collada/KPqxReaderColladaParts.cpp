// The COLLADA reader's readers of the document's parts that are not read yet: each reads
// nothing and answers "nothing there", so that the driver runs through a whole document.
#include "collada/KPqxReaderCollada.h"

namespace pqxsdk_2012_0 {

KPqxObject *KPqxReaderCollada::ReadShaderImport(xmlNode *)
{
    return nullptr;
}

} // namespace pqxsdk_2012_0
