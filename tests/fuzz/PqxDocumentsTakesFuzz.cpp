// Arbitrary bytes opened as a memory container whose documents, references and takes the native
// readers read: the version-7 "Documents" section into a scene, the "References" section of
// versions 7 and 6 with a listener that records every referenced-document event, and the
// header's "Takes" block through the reader the first byte chooses (0: version 7, 1: version 6,
// 2: version 5, by its value modulo 3; bit 2 the container's version-7 mode). The harness works
// in an empty folder of its own, so that relative take file names find nothing. Never a crash,
// a hang or a leak.
#include "PqxFuzzOwnFolder.h"
#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIO.h"
#include "fileio/KPqxIOSettings.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxEventReferencedDocument.h"
#include "readers/KPqxReaderNative5.h"
#include "readers/KPqxReaderNative6.h"
#include "readers/KPqxReaderNative7.h"
#include "readers/KPqxTakeInfo.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Copies of the events, so that every member is read.
struct EventLog
{
    void Record(const KPqxEventReferencedDocument &pEvent)
    {
        mBytes += pEvent.documentName.GetLen() + pEvent.objectType.GetLen() + pEvent.parentDocumentPath.GetLen() +
                  pEvent.filePathUrl.GetLen();
        ++mCount;
    }
    size_t mBytes = 0;
    int mCount = 0;
};

/// Reads the references with a recording listener on the scene, then checks the entries.
template <typename Reader>
void ReadReferences(Reader &pReader, KPqxFile &pFile, KPqxScene &pScene)
{
    EventLog lLog;
    auto lRecord = [&lLog](const KPqxEventReferencedDocument &pEvent) { lLog.Record(pEvent); };
    using Listener = KPqxFunctionListener<KPqxEventReferencedDocument, decltype(lRecord)>;
    auto *lListener = KPqxNew<Listener>(lRecord);
    pScene.Emitter.Attach(lListener);
    KPqxDocumentReferenceMap lReferences;
    pFile.FieldReadResetPosition();
    pReader.ReadReferences(&pScene, lReferences);
    for (int i = 0; i < lReferences.GetCount(); ++i)
        if (lReferences.Find(lReferences.GetAt(i).name.BufferConst()) == nullptr)
            std::abort();
    pScene.Emitter.Detach(lListener);
}

template <typename Reader>
void ReadTakeInfoList(Reader &pReader, KPqxFile &pFile)
{
    pFile.FieldReadResetPosition();
    pReader.ReadTakeInfoList();
    KPqxArray<KPqxTakeInfo *> *lTakes = pReader.GetTakeInfo();
    for (int i = 0; lTakes && i < lTakes->GetCount(); ++i) {
        const KPqxTakeInfo lCopy(*(*lTakes)[i]);
        if (lCopy.importName != lCopy.name)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *pArgc, char ***pArgv)
{
    fuzz::PqxEnterOwnFolder(pArgc, pArgv, "/tmp/fuzz_pqx_documents_takes_XXXXXX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    if (pSize < 2)
        return 0;
    std::vector<unsigned char> lBytes(pData + 1, pData + pSize);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxImporter *lImporter = KPqxImporter::Create(lManager, "importer");
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    lImporter->SetIOSettings(lSettings);
    KPqxScene *lScene = KPqxScene::Create(lManager, "scene");
    KPqxFile lFile;
    lFile.SetVersion7Mode((pData[0] & 4) != 0);
    if (lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, false)) {
        if (lFile.ProjectOpenMainSection()) {
            KPqxReaderNative7 lReader7(*lManager, *lImporter, 0);
            KPqxReaderNative6 lReader6(*lManager, *lImporter, 0);
            KPqxReaderNative5 lReader5(*lManager, *lImporter, 0);
            lReader7.GetData()->mFile = &lFile;
            lReader6.mFile = &lFile;
            lReader5.mFile = &lFile;
            lReader7.ReadDocuments(lScene);
            ReadReferences(lReader7, lFile, *lScene);
            ReadReferences(lReader6, lFile, *lScene);
            switch (pData[0] % 3) {
            case 0:
                ReadTakeInfoList(lReader7, lFile);
                break;
            case 1:
                ReadTakeInfoList(lReader6, lFile);
                break;
            default:
                ReadTakeInfoList(lReader5, lFile);
                break;
            }
            lReader7.GetData()->mFile = nullptr;
            lReader6.mFile = nullptr;
            lReader5.mFile = nullptr;
            lFile.ProjectCloseSection();
        }
        lFile.ProjectClose();
    }
    lImporter->Destroy();
    lSettings->Destroy();
    lManager->Destroy();
    return 0;
}
