#pragma once
/// \file KPqxStatistics.h
/// The object statistics a reader reports of a file: (object type name, count)
/// items in the order the file lists them, duplicates kept. The base record
/// adds nothing through `AddItem` and is filled only by copy assignment;
/// `KPqxFileStatistics` is the one readers fill.

#include "core/string/KString.h"

#include <vector>

namespace pqxsdk_2012_0 {

class KPqxStatistics {
public:
  KPqxStatistics() = default;
  KPqxStatistics(const KPqxStatistics &pOther) { *this = pOther; }
  virtual ~KPqxStatistics() { Reset(); }

  /// Adds nothing: false.
  virtual bool AddItem(const KString &pName, int pCount);

  void Reset();
  int GetNbItems() const { return int(mItemNames.size()); }
  /// False, and the outputs left, for an index out of range.
  bool GetItemPair(int pIndex, KString &outName, int &outCount) const;
  /// The source's items in order, appended directly (so a base record takes
  /// them too); a record assigned to itself keeps its items.
  KPqxStatistics &operator=(const KPqxStatistics &pSource);

protected:
  void AppendItem(const KString &pName, int pCount);

private:
  std::vector<KString> mItemNames;
  std::vector<int> mItemCounts;
};

} // namespace pqxsdk_2012_0
