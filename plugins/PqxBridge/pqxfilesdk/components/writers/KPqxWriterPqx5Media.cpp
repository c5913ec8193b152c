// The version-5 writer's media section: every image file that file textures and camera
// backgrounds name, once, under a media name unique in the file, which those objects take.
#include "writers/KPqxWriterPqx5.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxCamera.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFilePaths.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The media of one write: absolute file names and their media names, in order of first use.
struct KPqxMediaList
{
    std::vector<KString> mFiles;
    std::vector<KString> mNames;

    /// The media name of the file, recorded under the base name made unique (the base name,
    /// then with 1, 2, ... appended) when the file is new. An empty file or base name records
    /// nothing and answers the base name.
    KString NameFor(const KString &pFile, const KString &pBase)
    {
        if (pFile.IsEmpty() || pBase.IsEmpty())
            return pBase;
        for (size_t i = 0; i < mFiles.size(); ++i)
            if (mFiles[i] == pFile)
                return mNames[i];
        KString lName = pBase;
        for (int lNumber = 1; IsTaken(lName); ++lNumber)
            lName = pBase + lNumber;
        mFiles.push_back(pFile);
        mNames.push_back(lName);
        return lName;
    }
    bool IsTaken(const KString &pName) const
    {
        for (const KString &lName : mNames)
            if (lName == pName)
                return true;
        return false;
    }
};

KString KPqxAbsoluteMediaPath(const char *pName)
{
    return pName && *pName ? KPqxMakeFullPath(KPqxGetCurrentDirectory().BufferConst(), pName) : KString();
}

/// Only a regular file is embedded: a folder, device or pipe a document names could make the
/// write hang or read what it must not.
bool KPqxIsRegularMediaFile(const char *pPath)
{
    struct stat lStat;
    return pPath && ::stat(pPath, &lStat) == 0 && S_ISREG(lStat.st_mode);
}

} // namespace

int KPqxWriterPqx5::WriteMedia(KPqxScene &pScene, bool pEmbed)
{
    KPqxMediaList lMedia;
    for (int i = 0; i < pScene.GetTextureCount(); ++i) {
        auto *lTexture = KPqxCast<KPqxFileTexture>(pScene.GetTexture(i));
        if (!lTexture)
            continue;
        const KString lFile = KPqxAbsoluteMediaPath(lTexture->GetFileName());
        lTexture->SetMediaName(lMedia.NameFor(lFile, KPqxGetFileName(lFile.BufferConst(), false)).BufferConst());
    }
    for (int i = 0; i < pScene.GetMemberCount(); ++i) {
        auto *lCamera = KPqxCast<KPqxCamera>(pScene.GetMember(i));
        if (!lCamera)
            continue;
        const KString lFile = KPqxAbsoluteMediaPath(lCamera->GetBackgroundFileName());
        lCamera->SetBackgroundMediaName(lMedia.NameFor(lFile, KPqxGetFileName(lFile.BufferConst(), true)).BufferConst());
    }
    KPqxFile &lFile = *mFile;
    const bool lEmbed = pEmbed && lFile.IsBinary();
    lFile.FieldWriteBegin("Media");
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBegin("Video");
    lFile.FieldWriteBlockBegin();
    for (size_t i = 0; i < lMedia.mFiles.size(); ++i) {
        const char *lPath = lMedia.mFiles[i].BufferConst();
        lFile.FieldWriteBegin("Video");
        lFile.FieldWriteString(lMedia.mNames[i]);
        lFile.FieldWriteBlockBegin();
        lFile.FieldWriteStringField("Type", "Clip");
        if (lEmbed) {
            lFile.FieldWriteIntField("Version", 101);
            lFile.FieldWriteBoolField("OriginalFormat", true);
            lFile.FieldWriteStringField("OriginalFilename", lPath);
        }
        lFile.FieldWriteStringField("Filename", lPath);
        const KString lRelative = lFile.GetRelativeFilePath(lPath);
        lFile.FieldWriteStringField("RelativeFilename", lRelative);
        if (lEmbed) {
            lFile.FieldWriteBegin("Content");
            if (!KPqxIsRegularMediaFile(lPath) || !lFile.WriteEmbeddedFile(lPath, nullptr))
                mWarnings += KString("Could not embed ") + lPath + "\n";
            lFile.FieldWriteEnd();
        }
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    return int(lMedia.mFiles.size());
}

} // namespace pqxsdk_2012_0
