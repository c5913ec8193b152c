// The version-5 reader's scene information: read from the summary record, from the
// "SceneGenericPersistence" block and from "SceneInfo" records, written into the summary
// record; pixels one integer a byte and no property blocks.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxNativeReadSteps.h"
#include "readers/KPqxSceneInfoBlock.h"

namespace pqxsdk_2012_0 {

namespace {

constexpr KPqxSceneInfoBlock::Format cVersion5Format{false, nullptr};

} // namespace

KPqxDocumentInfo *KPqxReaderNative5::ReadSceneInfo()
{
    return mFile ? KPqxSceneInfoBlock::ReadSceneInfo(*mFile, mManager, cVersion5Format) : nullptr;
}

KPqxDocumentInfo *KPqxReaderNative5::ReadDocumentInfo(const KString &pType)
{
    return mFile ? KPqxSceneInfoBlock::ReadDocumentInfo(*mFile, mManager, pType, cVersion5Format) : nullptr;
}

KPqxThumbnail *KPqxReaderNative5::ReadSceneThumbnail()
{
    return mFile ? KPqxSceneInfoBlock::ReadSceneThumbnail(*mFile, mManager, cVersion5Format) : nullptr;
}

void KPqxReaderNative5::WriteSceneInfo(const KPqxDocumentInfo *pInfo)
{
    if (mFile)
        KPqxSceneInfoBlock::WriteSceneInfo(*mFile, pInfo);
}

bool KPqxReaderNative5::WriteSceneThumbnail(const KPqxThumbnail *pThumbnail)
{
    if (mFile)
        KPqxSceneInfoBlock::WriteSceneThumbnail(*mFile, pThumbnail);
    return true;
}

KPqxDocumentInfo *KPqxReaderNative5::ReadSceneGenericPersistence()
{
    if (!mFile || !mFile->FieldReadBegin("SceneGenericPersistence"))
        return nullptr;
    KPqxDocumentInfo *lInfo = nullptr;
    if (mFile->FieldHasBlock()) {
        if (mFile->FieldReadBlockBegin())
            lInfo = ReadSceneInfo();
        mFile->FieldReadBlockEnd();
    }
    mFile->FieldReadEnd();
    return lInfo;
}

void KPqxReaderNative5::ReadSceneGenericPersistenceIntoDocument(KPqxScene *pScene)
{
    if (KPqxDocumentInfo *lInfo = pScene ? ReadSceneGenericPersistence() : nullptr)
        pScene->SetDocumentInfo(lInfo);
    // Older files keep their poses in the same block: character poses with the option, bind
    // and rest poses always.
    if (!pScene || !mFile || !mFile->IsBeforeVersion6() ||
        !mFile->FieldReadBeginInstance("SceneGenericPersistence", 0))
        return;
    KPqxFieldBlocks::InBlock(*mFile, [&] {
        const bool lCharacters = KPqxNativeReadSteps::Option(mIOSettings, KPqxNativeReadSteps::cCharacterKey);
        if (!lCharacters || ReadPoseSection(pScene) == 0)
            ReadBindAndRestPoses(pScene);
    });
    mFile->FieldReadEnd();
}

} // namespace pqxsdk_2012_0
