#pragma once
/// \file KPqxReaderDxf.h
/// The reader of ASCII DXF files: polyface meshes (POLYLINE with VERTEX records), 3DFACE
/// entities and block insertions become nodes with polygon meshes, one Lambert material per
/// colour number; the LAYER table gives layer colours and visibility. Other entities are not
/// imported. Files are untrusted text: numbers read the same under any process locale, values
/// are cut to their buffers, group codes and face numbers are checked, and block insertions
/// are refused when they repeat a block being inserted or nest or multiply without bound.

#include "core/math/KPqxVector.h"
#include "core/string/KString.h"
#include "dxf/DxfGeometry.h"
#include "dxf/DxfPairs.h"
#include "readers/KPqxReader.h"
#include "system/KPqxNameTable.h"
#include "system/KPqxRenamer.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFileHandle;
class KPqxMesh;
class KPqxNode;
class KPqxScene;
class KPqxSurfaceLambert;

/// How the entities of the ENTITIES section become nodes.
enum EDxfObjectDerivation
{
    eDxfByLayer = 0,
    eDxfByEntity = 1,
    eDxfByBlock = 2
};

class KPqxReaderDxf : public KPqxReader
{
public:
    KPqxReaderDxf(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderDxf() override;

    using KPqxReader::FileOpen;
    /// Closes an open file first; false with code 3 when the name cannot be opened.
    bool FileOpen(const char *pFileName) override;
    /// The close result (true when nothing was open); forgets the file name.
    bool FileClose() override;
    bool IsFileOpen() override;
    /// The reader has no options of its own.
    bool GetReadOptions(bool pParse = true) override;
    /// Reads the open file into the scene. False with code 7 for no document, 8 for one that is
    /// no scene, 3 without an open file, and 0 with a message for a line that is no group code
    /// and for a file that ends before its "EOF" record; the nodes built before stay.
    bool Read(KPqxDocument *pDocument) override;

private:
    /// A 3DFACE record: its corners in SDK axes (3 or 4 used, 0 when it yields nothing), its
    /// colour and layer.
    struct FaceRecord
    {
        KPqxVector4 mCorners[4];
        int mCornerCount = 0;
        int mColor = 0;
        std::string mLayer;
    };
    /// The placement of an inserted block: scale, rotation about DXF's z axis in degrees, and
    /// the translation in DXF axes.
    struct InsertTransform
    {
        double mTranslation[3] = {0.0, 0.0, 0.0};
        double mScale[3] = {1.0, 1.0, 1.0};
        double mRotation = 0.0;
    };
    /// How a gathered mesh treats its records.
    struct MeshRules
    {
        /// Records of fewer than three corners are left out.
        bool mSkipShort = false;
        /// A record whose last index repeats its first drops the last.
        bool mDropRepeatedLast = true;
        /// Colour 0 takes a black material; otherwise it takes index 0 without material.
        bool mBlackForZero = true;
    };
    struct CaseBlindLess
    {
        bool operator()(const std::string &pLeft, const std::string &pRight) const;
    };
    using EntityGatherer = std::function<bool(bool pPolyline)>;

    // Pairs and file state.
    /// The next pair; false at the end of the file or at a line that is no group code, which
    /// both set the error of the read.
    bool NextPair();
    /// The message appended once per read.
    void Warn(const std::string &pText);

    // The sections.
    bool ReadTables();
    bool ReadLayerRecord();
    /// The colour number of the layer's table entry as it is (negative: off), 0 without one.
    int LayerEntry(const std::string &pLayer);
    int EntityColor(int pOwnColor, bool pHasOwnColor, const std::string &pLayer);
    bool ReadEntitiesPerLayer(KPqxNode *pParent);
    bool ReadEntitiesPerEntity(KPqxNode *pParent);
    /// Reads entities up to "ENDSEC" or "ENDBLK" (true) or the end of the file (false); each
    /// POLYLINE and 3DFACE goes to the gatherer (the cursor after its record name), each INSERT
    /// to `ReadInsert` with the parent. Whether an INSERT was met goes to the flag.
    bool ReadEntities(KPqxNode *pInsertParent, const EntityGatherer &pGather, bool *outMetInsert = nullptr);

    // The entity records.
    bool ReadFace(FaceRecord &outFace);
    /// Appends the face's polygon record (points welded or appended).
    void GatherFace(const FaceRecord &pFace, DxfGeometry &ioGeometry);
    /// Reads a POLYLINE's header and VERTEX records into the geometry; its layer goes out.
    bool ReadPolyline(DxfGeometry &ioGeometry, std::string &outLayer);

    // Blocks.
    bool ReadInsert(KPqxNode *pParent);
    /// Leaves the cursor after the name of the first block of the name; false without one.
    bool FindBlock(const std::string &pName);
    /// Finds the BLOCKS section (reading forward when it was not met yet) and where each
    /// block name's first block starts.
    void IndexBlocks();
    void ReadBlockBase(double *outBase);
    bool BuildEntityGroup(KPqxNode *pParent, const KString &pName, const InsertTransform &pTransform, bool pTopLevel);
    void ApplyTransform(KPqxNode *pNode, const InsertTransform &pTransform);

    // Meshes.
    /// The mesh of the gathered records on the node, null when there is none.
    KPqxMesh *BuildAccumulatedMesh(const DxfGeometry &pGeometry, KPqxNode *pNode, const MeshRules &pRules);
    KPqxMesh *BuildFaceMesh(const FaceRecord &pFace, KPqxNode *pNode);
    /// The shared material of the colour number (0 to 255), made on first use.
    KPqxSurfaceLambert *MaterialForColor(int pColor);
    /// The node's index of the colour's material, connecting it on first use.
    int NodeMaterialIndex(KPqxNode *pNode, int pColor);
    KString UniqueName(const std::string &pName);

    KPqxFileHandle *mFile;
    KString mFileName;
    KPqxScene *mScene = nullptr;
    int mMaterialCounter = 0;
    bool mBlocksKnown = false;
    DxfPosition mBlocksPosition;
    std::unique_ptr<KPqxUniqueNameRenamer> mRenamer;
    int mObjectDerivation = eDxfByLayer;
    bool mWeldVertices = true;
    bool mReferenceNode = true;
    KPqxNameTable mLayers{false};
    KPqxSurfaceLambert *mMaterials[256] = {};

    // The state of one read.
    std::string mText;
    std::unique_ptr<DxfPairCursor> mCursor;
    bool mFailed = false;
    std::set<std::string> mWarned;
    /// The blocks being inserted, outermost first.
    std::vector<std::string> mInsertStack;
    int mInsertedNodes = 0;
    bool mBlocksIndexed = false;
    std::map<std::string, DxfPosition> mBlockIndex;
};

} // namespace pqxsdk_2012_0
