#include "animation/KFCurve.h"
#include "animation/KFCurveFileFields.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveTimeWarpSet.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"

#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The local transform kind of a node: 'T', 'R', 'S', or 0.
char LocalTransformLetter(const KFCurveNodeType *pType)
{
    if (pType == KFCurveNodeTypeLclTranslation)
        return 'T';
    if (pType == KFCurveNodeTypeLclRotation)
        return 'R';
    if (pType == KFCurveNodeTypeLclScaling)
        return 'S';
    return 0;
}

bool IsAxisName(const char *pName)
{
    return std::strcmp(pName, "X") == 0 || std::strcmp(pName, "Y") == 0 || std::strcmp(pName, "Z") == 0;
}

/// Contains the letter but is not that one letter.
bool ContainsButIsNot(const char *pName, char pLetter)
{
    return std::strchr(pName, pLetter) && !(pName[0] == pLetter && pName[1] == 0);
}

/// The child a channel name stands for: "R", "S" and "T" by the local transform types first,
/// then the name ignoring case, then the name before the first "(" less up to two blanks.
KFCurveNode *FindChannelChild(const KFCurveNode &pParent, const char *pName)
{
    if (pName[0] && !pName[1]) {
        const KFCurveNodeType *lType = pName[0] == 'R'   ? KFCurveNodeTypeLclRotation
                                       : pName[0] == 'S' ? KFCurveNodeTypeLclScaling
                                       : pName[0] == 'T' ? KFCurveNodeTypeLclTranslation
                                                         : nullptr;
        if (lType)
            if (KFCurveNode *lChild = pParent.FindChildByType(lType))
                return lChild;
    }
    int lIndex = pParent.FindChildByName(pName);
    if (lIndex < 0) {
        if (const char *lParenthesis = std::strchr(pName, '(')) {
            std::string lBefore(pName, size_t(lParenthesis - pName));
            for (int i = 0; i < 2 && !lBefore.empty() && lBefore.back() == ' '; ++i)
                lBefore.pop_back();
            lIndex = pParent.FindChildByName(lBefore.c_str());
        }
    }
    return lIndex >= 0 ? pParent.GetChild(lIndex) : nullptr;
}

} // namespace

bool KFCurveNode::WriteToFile(KPqxFile *pFile, bool pDefaultsOnly, bool pShortNames, bool pNoUserName,
                              const char *pFieldName, bool pCurveOption, int pKeyVersion)
{
    if (!pFile)
        return true;
    pFile->FieldWriteBegin(pFieldName);
    const char lLetter = pShortNames ? LocalTransformLetter(GetType()) : 0;
    const char lShortName[2] = {lLetter, 0};
    pFile->FieldWriteString(lLetter ? lShortName : GetName());
    pFile->FieldWriteBlockBegin();
    if (!pNoUserName && std::strcmp(GetUserName(), GetName()) != 0)
        pFile->FieldWriteStringField("UserName", GetUserName());
    int lWarpId = 0;
    if (mTimeWarp && FindTimeWarpId(mTimeWarp, lWarpId))
        pFile->FieldWriteIntField("TimeWarpID", lWarpId);
    if (mCurve)
        mCurve->WriteToFile(pFile, pDefaultsOnly, pCurveOption, pKeyVersion);
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->WriteToFile(pFile, pDefaultsOnly, pShortNames, pNoUserName, "Channel", pCurveOption, pKeyVersion);
    if (mLayerId != 0)
        pFile->FieldWriteIntField("LayerID", mLayerId);
    if (mLayerType != 0)
        pFile->FieldWriteIntField("LayerType", mLayerType);
    if (mNextLayer && !pDefaultsOnly)
        mNextLayer->WriteToFile(pFile, false, pShortNames, pNoUserName, "LayerChannel", false, pKeyVersion);
    pFile->FieldWriteBlockEnd();
    pFile->FieldWriteEnd();
    return true;
}

bool KFCurveNode::ReadFromFile(KPqxFile *pFile, bool pCurveOptionA, bool pCreateChannels, bool pCurveOptionB)
{
    if (!pFile)
        return true;
    // Without a block (or one that cannot be read or lies past the reader's depth limit)
    // nothing of the node is read: the fields around belong to the parent, and the empty child
    // such a block leaves is ended at once.
    const bool lHasBlock = pFile->FieldHasBlock();
    if (pFile->FieldReadBlockBegin()) {
        ReadUserName(pFile);
        if (mCurve) {
            mCurve->ReadFromFile(pFile, pCurveOptionA, pCurveOptionB);
        } else if (KFCurve *lCurve = KFCurveReadNew(pFile, pCurveOptionA, pCurveOptionB)) {
            if (GetChildCount() > 0)
                KFCurve::Destroy(lCurve);
            else
                SetCurve(lCurve);
        }
        mLayerId = pFile->FieldReadIntField("LayerID", 0);
        SetLayerType(pFile->FieldReadIntField("LayerType", 0));
        ReadBlockFields(pFile, pCurveOptionA, pCreateChannels, pCurveOptionB);
        pFile->FieldReadBlockEnd();
    } else if (lHasBlock) {
        pFile->FieldReadBlockEnd();
    }
    FixLayerTypeAfterReading(pFile);
    return true;
}

void KFCurveNode::ReadBlockFields(KPqxFile *pFile, bool pCurveOptionA, bool pCreateChannels, bool pCurveOptionB)
{
    while (ReadChannel(pFile, this, pCurveOptionA, pCreateChannels, pCurveOptionB)) {
    }
    ReadLayerChannel(pFile, pCurveOptionA);
    ReadTimeWarpId(pFile);
}

void KFCurveNode::ReadTimeWarpId(KPqxFile *pFile)
{
    // An axis channel of layer 0 carries the warp of its parent, and keeps none of its own once
    // its block is read: a warp it got from an axis channel below it, or from an earlier block
    // of the same channel read at another layer, goes up too, as the written form of the tree
    // would put it there on the next reading. The node's own field comes last and wins.
    const bool lParentCarries = mParent && mLayerId == 0 && IsAxisName(GetName());
    if (lParentCarries && mTimeWarp && mParent->SetTimeWarp(mTimeWarp))
        SetTimeWarp(nullptr);
    const int lId = pFile->FieldReadIntField("TimeWarpID", 0);
    KFCurveNode *lWarp = lId != 0 ? FindTimeWarpNode(lId) : nullptr;
    if (lWarp)
        (lParentCarries ? mParent : this)->SetTimeWarp(lWarp);
}

void KFCurveNode::FixLayerTypeAfterReading(KPqxFile *pFile)
{
    const KFCurveNodeType *lType = GetType();
    const char *lName = GetName();
    // Stored as is: the layer type's channel changes do not apply to what was read.
    if (lType == KFCurveNodeTypeLclRotation || std::strcmp(lName, "R") == 0) {
        if (GetChildCount() == 3)
            mLayerType = eLayerRotation;
        else if (mLayerType == eLayerRotation)
            mLayerType = 0;
    }
    if (lType == KFCurveNodeTypeLclTranslation || std::strcmp(lName, "T") == 0 || std::strstr(lName, "Translation"))
        mLayerType = eLayerAdditive;
    if (lType == KFCurveNodeTypeLclScaling || std::strcmp(lName, "S") == 0 || std::strstr(lName, "Scaling"))
        mLayerType = eLayerMultiplicative;
    if (pFile && pFile->GetCurrentSectionVersion() == 4000 && mLayerType != 0) {
        if ((lType == KFCurveNodeTypeLclRotation && ContainsButIsNot(lName, 'R')) ||
            (lType == KFCurveNodeTypeLclTranslation && ContainsButIsNot(lName, 'T')) ||
            (lType == KFCurveNodeTypeLclScaling && ContainsButIsNot(lName, 'S')))
            mLayerType = 0;
    }
}

KFCurveNode *KFCurveNode::ReadChannel(KPqxFile *pFile, KFCurveNode *pParent, bool pCurveOptionA,
                                      bool pCreateChannels, bool pCurveOptionB)
{
    if (!pFile)
        return nullptr;
    // Channels that match no child and may not be made are skipped, one after the other.
    while (pFile->FieldReadBegin("Channel")) {
        const KString lName(pFile->FieldReadString());
        KFCurveNode *lChild = pParent ? FindChannelChild(*pParent, lName) : nullptr;
        if (!lChild && ((pParent && pParent->mCurve) || !pCreateChannels)) {
            pFile->FieldReadEnd();
            pCurveOptionB = false;
            continue;
        }
        if (!lChild) {
            lChild = KFCurveNodeCreate(lName, static_cast<KFCurveNodeType *>(nullptr));
            if (!lChild) {
                pFile->FieldReadEnd();
                return nullptr;
            }
            lChild->SetUserName(lName);
            if (pParent)
                pParent->AddChild(lChild);
        }
        lChild->ReadFromFile(pFile, pCurveOptionA, pCreateChannels, pCurveOptionB);
        pFile->FieldReadEnd();
        if (lChild->mLayerId > 0 && pParent && pParent->mObjectLayer) {
            const int lIndex = pParent->mObjectLayer->FindChildByName(lChild->GetName());
            if (lIndex >= 0) {
                KFCurveNode *lChannel = pParent->mObjectLayer->GetChild(lIndex);
                lChild->mObjectLayer = lChannel;
                if (lChannel != lChild)
                    lChild->ShareNameRecord(lChannel->GetNameRecord());
            }
        }
        return lChild;
    }
    return nullptr;
}

KFCurveNode *KFCurveNode::ReadNewChannel(KPqxFile *pFile, bool pCurveOptionA, bool pCurveOptionB)
{
    return ReadChannel(pFile, nullptr, pCurveOptionA, true, pCurveOptionB);
}

bool KFCurveNode::ReadNamedChannel(KPqxFile *pFile, bool pCurveOptionA, bool pCreateChannels, bool pCurveOptionB)
{
    if (!pFile || !pFile->FieldReadBegin("Channel"))
        return false;
    const KString lName(pFile->FieldReadString());
    if (mNameRecord) {
        mNameRecord->mName = lName;
        mNameRecord->mUserName = lName;
    }
    ReadFromFile(pFile, pCurveOptionA, pCreateChannels, pCurveOptionB);
    pFile->FieldReadEnd();
    return true;
}

KFCurveNode *KFCurveNode::ReadLayerChannel(KPqxFile *pFile, bool pCurveOptionA)
{
    if (!pFile || !pFile->FieldReadBegin("LayerChannel"))
        return nullptr;
    KFCurveNode *lLayer = KPqxNew<KFCurveNode>(this);
    if (!lLayer) {
        pFile->FieldReadEnd();
        return nullptr;
    }
    SetNextLayer(lLayer, true);
    lLayer->mObjectLayer = mObjectLayer;
    lLayer->ReadFromFile(pFile, pCurveOptionA, true, false);
    pFile->FieldReadEnd();
    return lLayer;
}

void KFCurveNode::ReadLayerFields(KPqxFile *pFile, bool pCurveOptionA)
{
    if (!pFile)
        return;
    mLayerId = pFile->FieldReadIntField("LayerID", 0);
    SetLayerType(pFile->FieldReadIntField("LayerType", 0));
    ReadLayerChannel(pFile, pCurveOptionA);
    ReadTimeWarpId(pFile);
    // Only the kind fix-ups: the version correction belongs to whole blocks.
    FixLayerTypeAfterReading(nullptr);
}

void KFCurveNode::ReadUserName(KPqxFile *pFile)
{
    if (!pFile)
        return;
    const KString lUserName(pFile->FieldReadStringField("UserName", ""));
    if (!lUserName.IsEmpty())
        SetUserName(lUserName);
}

} // namespace pqxsdk_2012_0
