// Arbitrary bytes split at line feeds into names: each is decoded, encoded and decoded back
// (the name must come back when it holds no escape text), and added to a unique name table,
// whose stored names must all differ (in one bucket, without regard to case).
#include "motion/KPqxNameEscapes.h"
#include "motion/KPqxUniqueNameTable.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <strings.h>

using namespace pqxsdk_2012_0;

namespace {

struct CaseBlindLess
{
    bool operator()(const std::string &a, const std::string &b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lInput(reinterpret_cast<const char *>(pData), pSize);
    // Two buckets, by the parity of the byte sums: names clash often.
    KPqxUniqueNameTable lTable(0, 8);
    size_t lStart = 0;
    for (int lKey = 1; lStart <= lInput.size(); ++lKey) {
        size_t lEnd = lInput.find('\n', lStart);
        if (lEnd == std::string::npos)
            lEnd = lInput.size();
        std::string lName = lInput.substr(lStart, lEnd - lStart);
        lStart = lEnd + 1;
        lName = lName.substr(0, lName.find('\0'));
        KString lText(lName.c_str());
        KPqxDecodeNameChars(lText);
        if (lName.find("PQXASC") == std::string::npos && lName.find("PQXCHR") == std::string::npos) {
            KString lCoded(lName.c_str());
            KPqxEncodeNameChars(lCoded, lKey % 2 == 0, KString("_"));
            KPqxDecodeNameChars(lCoded);
            if (std::string(lCoded.BufferConst()) != lName)
                std::abort();
        }
        lTable.AddUnique(lName.c_str(), lKey);
    }
    // Names equal without regard to case may sit in the two buckets; within one they differ.
    std::set<std::string, CaseBlindLess> lEven, lOdd;
    for (int i = 0; i < lTable.GetUsedCount(); ++i) {
        const std::string lName = lTable.GetName(i);
        auto &lBucket = KPqxUniqueNameTable::Hash(lName.c_str(), int(lName.size()), 1) ? lOdd : lEven;
        if (!lBucket.insert(lName).second)
            std::abort();
    }
    return 0;
}
