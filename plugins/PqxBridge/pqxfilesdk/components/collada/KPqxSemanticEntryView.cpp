#include "collada/KPqxSemanticEntryView.h"

#include <climits>
#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

bool IsSemanticDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Where the trailing digits of the semantic start, or its length when they are not split off.
size_t SemanticDigitsStart(const KString &pText)
{
    size_t lStart = pText.GetLen();
    while (lStart > 0 && IsSemanticDigit(pText[int(lStart - 1)]))
        --lStart;
    // The last non-digit must lie above index 0 for the digits to count as an index.
    return lStart >= 2 ? lStart : pText.GetLen();
}

} // namespace

void KPqxSemanticEntryView::SetSemantic(const char *pSemantic)
{
    KPqxBindingTableEntry *lEntry = GetBindingTableEntry();
    if (!lEntry)
        return;
    if (IsSource())
        lEntry->SetSource(pSemantic);
    else
        lEntry->SetDestination(pSemantic);
}

KString KPqxSemanticEntryView::GetSemantic(bool pKeepDigits) const
{
    const KPqxBindingTableEntry *lEntry = GetBindingTableEntry();
    const KString lText(lEntry ? (IsSource() ? lEntry->GetSource() : lEntry->GetDestination()) : "");
    return pKeepDigits ? lText : lText.Left(SemanticDigitsStart(lText));
}

int KPqxSemanticEntryView::GetSemanticIndex() const
{
    const KString lText = GetSemantic(true);
    int64_t lIndex = 0;
    for (size_t i = SemanticDigitsStart(lText); i < lText.GetLen(); ++i)
        lIndex = lIndex >= INT_MAX ? INT_MAX : lIndex * 10 + (lText[int(i)] - '0');
    return int(lIndex > INT_MAX ? INT_MAX : lIndex);
}

} // namespace pqxsdk_2012_0
