// The DXF reader's blocks: an INSERT finds its BLOCK and reads the block's entities into a
// node of its own, placed by the insertion's point, scale and rotation; the entity groups of
// blocks and of the whole ENTITIES section.
#include "dxf/KPqxReaderDxf.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pqxsdk_2012_0 {

namespace {

// Insertions nest at most this deep, and make at most this many nodes in one read: a file
// cannot multiply its blocks without bound.
constexpr size_t cDxfDeepestInsertion = 64;
constexpr int cDxfMostInsertedNodes = 100000;
const char *const cDxfTooManyInsertions = "Too many block insertions; the rest is skipped.\n";

} // namespace

bool KPqxReaderDxf::ReadInsert(KPqxNode *pParent)
{
    std::string lName;
    InsertTransform lTransform;
    while (NextPair()) {
        const int lCode = mCursor->GetCode();
        if (lCode == 0) {
            mCursor->PutBack();
            break;
        }
        if (lCode == 2)
            lName = mCursor->GetValue();
        else if (lCode == 10 || lCode == 20 || lCode == 30)
            lTransform.mTranslation[lCode / 10 - 1] = mCursor->GetDouble();
        else if (lCode >= 41 && lCode <= 43)
            lTransform.mScale[lCode - 41] = mCursor->GetDouble();
        else if (lCode == 50)
            lTransform.mRotation = mCursor->GetDouble();
    }
    if (mFailed)
        return false;
    if (lName.empty())
        return true;
    if (std::find(mInsertStack.begin(), mInsertStack.end(), lName) != mInsertStack.end()) {
        Warn("Block insertion cycle at block \"" + lName + "\"; skipped.\n");
        return true;
    }
    if (mInsertStack.size() >= cDxfDeepestInsertion || mInsertedNodes >= cDxfMostInsertedNodes) {
        Warn(cDxfTooManyInsertions);
        return true;
    }
    const DxfPosition lAfterInsert = mCursor->GetPosition();
    if (!FindBlock(lName)) {
        mCursor->Seek(lAfterInsert);
        return true;
    }
    double lBase[3] = {0.0, 0.0, 0.0};
    ReadBlockBase(lBase);
    // The block's base point lands on the insertion point: the node's translation is the
    // insertion point less the base point scaled and turned as the block is.
    const double lAngle = lTransform.mRotation * std::numbers::pi / 180.0;
    const double lScaled[3] = {lBase[0] * lTransform.mScale[0], lBase[1] * lTransform.mScale[1],
                               lBase[2] * lTransform.mScale[2]};
    lTransform.mTranslation[0] -= lScaled[0] * std::cos(lAngle) - lScaled[1] * std::sin(lAngle);
    lTransform.mTranslation[1] -= lScaled[0] * std::sin(lAngle) + lScaled[1] * std::cos(lAngle);
    lTransform.mTranslation[2] -= lScaled[2];

    mInsertStack.push_back(lName);
    const bool lBuilt = !mFailed && BuildEntityGroup(pParent, UniqueName(lName), lTransform, false);
    mInsertStack.pop_back();
    mCursor->Seek(lAfterInsert);
    return lBuilt;
}

bool KPqxReaderDxf::FindBlock(const std::string &pName)
{
    if (!mBlocksIndexed)
        IndexBlocks();
    const auto lFound = mBlockIndex.find(pName);
    if (lFound == mBlockIndex.end())
        return false;
    mCursor->Seek(lFound->second);
    return true;
}

void KPqxReaderDxf::IndexBlocks()
{
    // A missing block is no error: the raw cursor is used, and the caller goes back.
    mBlocksIndexed = true;
    DxfPairCursor &lCursor = *mCursor;
    if (mBlocksKnown) {
        lCursor.Seek(mBlocksPosition);
    } else {
        for (;;) {
            if (lCursor.Next() != DxfPairCursor::EStep::ePair)
                return;
            if (!lCursor.IsRecord("SECTION"))
                continue;
            if (lCursor.Next() != DxfPairCursor::EStep::ePair)
                return;
            if (lCursor.GetCode() == 2 && lCursor.GetValue() == "BLOCKS")
                break;
        }
        mBlocksPosition = lCursor.GetPosition();
        mBlocksKnown = true;
    }
    // Each name's first block, found once rather than by a scan per insertion.
    while (lCursor.Next() == DxfPairCursor::EStep::ePair) {
        if (lCursor.IsRecord("EOF") || lCursor.IsRecord("ENDSEC"))
            return;
        if (!lCursor.IsRecord("BLOCK"))
            continue;
        while (lCursor.Next() == DxfPairCursor::EStep::ePair) {
            if (lCursor.GetCode() == 0) {
                lCursor.PutBack();
                break;
            }
            if (lCursor.GetCode() == 2) {
                mBlockIndex.try_emplace(std::string(lCursor.GetValue()), lCursor.GetPosition());
                break;
            }
        }
    }
}

void KPqxReaderDxf::ReadBlockBase(double *outBase)
{
    while (NextPair()) {
        const int lCode = mCursor->GetCode();
        if (lCode == 0) {
            mCursor->PutBack();
            return;
        }
        if (lCode == 10 || lCode == 20 || lCode == 30)
            outBase[lCode / 10 - 1] = mCursor->GetDouble();
    }
}

bool KPqxReaderDxf::BuildEntityGroup(KPqxNode *pParent, const KString &pName, const InsertTransform &pTransform,
                                     bool pTopLevel)
{
    KPqxNode *lNode = KPqxNode::Create(mScene, pName.BufferConst());
    if (!lNode)
        return false;
    if (!pTopLevel)
        ++mInsertedNodes;
    DxfGeometry lGeometry;
    bool lMetInsert = false;
    const bool lRead = ReadEntities(
        pTopLevel ? pParent : lNode,
        [&](bool pPolyline) {
            if (pPolyline) {
                std::string lLayer;
                return ReadPolyline(lGeometry, lLayer);
            }
            FaceRecord lFace;
            const bool lFaceRead = ReadFace(lFace);
            if (lFace.mCornerCount > 0)
                GatherFace(lFace, lGeometry);
            return lFaceRead;
        },
        &lMetInsert);
    KPqxMesh *lMesh = BuildAccumulatedMesh(lGeometry, lNode, MeshRules());
    if (lMesh)
        lNode->SetNodeAttribute(lMesh);
    else if (!lMetInsert) {
        lNode->Destroy();
        return lRead;
    }
    ApplyTransform(lNode, pTransform);
    pParent->AddChild(lNode);
    return lRead;
}

void KPqxReaderDxf::ApplyTransform(KPqxNode *pNode, const InsertTransform &pTransform)
{
    // DXF's z axis is the SDK's y axis: a turn about it is a turn about y, and the scale
    // factors of y and z trade places.
    const double *s = pTransform.mScale;
    if (s[0] != 1.0 || s[1] != 1.0 || s[2] != 1.0)
        pNode->LclScaling.Set(pqxDouble3{{s[0], s[2], s[1]}});
    if (pTransform.mRotation != 0.0)
        pNode->LclRotation.Set(pqxDouble3{{0.0, pTransform.mRotation, 0.0}});
    const double *t = pTransform.mTranslation;
    if (t[0] != 0.0 || t[1] != 0.0 || t[2] != 0.0)
        pNode->LclTranslation.Set(pqxDouble3{{t[0], t[2], -t[1]}});
}

} // namespace pqxsdk_2012_0
