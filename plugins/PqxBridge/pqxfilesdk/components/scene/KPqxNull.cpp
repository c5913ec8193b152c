/*
 * Gives the null attribute its two properties from one static table, which both the definition and
 * the reset walk. Each table row is paired by position with a property handle of the object, so
 * the table alone holds the defaults that are applied.
 */
#include "scene/KPqxNull.h"

#include "scene/KPqxPropertyRows.h"

#include <array>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

const char *const s_aNullLooks[] = {"None", "Cross", nullptr};

const KPqxPropertyRow s_aNullRows[] = {
    {"Size", &DTNumber, {100.0}, 0, nullptr},
    {"Look", &DTEnum, {1}, 0, s_aNullLooks},
};
constexpr int s_nNullRows = static_cast<int>(std::size(s_aNullRows));

// The order has to match s_aNullRows. A row added there without a handle here would leave a null
// pointer at the end of the array.
std::array<KPqxProperty *, s_nNullRows> NullHandles(KPqxNull &pNull)
{
    return {&pNull.Size, &pNull.Look};
}

} // namespace

KPqxNull::KPqxNull(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
{
}

KPqxNull::~KPqxNull() = default;

KStringList KPqxNull::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("Null");
    return lFlags;
}

bool KPqxNull::ConstructProperties(bool pForceSet)
{
    KPqxNodeAttribute::ConstructProperties(pForceSet);
    // The temporary array lives until the end of the full expression, so its data pointer is valid
    // for this call only.
    KPqxDefinePropertyRows(this, NullHandles(*this).data(), s_aNullRows, s_nNullRows, pForceSet);
    return true;
}

bool KPqxNull::Construct(const KPqxObject *pFrom)
{
    const bool lDone = KPqxNodeAttribute::Construct(pFrom);
    if (!pFrom)
        Reset();
    return lDone;
}

KPqxObject &KPqxNull::Copy(const KPqxObject &pOther)
{
    // An unsuitable source leaves the object as it was, since the check precedes the reset.
    if (!IsCopyableFrom(pOther))
        return *this;
    Reset();
    return KPqxNodeAttribute::Copy(pOther);
}

void KPqxNull::Reset()
{
    KPqxResetPropertyRows(NullHandles(*this).data(), s_aNullRows, s_nNullRows);
}

} // namespace pqxsdk_2012_0
