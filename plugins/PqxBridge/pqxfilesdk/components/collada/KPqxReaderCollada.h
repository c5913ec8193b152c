#pragma once
/// \file KPqxReaderCollada.h
/// The reader of COLLADA 1.4 documents. Opening parses the whole document (an untrusted file:
/// no network, no entities, libxml2's limits) and reads its asset and animation clips; reading
/// indexes the libraries, sources and animation channels and reads the instanced visual scene
/// into the SDK scene, then frees the document. Messages go to the manager's user notification.

#include "collada/DaeParamScope.h"
#include "collada/DaeSource.h"
#include "core/memory/KPqxArray.h"
#include "core/string/KString.h"
#include "readers/KPqxReader.h"

#include <libxml/tree.h>

#include <map>
#include <set>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimLayer;
class KPqxDocumentInfo;
class KPqxGlobalSettings;
class KPqxNode;
class KPqxObject;
class KPqxScene;
class KPqxSystemFile;
class KPqxTakeInfo;

class KPqxReaderCollada : public KPqxReader
{
public:
    /// A library element and the item elements it holds.
    struct LibraryPair
    {
        const char *mLibrary;
        const char *mItem;
    };
    /// The library kinds, in the order they are indexed.
    enum ELibrary
    {
        eEffects,
        eMaterials,
        eImages,
        eGeometries,
        eControllers,
        eLights,
        eCameras,
        eNodes,
        eAnimations,
        eLibraryCount
    };
    static const LibraryPair cLibraries[eLibraryCount];

    /// An indexed library item and the SDK object made from it, once made.
    struct IndexedElement
    {
        xmlNode *mElement = nullptr;
        KPqxObject *mObject = nullptr;
    };
    /// One animation clip: its id, the ids of the animations it instances and its layer.
    struct Clip
    {
        KString mId;
        std::set<KString> mAnimations;
        KPqxAnimLayer *mLayer = nullptr;
    };

    KPqxReaderCollada(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderCollada() override;

    using KPqxReader::FileOpen;
    /// Opens the file and parses it; false with code 3 when it cannot be opened, with code 0 and
    /// "Unable to parse xml/dae file\n" (reported) when it is no document (the file then stays
    /// open). A document whose DTD declares entities is refused the same way.
    bool FileOpen(const char *pFileName) override;
    /// False with code 3 when no file is open.
    bool FileClose() override;
    bool IsFileOpen() override;
    /// The reader has no options of its own.
    bool GetReadOptions(bool pParse = true) override;
    /// Reads the parsed document into the scene and frees it. False with code 7 for no document
    /// and 8 for one that is no scene; false with code 0 and the parse text (reported) when there
    /// is no parsed document or its root is not "COLLADA". Numbers are read with a point for the
    /// calling thread, whatever the process locale, which stays as it was.
    bool Read(KPqxDocument *pDocument) override;
    /// The axis system and unit of the opened document's asset; false, outputs left, without.
    bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit) override;
    /// The takes of the opened document's animation clips.
    KPqxArray<KPqxTakeInfo *> *GetTakeInfo() override;

    /// "ERROR: " or "Warning: " and the text under the manager's reading-or-writing entry, once.
    void ReportError(const KString &pMessage);
    void ReportWarning(const KString &pMessage);

    /// The SDK object of the library item of the id, made at the first request and kept, except
    /// for library nodes, which make a new node tree at every request. Null, reported, for an
    /// id the index does not hold.
    KPqxObject *GetLibraryObject(const LibraryPair &pLibrary, const KString &pId);

    /// The open file's name; empty when none is open.
    const KString &GetFileName() const { return mFileName; }
    /// The indexes of the document being read (they point into it and end with it).
    const std::map<KString, IndexedElement> &GetIdIndex() const { return mIdIndex; }
    const DaeSourceMap &GetSourceIndex() const { return mSourceIndex; }
    const std::map<KString, std::vector<xmlNode *>> &GetAnimationIndex() const { return mAnimationIndex; }

protected:
    /// The read steps of an opened document, in this order.
    virtual bool ReadDocument(KPqxScene *pScene, xmlNode *pRoot);
    /// Warns of a version before 1.4 or from 1.5 on; every version is read.
    bool CheckVersion(const KString &pVersion);
    /// The visual scene that the scene instances, read into the scene; false, reported, when the
    /// document names none or lacks it.
    bool ReadScene(xmlNode *pRoot);
    KPqxObject *CreateLibraryObject(const LibraryPair &pLibrary, xmlNode *pElement);

    /// The items of the first library element of each kind, by id.
    void BuildLibraryIndex();
    /// The item children of the parent, and theirs of the same name, by id (no id: the empty id).
    void IndexElementsById(xmlNode *pParent, const char *pItem);
    /// The sources with an id below the first animation, geometry and controller libraries, and
    /// the animations below the first animation library by the targets of their channels.
    void IndexSourcesAndChannels(xmlNode *pRoot);

    // The readers of the document's parts.
    void ReadAsset(xmlNode *pAsset);
    void ReadAnimationClips(xmlNode *pRoot);
    bool ReadVisualScene(xmlNode *pVisualScene);
    KPqxNode *ReadNode(xmlNode *pNode);
    KPqxObject *ReadEffect(xmlNode *pEffect);
    KPqxObject *ReadMaterial(xmlNode *pMaterial);
    KPqxObject *ReadImage(xmlNode *pImage);
    KPqxObject *ReadCamera(xmlNode *pCamera);
    KPqxObject *ReadLight(xmlNode *pLight);

    /// Frees the parsed document and forgets its root and the indexes into it.
    void FreeDocument();
    /// Forgets everything the last opening made: the document, its takes and clips, and its
    /// asset's settings and information.
    void ForgetOpenedDocument();

    KString mFileName;
    KPqxSystemFile *mFile;
    xmlDoc *mDocument = nullptr;
    xmlNode *mRoot = nullptr;
    KPqxScene *mScene = nullptr;
    KPqxGlobalSettings *mGlobalSettings = nullptr;
    KPqxDocumentInfo *mDocumentInfo = nullptr;
    KPqxAnimLayer *mDefaultAnimLayer = nullptr;
    KPqxArray<KPqxTakeInfo *> mTakeInfos;
    std::map<KString, IndexedElement> mIdIndex;
    std::map<KString, std::vector<xmlNode *>> mAnimationIndex;
    DaeSourceMap mSourceIndex;
    std::vector<Clip> mClips;
    std::map<KString, KPqxNode *> mNodesById;
    std::map<KString, KPqxNode *> mNodesBySid;
    std::map<KPqxNode *, KString> mTargetIds;
    DaeParamScope mEffectScope;
};

} // namespace pqxsdk_2012_0
