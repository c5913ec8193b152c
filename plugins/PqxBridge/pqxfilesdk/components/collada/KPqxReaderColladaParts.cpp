// The COLLADA reader's readers of the document's parts that are not read yet: each reads
// nothing and answers "nothing there", so that the driver runs through a whole document.
#include "collada/KPqxReaderCollada.h"

namespace pqxsdk_2012_0 {

void KPqxReaderCollada::ReadAnimationClips(xmlNode *)
{
}

KPqxNodeAttribute *KPqxReaderCollada::GetController(const KString &, const SymbolList &)
{
    return nullptr;
}

bool KPqxReaderCollada::ImportPropertyAnimation(KPqxProperty &, const KString &, const char *)
{
    return false;
}

bool KPqxReaderCollada::ImportMatrixAnimation(KPqxNode *, const KString &)
{
    return false;
}

KPqxObject *KPqxReaderCollada::ReadShaderImport(xmlNode *)
{
    return nullptr;
}

} // namespace pqxsdk_2012_0
