#include "collada/DaePivotStack.h"

#include "collada/DaeAttributes.h"

#include <cstdint>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

enum EDaePivotKind
{
    eDaeTranslation,
    eDaeRotatePivotTranslation,
    eDaeRotatePivot,
    eDaeJointOrient,
    eDaeRotation,
    eDaeRotateAxis,
    eDaeRotatePivotInverse,
    eDaeScalePivotTranslation,
    eDaeScalePivot,
    eDaeScale,
    eDaeScalePivotInverse,
    eDaePivotKindCount
};

// How often each part may appear, in kind order.
constexpr int cDaePivotLimits[eDaePivotKindCount] = {2, 1, 1, 3, 3, 3, 1, 1, 1, 1, 1};

struct DaePivotSid
{
    const char *mSid;
    EDaePivotKind mKind;
};

// The sids of "translate"; no sid is a translation.
const DaePivotSid cDaeTranslateSids[] = {
    {"rotatePivot", eDaeRotatePivot},
    {"scalePivot", eDaeScalePivot},
    {"rotatePivotTranslation", eDaeRotatePivotTranslation},
    {"scalePivotTranslation", eDaeScalePivotTranslation},
    {"rotatePivotInverse", eDaeRotatePivotInverse},
    {"scalePivotInverse", eDaeScalePivotInverse},
    {"origin", eDaeTranslation},
    {"translate", eDaeTranslation},
    {"translation", eDaeTranslation},
};

// The sids of "rotate", tried in this order; no sid is a rotation.
const DaePivotSid cDaeRotateSids[] = {
    {"jointOrientX", eDaeJointOrient},     {"jointOrientY", eDaeJointOrient},     {"jointOrientZ", eDaeJointOrient},
    {"post-rotationX", eDaeRotateAxis},    {"post-rotationY", eDaeRotateAxis},    {"post-rotationZ", eDaeRotateAxis},
    {"rotateAxisX", eDaeRotateAxis},       {"rotateAxisY", eDaeRotateAxis},       {"rotateAxisZ", eDaeRotateAxis},
    {"rotateX", eDaeRotation},             {"rotateY", eDaeRotation},             {"rotateZ", eDaeRotation},
    {"RotX", eDaeRotation},                {"RotY", eDaeRotation},                {"RotZ", eDaeRotation},
    {"rotation_x", eDaeRotation},          {"rotation_y", eDaeRotation},          {"rotation_z", eDaeRotation},
};

// The kind of the sid, the given kind for no sid, or -1 for a sid of no part.
template <size_t N>
int DaePivotKindOf(const xmlNode *pElement, const DaePivotSid (&pSids)[N], EDaePivotKind pWithoutSid)
{
    const KString lSid = DaeGetAttribute(pElement, "sid");
    if (lSid.IsEmpty())
        return pWithoutSid;
    for (const DaePivotSid &lEntry : pSids)
        if (lSid == lEntry.mSid)
            return lEntry.mKind;
    return -1;
}

bool IsDaeTransform(const xmlNode *pNode, const char *pName)
{
    return std::strcmp(reinterpret_cast<const char *>(pNode->name), pName) == 0;
}

} // namespace

bool DaeFitsPivotTransformStack(const xmlNode *pNode)
{
    uint16_t lCounts[eDaePivotKindCount] = {};
    for (const xmlNode *lChild = pNode ? pNode->children : nullptr; lChild; lChild = lChild->next) {
        if (lChild->type != XML_ELEMENT_NODE || !lChild->name)
            continue;
        int lKind;
        if (IsDaeTransform(lChild, "matrix"))
            return false;
        if (IsDaeTransform(lChild, "rotate"))
            lKind = DaePivotKindOf(lChild, cDaeRotateSids, eDaeRotation);
        else if (IsDaeTransform(lChild, "translate"))
            lKind = DaePivotKindOf(lChild, cDaeTranslateSids, eDaeTranslation);
        else if (IsDaeTransform(lChild, "scale"))
            lKind = eDaeScale;
        else
            continue;
        if (lKind < 0)
            return false;
        // Past its limit a counter need not grow: the answer is false already.
        if (lCounts[lKind] <= cDaePivotLimits[lKind])
            ++lCounts[lKind];
    }
    for (int i = 0; i < eDaePivotKindCount; ++i)
        if (lCounts[i] > cDaePivotLimits[i])
            return false;
    return true;
}

} // namespace pqxsdk_2012_0
