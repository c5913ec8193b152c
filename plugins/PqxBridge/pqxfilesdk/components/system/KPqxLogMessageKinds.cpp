#include "system/KPqxLogMessageKinds.h"

#include "core/memory/KPqxMemory.h"
#include "core/string/KString.h"
#include "system/KPqxNameTable.h"

namespace pqxsdk_2012_0 {

namespace {

struct Kind
{
    const char *mName;
    const char *mLabel;
};
const Kind s_aBuiltIns[] = {
    {"KPqxLogMsg", "LOG"},
    {"KPqxLogMsg:Debug", "DEBUG"},
    {"KPqxLogMsg:Info", "INFO"},
    {"KPqxLogMsg:Warning", "WARNING"},
    {"KPqxLogMsg:Fatal", "FATAL"},
    {"KPqxLogMsg:Error", "ERROR"},
    {"KPqxLogMsg:Progress", "PROGRESS"},
    {"KPqxLogMsg:BeginOp", "BEGIN-OP"},
    {"KPqxLogMsg:EndOp", "END-OP"},
    {"KPqxLogMsg:Journal", "JOURNAL"},
};

/// Name -> label (a `KString` made with `KPqxNew`); made with the first kind, ended with the last.
KPqxNameTable *s_pKinds = nullptr;

} // namespace

void KPqxRegisterLogMessageKind(const char *pKindName, const char *pLabel)
{
    if (!pKindName)
        return;
    KPqxRemoveLogMessageKind(pKindName);
    if (!s_pKinds)
        s_pKinds = KPqxNew<KPqxNameTable>(true, 16);
    KString *lLabel = s_pKinds ? KPqxNew<KString>(pLabel) : nullptr;
    if (lLabel)
        s_pKinds->Add(pKindName, lLabel);
}

void KPqxRemoveLogMessageKind(const char *pKindName)
{
    int lIndex = -1;
    if (!s_pKinds || !pKindName)
        return;
    if (auto *lLabel = static_cast<KString *>(s_pKinds->Find(pKindName, &lIndex))) {
        KPqxDelete(lLabel);
        s_pKinds->RemoveFromIndex(lIndex);
    }
    if (s_pKinds->GetCount() == 0) {
        KPqxDelete(s_pKinds);
        s_pKinds = nullptr;
    }
}

const char *KPqxGetLogMessageKindLabel(const char *pKindName)
{
    const auto *lLabel = s_pKinds && pKindName ? static_cast<const KString *>(s_pKinds->Find(pKindName)) : nullptr;
    return lLabel ? lLabel->BufferConst() : nullptr;
}

void KPqxRegisterBuiltInLogMessageKinds()
{
    for (const Kind &lKind : s_aBuiltIns)
        KPqxRegisterLogMessageKind(lKind.mName, lKind.mLabel);
}

void KPqxRemoveBuiltInLogMessageKinds()
{
    for (const Kind &lKind : s_aBuiltIns)
        KPqxRemoveLogMessageKind(lKind.mName);
}

} // namespace pqxsdk_2012_0
