// The process-wide symbol table. It lives for the whole process, outlasting every manager and
// every memory handler set on the SDK, so it keeps its records in the C++ library's memory.
#include "system/KPqxSymbol.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace pqxsdk_2012_0 {

namespace {

struct SymbolTable
{
    std::mutex mLock;
    std::map<std::pair<std::string, std::string>, int> mIds;
};

SymbolTable &Symbols()
{
    static SymbolTable s_table;
    return s_table;
}

} // namespace

KPqxSymbol::KPqxSymbol(const char *pName, const char *pRealm)
    : mName(pName)
    , mRealm(pRealm)
{
    SymbolTable &lTable = Symbols();
    const std::lock_guard<std::mutex> lGuard(lTable.mLock);
    const int lNext = int(lTable.mIds.size());
    mId = lTable.mIds.emplace(std::make_pair(std::string(mName.BufferConst()), std::string(mRealm.BufferConst())), lNext)
              .first->second;
}

} // namespace pqxsdk_2012_0
