// Arbitrary bytes as a container template file: parsed twice by the same template, which must
// give the same references both times, each a string of the file, and end every document and
// string it made; the node helpers read the root of what was parsed.
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "scene/KPqxContainers.h"

#include "PqxFuzzInput.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_container_template", ".template", pData, pSize);
    if (lPath.empty())
        return 0;

    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxContainerTemplate *lTemplate = KPqxContainerTemplate::Create(lManager, "template");
    KPqxArray<KString *> lReferences;
    lTemplate->ParseTemplateFile(lPath.c_str(), &lReferences);
    const int lFirst = lReferences.GetCount();
    // Every reference needs an element of its own: "<extends/>" alone is ten bytes.
    if (size_t(lFirst) * 10 > pSize)
        std::abort();
    lTemplate->ParseTemplateFile(lPath.c_str(), &lReferences);
    if (lReferences.GetCount() != 2 * lFirst)
        std::abort();
    for (int i = 0; i < lFirst; ++i)
        if (!lReferences[i] || !lReferences[i + lFirst] || *lReferences[i] != *lReferences[i + lFirst])
            std::abort();
    if (xmlDocPtr lDocument = lTemplate->GetDocument()) {
        const xmlNode *lRoot = xmlDocGetRootElement(lDocument);
        KPqxContainerTemplate::GetNodeText(lRoot);
        KPqxContainerTemplate::GetNodeAttribute(lRoot, "template");
    }
    for (int i = 0; i < lReferences.GetCount(); ++i) {
        lTemplate->AddExtendTemplatePath(*lReferences[i]);
        KPqxDelete(lReferences[i]);
    }
    if (lTemplate->GetExtendTemplateCount() != lReferences.GetCount() ||
        lTemplate->GetExtendTemplatePath(lReferences.GetCount()) != nullptr)
        std::abort();
    lManager->Destroy();
    return 0;
}
