// The DXF reader's driver: opening, the options, the sections, the LAYER table and the two
// ways of making nodes of the ENTITIES section by layer and by entity.
#include "dxf/KPqxReaderDxf.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"
#include "system/KPqxFileHandle.h"
#include "system/KPqxNameHandler.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

// Loads the whole open file into memory, walks it pair by pair with one cursor and builds nodes
// from its entities. Read resets what an earlier read left, then handles the sections in file
// order: TABLES fills mLayers, BLOCKS is only remembered by position, and ENTITIES builds the
// nodes and ends the loop. Layer colours and visibility are looked up during that building, so the
// layer table has to come before the entities. Pairs are fetched through NextPair, whose first
// failure sets mFailed and stops further reading, so that the callers unwind by returning false.
const char *const cDxfDerivationOption = "Import|AdvOptGrp|Dxf|ObjectDerivation";
const char *const cDxfWeldOption = "Import|AdvOptGrp|Dxf|WeldVertices";
const char *const cDxfReferenceNodeOption = "Import|AdvOptGrp|Dxf|ReferenceNode";
const char *const cDxfUnexpectedEnd = "Unexpected end of file\n";

} // namespace

bool KPqxReaderDxf::CaseBlindLess::operator()(const std::string &pLeft, const std::string &pRight) const
{
    // Layer names that differ only in case fall into one group, which keeps the spelling met
    // first: "Walls" and then "WALLS" give one node named after "Walls".
    return KPqxCompareNoCase(pLeft.c_str(), pRight.c_str()) < 0;
}

KPqxReaderDxf::KPqxReaderDxf(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
    , mFile(new KPqxFileHandle())
    , mRenamer(std::make_unique<KPqxUniqueNameRenamer>())
{
}

KPqxReaderDxf::~KPqxReaderDxf()
{
    FileClose();
    delete mFile;
}

bool KPqxReaderDxf::FileOpen(const char *pFileName)
{
    if (mFile->IsOpen())
        FileClose();
    if (!pFileName || !mFile->Open(pFileName, "rb")) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mFileName = pFileName;
    return true;
}

bool KPqxReaderDxf::FileClose()
{
    const bool lClosed = mFile->Close();
    mFileName.Clear();
    return lClosed;
}

bool KPqxReaderDxf::IsFileOpen()
{
    return mFile->IsOpen();
}

bool KPqxReaderDxf::GetReadOptions(bool)
{
    return true;
}

void KPqxReaderDxf::Warn(const std::string &pText)
{
    // The set reports whether the text is new, so a warning repeated by many records appears once
    // in the message.
    if (mWarned.insert(pText).second)
        mMessageText += pText.c_str();
}

bool KPqxReaderDxf::NextPair()
{
    // A failure is final for this read: later calls neither move the cursor nor add a second
    // message over the first error.
    if (mFailed)
        return false;
    switch (mCursor->Next()) {
    case DxfPairCursor::EStep::ePair:
        return true;
    case DxfPairCursor::EStep::eEnd:
        mMessageText += cDxfUnexpectedEnd;
        mError.SetLastErrorWithText(eFileCorrupted, cDxfUnexpectedEnd);
        break;
    case DxfPairCursor::EStep::eInvalidCode: {
        const std::string lText = "Invalid group code at line " + std::to_string(mCursor->GetCodeLine()) + "\n";
        mMessageText += lText.c_str();
        mError.SetLastErrorWithText(eFileCorrupted, lText.c_str());
        break;
    }
    }
    mFailed = true;
    return false;
}

bool KPqxReaderDxf::Read(KPqxDocument *pDocument)
{
    if (!AcceptsSceneDocument(pDocument))
        return false;
    if (!mFile->IsOpen()) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mScene = static_cast<KPqxScene *>(pDocument);
    // Without settings the reader groups by layer, welds vertices and adds the reference node.
    mObjectDerivation = mIOSettings ? mIOSettings->GetEnumProp(cDxfDerivationOption, int(eDxfByLayer)) : eDxfByLayer;
    mWeldVertices = !mIOSettings || mIOSettings->GetBoolProp(cDxfWeldOption, true);
    mReferenceNode = !mIOSettings || mIOSettings->GetBoolProp(cDxfReferenceNodeOption, true);

    mText.clear();
    // The size only serves to reserve memory; the loop below reads until a block comes back empty,
    // so a size that cannot be told does no harm.
    if (mFile->Seek(2, 0) && mFile->Tell() > 0)
        mText.reserve(size_t(mFile->Tell()));
    mFile->Seek(0, 0);
    char lBlock[65536];
    for (size_t lRead; (lRead = mFile->Read(lBlock, sizeof lBlock)) > 0;)
        mText.append(lBlock, lRead);
    // The cursor points into mText, which must not change until the cursor is dropped at the end
    // of the read.
    mCursor = std::make_unique<DxfPairCursor>(mText.c_str(), mText.size());
    mFailed = false;
    mWarned.clear();
    mInsertStack.clear();
    mInsertedNodes = 0;
    mBlocksKnown = false;
    mBlocksIndexed = false;
    mBlockIndex.clear();
    mMaterialCounter = 0;
    // The pointers of an earlier read belong to the scene of that read, so no slot may carry over
    // into this one.
    std::fill(std::begin(mMaterials), std::end(mMaterials), nullptr);
    mLayers.Clear();
    mRenamer = std::make_unique<KPqxUniqueNameRenamer>();

    KPqxNode *lParent = mScene->GetRootNode();
    if (mReferenceNode) {
        KPqxNode *lReference = KPqxNode::Create(mScene, "Pqx_Root");
        if (!lReference)
            return false;
        // The turn of 90 degrees about x sits on this extra node, which becomes the parent of all
        // that follows; the nodes below it keep their own transforms.
        lReference->LclRotation.Set(pqxDouble3{{90.0, 0.0, 0.0}});
        lParent->AddChild(lReference);
        lParent = lReference;
    }

    bool lRead = false;
    while (NextPair()) {
        if (mCursor->IsRecord("EOF")) {
            lRead = true;
            break;
        }
        if (!mCursor->IsRecord("SECTION"))
            continue;
        if (!NextPair())
            break;
        // A SECTION without a name pair is ignored and the pair is given back, so that an EOF
        // record directly after it still ends the read properly.
        if (mCursor->GetCode() != 2) {
            mCursor->PutBack();
            continue;
        }
        const std::string_view lSection = mCursor->GetValue();
        if (lSection == "TABLES") {
            if (!ReadTables())
                break;
        } else if (lSection == "BLOCKS") {
            // The position just after the section's name is kept for block lookups; this loop then
            // passes over the block records as pairs it does not know.
            mBlocksPosition = mCursor->GetPosition();
            mBlocksKnown = true;
        } else if (lSection == "ENTITIES") {
            // A derivation value outside the three known ones builds nothing and leaves the result
            // false.
            if (mObjectDerivation == eDxfByLayer)
                lRead = ReadEntitiesPerLayer(lParent);
            else if (mObjectDerivation == eDxfByEntity)
                lRead = ReadEntitiesPerEntity(lParent);
            else if (mObjectDerivation == eDxfByBlock)
                lRead = BuildEntityGroup(lParent, "ENTITIES", InsertTransform(), true);
            // The main loop stops after the entities, so the result is that of the builder. A file
            // without this section succeeds once its EOF record is met.
            break;
        }
    }
    // The cursor goes first because it points into the text. Swapping with an empty string gives
    // the memory back, which clear need not do.
    mCursor.reset();
    std::string().swap(mText);
    return lRead && !mFailed;
}

bool KPqxReaderDxf::ReadTables()
{
    bool lInLayerTable = false;
    while (NextPair()) {
        if (mCursor->GetCode() != 0)
            continue;
        if (mCursor->IsRecord("ENDSEC"))
            return true;
        if (mCursor->IsRecord("TABLE")) {
            if (!NextPair())
                return false;
            // The pair after TABLE names the table, and LAYER records count only inside the table
            // of that name. A pair of code 0 already starts the next record, so it is put back for
            // the loop.
            lInLayerTable = mCursor->GetCode() == 2 && mCursor->GetValue() == "LAYER";
            if (mCursor->GetCode() == 0)
                mCursor->PutBack();
        } else if (mCursor->IsRecord("ENDTAB")) {
            lInLayerTable = false;
        } else if (lInLayerTable && mCursor->IsRecord("LAYER")) {
            if (!ReadLayerRecord())
                return false;
        }
    }
    return false;
}

bool KPqxReaderDxf::ReadLayerRecord()
{
    std::string lName;
    int lColor = 0;
    while (NextPair()) {
        switch (mCursor->GetCode()) {
        case 0:
            // Code 0 opens the next record, which the caller has to see; it also marks this layer
            // as complete, so its name and colour can be stored now.
            mCursor->PutBack();
            // The number itself is stored in place of a pointer: -7, colour 7 on a layer that is
            // off, comes back as -7 from LayerEntry. The entries must therefore never be
            // dereferenced or freed.
            if (!lName.empty())
                mLayers.Add(lName.c_str(), reinterpret_cast<void *>(intptr_t(lColor)));
            return true;
        case 2:
            lName = mCursor->GetValue();
            break;
        case 62:
            lColor = mCursor->GetInt();
            break;
        default:
            break;
        }
    }
    return false;
}

int KPqxReaderDxf::LayerEntry(const std::string &pLayer)
{
    return int(reinterpret_cast<intptr_t>(mLayers.Find(pLayer.c_str())));
}

int KPqxReaderDxf::EntityColor(int pOwnColor, bool pHasOwnColor, const std::string &pLayer)
{
    // An own colour of 0 counts as none and falls through to the layer.
    if (pHasOwnColor && pOwnColor != 0)
        return pOwnColor;
    const int lEntry = LayerEntry(pLayer);
    // The sign only tells that the layer is off, so -7 gives colour 7. INT32_MIN has no positive
    // counterpart and becomes INT32_MAX, which lies outside 0 to 255 and so gets no material.
    return lEntry == INT32_MIN ? INT32_MAX : lEntry < 0 ? -lEntry : lEntry;
}

bool KPqxReaderDxf::ReadEntities(KPqxNode *pInsertParent, const EntityGatherer &pGather, bool *outMetInsert)
{
    while (NextPair()) {
        if (mCursor->GetCode() != 0)
            continue;
        if (mCursor->IsRecord("ENDSEC") || mCursor->IsRecord("ENDBLK"))
            return true;
        // The gatherer reads the rest of the record itself, and this loop goes on from wherever it
        // left the cursor.
        if (mCursor->IsRecord("POLYLINE") || mCursor->IsRecord("3DFACE")) {
            if (!pGather(mCursor->IsRecord("POLYLINE")))
                return false;
        } else if (mCursor->IsRecord("INSERT")) {
            if (outMetInsert)
                *outMetInsert = true;
            if (!ReadInsert(pInsertParent))
                return false;
        }
        // LINE and every other record: its pairs are passed over by this loop.
    }
    return false;
}

bool KPqxReaderDxf::ReadEntitiesPerLayer(KPqxNode *pParent)
{
    std::map<std::string, DxfGeometry, CaseBlindLess> lGroups;
    const bool lRead = ReadEntities(pParent, [&](bool pPolyline) {
        if (pPolyline) {
            // The layer is known only after the header: gather into a scratch group, then move
            // its records over with their indices shifted.
            DxfGeometry lPolyline;
            std::string lLayer;
            // A polyline cut off by a failure is dropped whole here, since its records have not
            // yet reached a group.
            if (!ReadPolyline(lPolyline, lLayer))
                return false;
            if (lPolyline.mPoints.empty() && lPolyline.mRecords.empty())
                return true;
            DxfGeometry &lGroup = lGroups[lLayer];
            // Taken before the points are appended. With 8 points in the group, the record {4, 1,
            // 0, 1, 2, 3} becomes {4, 1, 8, 9, 10, 11}: the indices shift, the count and colour do
            // not.
            const int32_t lBase = int32_t(lGroup.mPoints.size());
            lGroup.mPoints.insert(lGroup.mPoints.end(), lPolyline.mPoints.begin(), lPolyline.mPoints.end());
            for (size_t r = 0; r < lPolyline.mRecords.size();) {
                const int32_t lCount = lPolyline.mRecords[r];
                lGroup.mRecords.push_back(lCount);
                lGroup.mRecords.push_back(lPolyline.mRecords[r + 1]);
                for (int32_t c = 0; c < lCount; ++c)
                    lGroup.mRecords.push_back(lPolyline.mRecords[r + 2 + size_t(c)] + lBase);
                r += 2 + size_t(lCount);
            }
            lGroup.mAnyColour |= lPolyline.mAnyColour;
            return true;
        }
        FaceRecord lFace;
        if (!ReadFace(lFace))
            return false;
        // The test comes first because looking up the group would create it, even for a face
        // without corners.
        if (lFace.mCornerCount > 0)
            GatherFace(lFace, lGroups[lFace.mLayer]);
        return true;
    });
    // What was gathered before a failure is built as well.
    for (auto &[lLayer, lGroup] : lGroups) {
        // The map is walked in case-blind name order, so the nodes follow that order and not the
        // order of the file.
        KPqxNode *lNode = KPqxNode::Create(mScene, UniqueName(lLayer).BufferConst());
        if (!lNode)
            return false;
        KPqxMesh *lMesh = BuildAccumulatedMesh(lGroup, lNode, MeshRules());
        if (!lMesh) {
            lNode->Destroy();
            continue;
        }
        lNode->SetNodeAttribute(lMesh);
        // A negative table entry marks a layer that is off; its node is still imported, but
        // hidden.
        if (LayerEntry(lLayer) < 0) {
            lNode->Visibility.Set(0.0);
            lNode->Show.Set(false);
        }
        pParent->AddChild(lNode);
        // Frees the points and records as soon as the mesh has its own copy, so that the memory of
        // all groups is not held to the end.
        lGroup = DxfGeometry();
    }
    return lRead;
}

bool KPqxReaderDxf::ReadEntitiesPerEntity(KPqxNode *pParent)
{
    return ReadEntities(pParent, [&](bool pPolyline) {
        KPqxNode *lNode = KPqxNode::Create(mScene, UniqueName(pPolyline ? "POLYLINE" : "3DFACE").BufferConst());
        if (!lNode)
            return false;
        KPqxMesh *lMesh = nullptr;
        bool lRead;
        if (pPolyline) {
            DxfGeometry lPolyline;
            std::string lLayer;
            // The result is held back until the end, so that whatever the record yielded before a
            // failure still becomes a node.
            lRead = ReadPolyline(lPolyline, lLayer);
            MeshRules lRules;
            // Unlike the grouping by layer, this mode leaves out records of fewer than three
            // corners, keeps a repeated last corner and gives colour 0 index 0 without a material.
            lRules.mSkipShort = true;
            lRules.mDropRepeatedLast = false;
            lRules.mBlackForZero = false;
            lMesh = BuildAccumulatedMesh(lPolyline, lNode, lRules);
        } else {
            FaceRecord lFace;
            lRead = ReadFace(lFace);
            if (lFace.mCornerCount > 0)
                lMesh = BuildFaceMesh(lFace, lNode);
        }
        if (!lMesh) {
            lNode->Destroy();
        } else {
            lNode->SetNodeAttribute(lMesh);
            pParent->AddChild(lNode);
        }
        return lRead;
    });
}

// One renamer serves the whole read, so names made from layers and from entity kinds are kept
// apart from each other as well; Read starts a new one for each file.
KString KPqxReaderDxf::UniqueName(const std::string &pName)
{
    KPqxNameHandler lName(pName.c_str());
    mRenamer->RenameObject(lName);
    return KString(lName.GetCurrentName());
}

} // namespace pqxsdk_2012_0
