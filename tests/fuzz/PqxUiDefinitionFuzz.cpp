// Arbitrary bytes as a UI definition file: parsed by the SDK's XML services, imported and
// validated with a manager of their own; nothing crashes or leaks, and a definition that comes
// back carries the name of its file.
#include "core/documents/KPqxUIDefinitions.h"
#include "core/manager/KPqxSdkManager.h"
#include "system/KPqxXmlServices.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxXmlServices lXml;
    xmlNodePtr lRoot = lXml.ReadMemory(reinterpret_cast<const char *>(pData), pSize);
    if (!lRoot)
        return 0;
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxUIImporter *lImporter = KPqxUIImporter::Create(lManager, "importer");
    lImporter->Validate(lRoot);
    if (KPqxUIDefinition *lDefinition = lImporter->ImportDocument(lRoot, "/fuzz/page.xml"))
        if (std::strcmp(lDefinition->GetName(), "page") != 0)
            std::abort();
    lManager->Destroy();
    return 0;
}
