// Arbitrary bytes as an OBJ file with its material library, read by the SDK's OBJ reader into
// a scene of a new manager: a scene or a refusal, never a crash, hang or leak. The bytes up to
// a line "%%mtl" become "in.obj", the rest "in.mtl" beside it, in a scratch folder made once.
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "obj/KPqxReaderObj.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <unistd.h>

using namespace pqxsdk_2012_0;

namespace {

const std::string &ObjFuzzFolder()
{
    static const std::string sFolder = [] {
        char aTemplate[] = "/tmp/pqx_obj_fuzz_XXXXXX";
        const char *pMade = mkdtemp(aTemplate);
        if (!pMade)
            std::abort();
        return std::string(pMade);
    }();
    return sFolder;
}

bool ObjFuzzWrite(const std::string &sPath, std::string_view sText)
{
    FILE *pFile = std::fopen(sPath.c_str(), "wb");
    if (!pFile)
        return false;
    const bool bWritten = std::fwrite(sText.data(), 1, sText.size(), pFile) == sText.size();
    return std::fclose(pFile) == 0 && bWritten;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    const std::string_view sInput(reinterpret_cast<const char *>(pData), iSize);
    const std::string_view sMarker = "\n%%mtl\n";
    const size_t iSplit = sInput.find(sMarker);
    const std::string sObj = ObjFuzzFolder() + "/in.obj";
    const std::string sMtl = ObjFuzzFolder() + "/in.mtl";
    std::remove(sMtl.c_str());
    if (!ObjFuzzWrite(sObj, sInput.substr(0, iSplit)))
        return 0;
    if (iSplit != std::string_view::npos && !ObjFuzzWrite(sMtl, sInput.substr(iSplit + sMarker.size())))
        return 0;

    KPqxSdkManager *pManager = KPqxSdkManager::Create();
    if (pManager) {
        KPqxScene *pScene = KPqxScene::Create(pManager, "");
        KPqxReaderObj *pReader = KPqxNew<KPqxReaderObj>(*pManager, 2);
        if (pReader && pScene && pReader->FileOpen(sObj.c_str())) {
            pReader->Read(pScene);
            pReader->FileClose();
        }
        KPqxDelete(pReader);
        pManager->Destroy();
    }
    return 0;
}
