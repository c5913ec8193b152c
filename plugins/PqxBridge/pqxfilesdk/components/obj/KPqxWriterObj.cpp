// The OBJ writer's life: its files, options, the scene's preparation and the write driver.
#include "obj/KPqxWriterObj.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"
#include "geometry/KPqxMaterials.h"
#include "geometryconversion/KPqxGeometryConverter.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileHandle.h"
#include "system/KPqxFileName.h"
#include "system/KPqxFolderPath.h"
#include "system/KPqxNameHandler.h"
#include "system/KPqxSceneRenamer.h"

#include <cctype>

namespace pqxsdk_2012_0 {

// Both handles live as long as the writer and are reused for successive files. IsFileOpen
// dereferences mObjFile without a test, so it must never be null.
KPqxWriterObj::KPqxWriterObj(KPqxSdkManager &pManager, int pId)
    : KPqxWriter(pManager, pId)
    , mObjFile(KPqxNew<KPqxFileHandle>())
    , mMaterialFile(KPqxNew<KPqxFileHandle>())
{
}

KPqxWriterObj::~KPqxWriterObj()
{
    // The file is closed while its handle still exists, so this has to stay ahead of the deletes.
    // The call is qualified because an override in a derived class is already gone at this point.
    if (IsFileOpen())
        KPqxWriterObj::FileClose();
    mObjFileName = KString();
    KPqxDelete(mObjFile);
    KPqxDelete(mMaterialFile);
    // Write sets this pointer to null after destroying the material itself, so a finished write
    // leaves nothing to destroy here.
    if (mDefaultMaterial)
        mDefaultMaterial->Destroy();
}

bool KPqxWriterObj::FileCreate(const char *pFileName)
{
    if (IsFileOpen())
        FileClose();
    const KString lName(pFileName ? pFileName : "");
    // A null name was turned into an empty one, and both skip the open and end in the same error
    // as a failed open. The previous file has been closed by then in every case.
    if (!lName.IsEmpty()) {
        KPqxMakeFolderOfFile(lName.BufferConst());
        if (mObjFile->Open(lName.BufferConst(), "wt")) {
            mObjFileName = lName;
            return true;
        }
    }
    mError.SetLastErrorID(eFileNotOpened);
    return false;
}

bool KPqxWriterObj::FileClose()
{
    // Close is called just for an open handle. The name is emptied even when the close fails.
    const bool lClosed = !mObjFile->IsOpen() || mObjFile->Close();
    mObjFileName = KString();
    return lClosed;
}

bool KPqxWriterObj::IsFileOpen()
{
    return mObjFile->IsOpen();
}

KString KPqxWriterObj::MaterialFileNameFor(const KString &pObjFileName)
{
    const std::string lName = pObjFileName.BufferConst();
    const size_t lLast = lName.find_last_of("/\\");
    const size_t lStart = lLast == std::string::npos ? 0 : lLast + 1;
    const std::string lExtension = ".obj";
    // The size test comes first so that the subtraction in the loop cannot wrap for names shorter
    // than the extension. "C:/out/Chair.OBJ" has 16 characters and its last component starts at 7;
    // 16 is at least 11, the last four match without regard to case, and the result is
    // "C:/out/Chair.mtl". "a.obj/b" becomes "a.obj/b.mtl".
    bool lObjExtension = lName.size() >= lStart + lExtension.size();
    for (size_t i = 0; lObjExtension && i < lExtension.size(); ++i)
        lObjExtension = std::tolower(static_cast<unsigned char>(lName[lName.size() - lExtension.size() + i])) ==
                        lExtension[i];
    const std::string lStem = lObjExtension ? lName.substr(0, lName.size() - lExtension.size()) : lName;
    return KString((lStem + ".mtl").c_str());
}

bool KPqxWriterObj::PreprocessScene(KPqxScene &pScene)
{
    KPqxSceneRenamer(&pScene).RenameFor(KPqxSceneRenamer::ePlainTextMode);
    // PrepareNode and WriteMesh look for textures in the layer elements of layer 0, so this
    // conversion has to run before either of them.
    KPqxTextureLayerConverter(pScene.GetPqxSdkManager()).ConvertToLayerElements(&pScene);
    return true;
}

void KPqxWriterObj::ReadOptions()
{
    const KPqxIOSettings *lSettings = GetIOSettings();
    // Without settings both options are on. The false that mTriangulate starts with is therefore
    // seen just until the first write reads its options.
    mTriangulate = lSettings ? lSettings->GetBoolProp(cTriangulateOption, true) : true;
    mDeformation = lSettings ? lSettings->GetBoolProp(cDeformationOption, true) : true;
}

void KPqxWriterObj::Put(KPqxFileHandle &pFile, const std::string &pText)
{
    // The text is passed as an argument and not as the format, so a percent sign in a node or
    // material name is written as it stands.
    pFile.Print("%s", pText.c_str());
}

bool KPqxWriterObj::Write(KPqxDocument *pDocument)
{
    KPqxScene *lScene = SceneToWrite(pDocument);
    if (!lScene)
        return false;
    if (!IsFileOpen()) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    PreprocessScene(*lScene);
    ReadOptions();
    // State left by an earlier write is reset, so one writer can write several files. OBJ numbers
    // start at 1 and run through the whole file, which is why the bases are set here and not for
    // each mesh.
    mHasMaterials = false;
    mVertexBase = mUVBase = mNormalBase = 1;
    mEntries.clear();
    mRenamer.Clear();

    KPqxNode *lRoot = lScene->GetRootNode();
    // The whole tree is prepared before the first line goes out, because the "mtllib" line at the
    // top depends on whether any node further down has a material or texture.
    if (lRoot)
        PrepareNode(lRoot);
    Put(*mObjFile, "# \n# Corvell OBJ file\n# Created with Velmora PQX\n# \n");
    if (mHasMaterials) {
        OpenMaterialFile();
        Put(*mObjFile, std::string("mtllib ") + mMaterialFileName.BufferConst() + "\n\n");
        // The default name goes through the renamer right after it was cleared and before
        // WriteNode names any entry, so it has the first claim on that name.
        KPqxNameHandler lDefaultName(cDefaultMaterialName);
        mRenamer.RenameObject(lDefaultName);
        // Created on the manager and not in the scene, so it does not become part of the caller's
        // document. The writer owns it and must destroy it.
        mDefaultMaterial = KPqxSurfaceMaterial::Create(mManager, lDefaultName.GetCurrentName());
    }
    if (lRoot)
        WriteNode(lRoot, *lScene, true);

    if (mDefaultMaterial)
        mDefaultMaterial->Destroy();
    mDefaultMaterial = nullptr;
    // The entries hold plain pointers, among them possibly the default material just destroyed, so
    // they are dropped with it.
    mEntries.clear();
    if (mMaterialFile->IsOpen())
        mMaterialFile->Close();
    mMaterialFileName = KString();
    PostprocessScene(*lScene);
    return true;
}

void KPqxWriterObj::PrepareNode(KPqxNode *pNode)
{
    const KPqxNodeAttribute *lAttribute = pNode->GetNodeAttribute();
    const int lType = lAttribute ? lAttribute->GetAttributeType() : KPqxNodeAttribute::eUnknown;
    if (lType == KPqxNodeAttribute::eMesh || lType == KPqxNodeAttribute::eNurb ||
        lType == KPqxNodeAttribute::ePatch) {
        // WriteNode writes mesh attributes alone, so NURBS and patches are converted whatever the
        // option says. Meshes are triangulated just when the option is on.
        if (lType != KPqxNodeAttribute::eMesh || mTriangulate)
            KPqxGeometryConverter(mManager).TriangulateNodeGeometry(pNode);
        // The attribute is fetched again because triangulating can replace it; lAttribute from
        // above must not be used past that call.
        const auto *lGeometry = KPqxCast<KPqxLayerContainer>(pNode->GetNodeAttribute());
        const KPqxLayer *lLayer = lGeometry ? lGeometry->GetLayer(0) : nullptr;
        const KPqxLayerElementTexture *lTextures =
            lLayer ? lLayer->GetTextures(KPqxLayerElement::eDIFFUSE_TEXTURES) : nullptr;
        if (pNode->GetMaterialCount() > 0 || (lTextures && lTextures->GetDirectArray().GetCount() > 0))
            mHasMaterials = true;
    }
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        if (KPqxNode *lChild = pNode->GetChild(i))
            PrepareNode(lChild);
}

void KPqxWriterObj::OpenMaterialFile()
{
    const KString lPath = MaterialFileNameFor(mObjFileName);
    // Just the last path component goes into the "mtllib" line, so the OBJ and MTL files can be
    // moved together.
    mMaterialFileName = KPqxGetFileName(lPath.BufferConst());
    if (!mMaterialFile->Open(lPath.BufferConst(), "wt"))
        return;
    Put(*mMaterialFile, "# \n# Corvell material file\n# Created with Velmora PQX\n# \n");
}

} // namespace pqxsdk_2012_0
