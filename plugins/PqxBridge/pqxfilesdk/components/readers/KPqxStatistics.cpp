/*
 * Keeps names and counts in two parallel vectors, where one index addresses both halves of an
 * item; AppendItem and Reset change them together so that their lengths stay equal.
 */
#include "readers/KPqxStatistics.h"

namespace pqxsdk_2012_0 {

bool KPqxStatistics::AddItem(const KString &, int) { return false; }

void KPqxStatistics::Reset() {
  mItemNames.clear();
  mItemCounts.clear();
}

bool KPqxStatistics::GetItemPair(int pIndex, KString &outName,
                                 int &outCount) const {
  if (pIndex < 0 || pIndex >= GetNbItems())
    return false;
  outName = mItemNames[size_t(pIndex)];
  outCount = mItemCounts[size_t(pIndex)];
  return true;
}

KPqxStatistics &KPqxStatistics::operator=(const KPqxStatistics &pSource) {
  // Must precede Reset, which would otherwise empty the source before it is copied.
  if (&pSource == this)
    return *this;
  Reset();
  for (size_t i = 0; i < pSource.mItemNames.size(); ++i)
    AppendItem(pSource.mItemNames[i], pSource.mItemCounts[i]);
  return *this;
}

void KPqxStatistics::AppendItem(const KString &pName, int pCount) {
  mItemNames.push_back(pName);
  mItemCounts.push_back(pCount);
}

} // namespace pqxsdk_2012_0
