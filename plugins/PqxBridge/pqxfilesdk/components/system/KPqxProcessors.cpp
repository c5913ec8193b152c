// The processors' walk over an object's properties, and the copy of files objects refer to.
#include "system/KPqxProcessors.h"

#include "core/values/KPqxDataType.h"

#include <filesystem>
#include <system_error>

namespace pqxsdk_2012_0 {

bool KPqxProcessor::ProcessObject(KPqxObject *pObject)
{
    if (!pObject)
        return false;
    bool lAll = true;
    for (KPqxProperty p = pObject->GetFirstProperty(); p.IsValid(); p = pObject->GetNextProperty(p))
        lAll = ProcessProperty(p) && lAll;
    return lAll;
}

bool KPqxProcessor::ProcessProperty(KPqxProperty &)
{
    return true;
}

bool KPqxProcessorXRefCopyUserLibrary::ConstructProperties(bool pForceSet)
{
    KPqxProcessorXRefCopy::ConstructProperties(pForceSet);
    OutputDirectory.DefineWithDefault(this, DTKString, "OutputDirectory", pForceSet, KString());
    CopyExternalAssets.DefineWithDefault(this, DTBool, "CopyExternalAssets", pForceSet, true);
    CopyAllAssets.DefineWithDefault(this, DTBool, "CopyAllAssets", pForceSet, false);
    CopyAbsoluteUrlAssets.DefineWithDefault(this, DTBool, "CopyAbsoluteUrlAssets", pForceSet, false);
    return true;
}

bool KPqxProcessorXRefCopyUserLibrary::ProcessProperty(KPqxProperty &pProperty)
{
    if (!(pProperty.GetPropertyDataType() == DTXRefUrl))
        return true;
    const KString lUrl = pProperty.Get<KString>(ePqxString);
    const KString lFolder = OutputDirectory.Get();
    if (lUrl.IsEmpty() || lFolder.IsEmpty())
        return true;
    namespace fs = std::filesystem;
    std::error_code lError;
    const fs::path lSource(lUrl.BufferConst());
    if (!fs::is_regular_file(lSource, lError))
        return true;
    // Only the file name of the reference goes into the target, so a copy stays in the folder.
    const fs::path lName = lSource.filename();
    if (lName.empty() || lName == "." || lName == "..")
        return true;
    const fs::path lTarget = fs::path(lFolder.BufferConst()) / lName;
    if (fs::exists(fs::symlink_status(lTarget, lError)))
        return true;
    return fs::copy_file(lSource, lTarget, fs::copy_options::none, lError) && !lError;
}

} // namespace pqxsdk_2012_0
