#include "animation/KFCurveNodeType.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// The registry: constant-initialised, so that types constructed during start-up in any order
// find it ready.
constinit KFCurveNodeType *s_aCurveNodeTypes[KFCurveNodeType::kMaxTypeCount] = {};
constinit int s_iCurveNodeTypeCount = 0;

bool CurveNodeTypeNameLess(const KFCurveNodeType *pA, const KFCurveNodeType *pB)
{
    // strcmp compares as unsigned bytes.
    return std::strcmp(pA->GetName(), pB->GetName()) < 0;
}

/// The registered type of that name by bisection, without the "Trigger" alias.
KFCurveNodeType *FindCurveNodeTypeByName(const char *pName)
{
    if (!pName)
        return nullptr;
    int lLow = 0;
    int lHigh = s_iCurveNodeTypeCount - 1;
    while (lLow <= lHigh) {
        const int lMiddle = (lLow + lHigh) / 2;
        const int lOrder = std::strcmp(pName, s_aCurveNodeTypes[lMiddle]->GetName());
        if (lOrder == 0)
            return s_aCurveNodeTypes[lMiddle];
        if (lOrder < 0)
            lHigh = lMiddle - 1;
        else
            lLow = lMiddle + 1;
    }
    return nullptr;
}

} // namespace

KFCurveNodeType::KFCurveNodeType(const char *pName, bool pRegister)
    : mName(pName)
    , mBaseType(this)
{
    if (pRegister)
        Register();
}

KFCurveNodeType::~KFCurveNodeType() = default;

bool KFCurveNodeType::SetDefault(void *) const
{
    return false;
}

bool KFCurveNodeType::FromText(const char *, void *) const
{
    return false;
}

bool KFCurveNodeType::ToText(char *, int, const void *) const
{
    return false;
}

const char *KFCurveNodeType::GetComponentName(int) const
{
    return nullptr;
}

KFCurveNodeType *KFCurveNodeType::Register()
{
    // A full table takes nothing more: writing past it would corrupt what follows.
    if (s_iCurveNodeTypeCount >= kMaxTypeCount)
        return nullptr;
    KFCurveNodeType *lPrevious = FindCurveNodeTypeByName(mName);
    // The table is sorted: the new entry moves down past every greater name, which leaves the
    // table as sorting it again would (a repeated name after its namesakes).
    int lPosition = s_iCurveNodeTypeCount++;
    while (lPosition > 0 && CurveNodeTypeNameLess(this, s_aCurveNodeTypes[lPosition - 1])) {
        s_aCurveNodeTypes[lPosition] = s_aCurveNodeTypes[lPosition - 1];
        --lPosition;
    }
    s_aCurveNodeTypes[lPosition] = this;
    return lPrevious;
}

KFCurveNodeType *KFCurveNodeType::Find(const char *pName)
{
    if (pName && std::strcmp(pName, "Trigger") == 0)
        return KFCurveNodeTypeAction;
    return FindCurveNodeTypeByName(pName);
}

int KFCurveNodeType::GetTypeCount()
{
    return s_iCurveNodeTypeCount;
}

KFCurveNodeType *KFCurveNodeType::GetTypeAt(int pPosition)
{
    return pPosition >= 0 && pPosition < s_iCurveNodeTypeCount ? s_aCurveNodeTypes[pPosition] : nullptr;
}

KFCurveNodeType *KFCurveNodeType::GetKeyValueType() const
{
    return this == KFCurveNodeTypeTime ? KFCurveNodeTypeTime : KFCurveNodeTypeNumber;
}

bool KFCurveNodeType::IsDiscrete(const KFCurveNodeType *pType)
{
    return pType && (pType == KFCurveNodeTypeBool || pType == KFCurveNodeTypeAction ||
                     pType == KFCurveNodeTypeInteger || pType == KFCurveNodeTypeEnum ||
                     pType == KFCurveNodeTypeCameraIndex || pType == KFCurveNodeTypeVisibility);
}

bool KFCurveNodeType::IsEqual(const void *pValueA, const void *pValueB, double pTolerance) const
{
    if (this == KFCurveNodeTypeTime || mComponentCount <= 0)
        return std::memcmp(pValueA, pValueB, size_t(mValueSize)) == 0;
    const double *lA = static_cast<const double *>(pValueA);
    const double *lB = static_cast<const double *>(pValueB);
    for (int i = 0; i < mComponentCount; ++i)
        if (!(std::fabs(lA[i] - lB[i]) <= pTolerance))
            return false;
    return true;
}

} // namespace pqxsdk_2012_0
