// The media a version-7 file embeds: the "Embedding" section with its files and their
// consumers, the precomputed file of a stereo camera, and the template files of a container.
#include "readers/KPqxReaderNative7.h"

#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxEmbeddedFileSink.h"
#include "readers/KPqxEmbeddedMedia.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxContainers.h"
#include "system/KPqxFolders.h"
#include "system/KPqxXRefManager.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace Media = KPqxEmbeddedMedia;

bool KPqxReaderNative7::ReadEmbedding(KPqxDocument *)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !lFile->FieldReadBegin("Embedding"))
        return true;
    if (!lFile->FieldHasBlock()) {
        lFile->FieldReadEnd();
        return true;
    }
    if (lFile->FieldReadBlockBegin()) {
        KString lFolder;
        for (bool lFirst = true; lFile->FieldReadBegin("File"); lFirst = false) {
            if (lFirst) {
                lFolder = Media::ChooseFolder(*lFile, mIOSettings);
                // A folder named but not made holds nothing either.
                if (lFolder.IsEmpty() || !KPqxFolderExist(lFolder.BufferConst())) {
                    lFile->FieldReadEnd();
                    // The reader's text keeps why the folder was refused, when it was.
                    std::string lText = Media::cNoMediaFolderText;
                    if (lFile->GetLastErrorID() == KPqxFile::eDirectoryNotCreated)
                        lText.append(" ").append(lFile->GetLastErrorString());
                    lFile->GetError().SetLastErrorWithText(Media::cNoMediaFolderCode, Media::cNoMediaFolderText);
                    GetError().SetLastErrorWithText(eUnidentifiedError, lText.c_str());
                    break;
                }
            }
            if (lFile->FieldHasBlock()) {
                if (lFile->FieldReadBlockBegin()) {
                    const KString lStored = lFile->FieldReadStringField("Filename");
                    // A name that gives no file inside the media folder is skipped with its
                    // consumers.
                    std::vector<std::string> lTarget = Media::TargetComponents(lStored.BufferConst());
                    if (!lTarget.empty()) {
                        if (lFile->FieldReadBegin("Content")) {
                            KPqxEmbeddedFileSink lSink(*lFile, lFolder.BufferConst(), std::move(lTarget));
                            lSink.Finish(ReadBinaryData(lSink));
                            lFile->FieldReadEnd();
                        }
                        ReadConsumers(lStored.BufferConst());
                    }
                }
                lFile->FieldReadBlockEnd();
            }
            lFile->FieldReadEnd();
        }
    }
    lFile->FieldReadBlockEnd();
    lFile->FieldReadEnd();
    return true;
}

void KPqxReaderNative7::ReadConsumers(const char *pStoredName)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (!lFile || !lFile->FieldReadBegin("Consumers"))
        return;
    const KString lStored(pStoredName ? pStoredName : "");
    if (lFile->FieldHasBlock()) {
        if (lFile->FieldReadBlockBegin()) {
            while (lFile->FieldReadBegin("Consumer")) {
                const int64_t lId = lFile->FieldReadLong();
                const KString lPath = lFile->FieldReadString();
                const int lIndex = lFile->FieldReadInt();
                lFile->FieldReadEnd();
                KPqxObject *lObject = GetObjectById(lId, mData->mScene);
                KPqxProperty lProperty = lObject ? lObject->FindPropertyHierarchical(lPath.BufferConst()) : KPqxProperty();
                if (!lProperty.IsValid() || lProperty.GetPropertyDataType().GetType() != ePqxString)
                    continue;
                if (KPqxXRefManager::GetUrl(lProperty, lIndex) != lStored) {
                    const KString lValue = ReplaceUrl(lProperty.Get<KString>(ePqxString), lIndex, lStored);
                    lProperty.Set(&lValue, ePqxString);
                }
            }
        }
        lFile->FieldReadBlockEnd();
    }
    lFile->FieldReadEnd();
}

KString KPqxReaderNative7::ReplaceUrl(const KString &pValue, int pIndex, const KString &pName)
{
    const std::string lValue = pValue.BufferConst();
    std::string lResult;
    int lPart = 0;
    size_t lStart = 0;
    for (size_t i = 0; i <= lValue.size(); ++i) {
        if (i < lValue.size() && lValue[i] != '|')
            continue;
        if (i > lStart) {
            if (lPart > 0)
                lResult += '|';
            if (lPart == pIndex)
                lResult += pName.BufferConst();
            else
                lResult.append(lValue, lStart, i - lStart);
            ++lPart;
        }
        lStart = i + 1;
    }
    return KString(lResult.c_str());
}

bool KPqxReaderNative7::ReadStereoPrecompContent(KPqxCameraStereo *pCamera)
{
    if (pCamera && mData && mData->mFile)
        Media::ExtractStereoPrecompContent(*mData->mFile, mIOSettings, *pCamera);
    return true;
}

bool KPqxReaderNative7::ReadContainer(KPqxContainer *pContainer)
{
    if (!pContainer || !mData || !mData->mFile)
        return true;
    mData->mFile->FieldReadIntField("Version", 100);
    ReadObjectProperties(pContainer);
    return Media::ExtractContainerTemplates(*mData->mFile, mIOSettings, *pContainer);
}

} // namespace pqxsdk_2012_0
