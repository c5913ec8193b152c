// The COLLADA reader's life: its file, the parsed document and the read driver.
#include "collada/KPqxReaderCollada.h"

#include "collada/DaeMessages.h"
#include "collada/DaeNavigation.h"
#include "collada/DaeNumericLocale.h"
#include "core/documents/KPqxDocumentInfo.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxSystemFile.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxGlobalSettings.h"
#include "system/KPqxXmlParsing.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>


namespace pqxsdk_2012_0 {

namespace {

const char *const cColladaUnparsable = "Unable to parse xml/dae file\n";

// Entities are never needed by COLLADA; their references would be expanded by every text read.
bool DeclaresEntities(xmlDoc *pDocument)
{
    const xmlDtd *lSubset = xmlGetIntSubset(pDocument);
    return lSubset && (lSubset->entities || lSubset->pentities);
}

// Stops the parse at the first entity declaration: with the size limits lifted, libxml2 no
// longer bounds how far nested entities expand, so a few declarations could make gigabytes of
// text before the document could be refused.
void RefuseEntityDeclaration(void *pContext, const xmlChar *, int, const xmlChar *, const xmlChar *, xmlChar *)
{
    auto *lContext = static_cast<xmlParserCtxtPtr>(pContext);
    lContext->wellFormed = 0;
    xmlStopParser(lContext);
}

// Stops the parse at its first error: such a document is refused anyway, and a parser going on
// after an error declares entities even without the handler above.
void StopAtFirstError(void *pContext, xmlErrorPtr pError)
{
    if (pError && pError->level >= XML_ERR_ERROR)
        xmlStopParser(static_cast<xmlParserCtxtPtr>(pContext));
}

// The document parsed with the size limits lifted and every entity declaration refused; null
// when it cannot be read, is not well-formed or declares an entity.
xmlDocPtr ReadColladaDocument(const char *pFileName)
{
    xmlParserCtxtPtr lContext = xmlNewParserCtxt();
    if (!lContext)
        return nullptr;
    lContext->sax->entityDecl = &RefuseEntityDeclaration;
    lContext->sax->serror = &StopAtFirstError;
    xmlDocPtr lDocument = xmlCtxtReadFile(lContext, pFileName, nullptr, cPqxXmlParseOptions | XML_PARSE_HUGE);
    if (lDocument && (!lContext->wellFormed || DeclaresEntities(lDocument))) {
        xmlFreeDoc(lDocument);
        lDocument = nullptr;
    }
    xmlFreeParserCtxt(lContext);
    return lDocument;
}

} // namespace

const KPqxReaderCollada::LibraryPair KPqxReaderCollada::cLibraries[eLibraryCount] = {
    {"library_effects", "effect"},         {"library_materials", "material"}, {"library_images", "image"},
    {"library_geometries", "geometry"},    {"library_controllers", "controller"}, {"library_lights", "light"},
    {"library_cameras", "camera"},         {"library_nodes", "node"},         {"library_animations", "animation"},
};

KPqxReaderCollada::KPqxReaderCollada(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
    , mFile(KPqxNew<KPqxSystemFile>())
{
}

KPqxReaderCollada::~KPqxReaderCollada()
{
    if (IsFileOpen())
        KPqxReaderCollada::FileClose();
    ForgetOpenedDocument();
    KPqxDelete(mFile);
}

void KPqxReaderCollada::ForgetOpenedDocument()
{
    FreeDocument();
    for (int i = mTakeInfos.GetCount() - 1; i >= 0; --i)
        KPqxDelete(mTakeInfos[i]);
    mTakeInfos.Clear();
    mClips.clear();
    mDefaultAnimLayer = nullptr;
    // The settings and information objects belong to the manager (and may be a scene's by
    // now): they are only no longer this document's.
    mGlobalSettings = nullptr;
    mDocumentInfo = nullptr;
}

bool KPqxReaderCollada::FileOpen(const char *pFileName)
{
    if (IsFileOpen())
        FileClose();
    if (!pFileName || !mFile || !mFile->Open(pFileName, "rt")) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mFileName = pFileName;
    ForgetOpenedDocument();
    // The arrays of a large mesh are text nodes far beyond libxml2's default 10 MB limit, so
    // the size limits are lifted for these documents; entity declarations stop the parse and
    // the node reader bounds its own nesting.
    mDocument = ReadColladaDocument(pFileName);
    if (!mDocument) {
        mError.SetLastErrorWithText(eFileCorrupted, cColladaUnparsable);
        ReportError(cColladaUnparsable);
        return false;
    }
    mRoot = xmlDocGetRootElement(mDocument);
    if (xmlNode *lAsset = DaeFindChild(mRoot, "asset")) {
        mGlobalSettings = KPqxGlobalSettings::Create(mManager, "");
        mDocumentInfo = KPqxDocumentInfo::Create(mManager, "");
        ReadAsset(lAsset);
    }
    ReadAnimationClips(mRoot);
    return true;
}

bool KPqxReaderCollada::FileClose()
{
    if (!IsFileOpen()) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    const bool lClosed = mFile->Close();
    mFileName.Clear();
    return lClosed;
}

bool KPqxReaderCollada::IsFileOpen()
{
    return mFile && mFile->IsOpen();
}

bool KPqxReaderCollada::GetReadOptions(bool)
{
    return true;
}

bool KPqxReaderCollada::Read(KPqxDocument *pDocument)
{
    if (!AcceptsSceneDocument(pDocument))
        return false;
    bool lRead;
    {
        const DaeNumericLocale lNumbers;
        lRead = mRoot && ReadDocument(static_cast<KPqxScene *>(pDocument), mRoot);
    }
    if (!lRead) {
        mError.SetLastErrorWithText(eFileCorrupted, cColladaUnparsable);
        ReportError(cColladaUnparsable);
    }
    FreeDocument();
    return lRead;
}

bool KPqxReaderCollada::GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit)
{
    if (!mGlobalSettings)
        return false;
    if (outAxisSystem)
        *outAxisSystem = mGlobalSettings->GetAxisSystem();
    if (outSystemUnit)
        *outSystemUnit = mGlobalSettings->GetSystemUnit();
    return true;
}

KPqxArray<KPqxTakeInfo *> *KPqxReaderCollada::GetTakeInfo()
{
    return &mTakeInfos;
}

void KPqxReaderCollada::ReportError(const KString &pMessage)
{
    DaeReportError(mManager, pMessage);
}

void KPqxReaderCollada::ReportWarning(const KString &pMessage)
{
    DaeReportWarning(mManager, pMessage);
}

void KPqxReaderCollada::FreeDocument()
{
    if (mDocument)
        xmlFreeDoc(mDocument);
    mDocument = nullptr;
    mRoot = nullptr;
    mIdIndex.clear();
    mSourceIndex.clear();
    mAnimationIndex.clear();
    mSkins.clear();
    mControllersReading.clear();
}

} // namespace pqxsdk_2012_0
