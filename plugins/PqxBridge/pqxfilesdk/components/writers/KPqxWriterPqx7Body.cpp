// The version-7 writer's body: the sections of a file in their fixed order, and how a failing
// container stops the sections after it.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxScenePasses.h"
#include "core/manager/KPqxClassSet.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxFileVersion.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxGeometries.h"
#include "scene/KPqxGlobalSettings.h"
#include "scene/KPqxLight.h"
#include "writers/KPqxWriterPqx7Options.h"
#include "writers/KPqxWriterPqx7State.h"

namespace pqxsdk_2012_0 {

namespace {

bool Pqx7BoolOption(const KPqxWriterPqx7State &pState, const char *pName, bool pDefault)
{
    return pState.mIOSettings ? pState.mIOSettings->GetBoolProp(KPqxPqx7Option(pName).BufferConst(), pDefault)
                              : pDefault;
}

} // namespace

bool KPqxWriterPqx7::WriteBody(KPqxDocument *pDocument, KPqxFile *pFile)
{
    return WriteBodySections(pDocument, pFile, false);
}

bool KPqxWriterPqx7::WriteBodyThroughObjects(KPqxDocument *pDocument, KPqxFile *pFile)
{
    return WriteBodySections(pDocument, pFile, true);
}

bool KPqxWriterPqx7::WriteBodySections(KPqxDocument *pDocument, KPqxFile *pFile, bool pThroughObjects)
{
    KPqxWriterPqx7State &s = *mState;
    if (!pDocument) {
        mError.SetLastErrorID(eInvalidDocumentHandle);
        return false;
    }
    s.mDocument = pDocument;
    s.mScene = KPqxCast<KPqxScene>(pDocument);
    KPqxFile *lOwnFile = s.mFile;
    if (pFile) {
        s.mFile = pFile;
    } else if (!s.mFile) {
        mError.SetLastErrorID(eFileNotCreated);
        return true;
    }
    SetCompressionOptions();
    // Nothing the passes below do makes an object an instance of another. The members' summary
    // gathered on the way serves the header too.
    s.mHasInstances = HasInstances(*pDocument, s.mDocumentClasses);
    bool lOk = WriteHeader();
    s.mWrittenObjects.Clear();
    const bool lCollapse = Pqx7BoolOption(s, "COLLAPSE EXTERNALS", true);
    if (lCollapse && !CollapseExternals()) {
        // Written without the outside objects the file would lose them: the write stops, and
        // what was moved so far goes back at the end.
        if (lOk)
            mError.SetLastErrorWithText(eUnidentifiedError, "Could not collapse external documents");
        lOk = false;
    }
    // The passes act on the geometries, file textures and lights of the document: those a
    // summary of its members shows to be absent are not looked for.
    if (s.mScene && s.mDocumentClasses.KeptHolds(*s.mScene, KPqxGeometry::ClassId)) {
        ConnectMaterialsToNodes(s.mScene);
        ConnectTexturesToNodes(s.mScene);
    }
    if (s.mDocumentClasses.KeptHolds(*pDocument, KPqxFileTexture::ClassId) ||
        KPqxClassSet::AnyInstanceOf(KPqxLight::ClassId))
        pDocument->CreateVideosForFiles();
    // From here on the sections only read the documents' membership.
    s.mDocumentClasses.Begin();
    if (lOk)
        lOk = WriteDocumentsDescription();
    s.mDocumentReferences = std::make_unique<KPqxDocumentReferenceList>();
    if (lOk)
        lOk = WriteDocumentReferences();
    if (lOk) {
        WriteDefinitions();
        if (CheckSectionError()) {
            lOk = false;
        } else {
            WriteObjects();
            if (CheckSectionError()) {
                lOk = false;
            } else if (s.mCancelled) {
                // A cancelled write is a failed one: its close then drops the file it began.
                mError.SetLastErrorWithText(eUnidentifiedError,
                                            s.mFile->GetError().GetMessageText(KPqxFile::eOperationCanceled));
                lOk = false;
            }
        }
    }
    if (!pThroughObjects) {
        SetPasswordOption();
        if (lOk) {
            WriteConnections();
            lOk = !CheckSectionError();
        }
        if (lOk && Pqx7BoolOption(s, "Animation", true)) {
            WriteTakes();
            CheckSectionError();
        }
    }
    s.mDocumentClasses.End();
    if (pFile)
        s.mFile = lOwnFile;
    else
        s.mFile->ProjectCloseSection();
    if (lCollapse)
        RestoreExternals();
    s.mHasInstances = true;
    s.mWrittenObjects.Clear();
    return true;
}

bool KPqxWriterPqx7::WriteHeader()
{
    KPqxFile &lFile = *mState->mFile;
    if (lFile.WriteFileStart()) {
        KPqxFileHeaderInfo lInfo;
        lFile.BeginHeaderExtension();
        lFile.WriteHeaderExtensionFields(&lInfo);
        if (KPqxDocumentInfo *lDocumentInfo = mState->mDocument->GetDocumentInfo())
            WriteSceneInfo(*lDocumentInfo);
        lFile.EndHeaderExtension();
        if (lFile.IsBinary())
            lFile.WriteNullRecord();
        lFile.BeginSectionWrite();
        // Files of a minor version or revision above 0 carry the global settings here.
        int lMajor = 0, lMinor = 0, lRevision = 0;
        KPqxSplitFileVersion(lFile.GetSectionVersion(0), lMajor, lMinor, lRevision);
        if (KPqxGlobalSettings *lSettings = (lMinor > 0 || lRevision > 0) ? SceneGlobalSettings() : nullptr)
            WriteGlobalSettings(*lSettings);
        if (lFile.GetLastErrorID() == -1)
            return true;
    }
    const int lCode = lFile.GetLastErrorID();
    const int lWriterCode = lCode == KPqxFile::eFileCorrupted    ? eFileCorrupted
                            : lCode == KPqxFile::eFileNotCreated ? eFileNotCreated
                                                                 : eUnidentifiedError;
    mError.SetLastErrorWithText(lWriterCode, lFile.GetLastErrorString());
    return false;
}

KPqxGlobalSettings *KPqxWriterPqx7::SceneGlobalSettings() const
{
    KPqxScene *lScene = mState->mScene;
    if (!lScene)
        return nullptr;
    // The scene's first member of the class, found in the members' summary when one was kept.
    KPqxObject *lFound = nullptr;
    if (mState->mDocumentClasses.KeptFirstOf(*lScene, KPqxGlobalSettings::ClassId, lFound))
        return static_cast<KPqxGlobalSettings *>(lFound);
    return lScene->GetGlobalSettings();
}

bool KPqxWriterPqx7::CheckSectionError()
{
    if (mState->mFile->GetLastErrorID() == -1)
        return false;
    mError.SetLastErrorID(eOutOfDiskSpace);
    return true;
}

void KPqxWriterPqx7::WriteEmptySection(const char *pName)
{
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBegin(pName);
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
