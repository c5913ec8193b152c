// Arbitrary bytes as the registry store of both roots: the key named by the store's first line
// (everything before its last "\") and a few fixed keys are opened, their values read, a value
// written and read back, and the store's file written again. Never a crash, a hang or a leak;
// a value written must read back as written.
#include "PqxFuzzInput.h"

#include "core/string/KString.h"
#include "system/KPqxRegistryKey.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

void Check(bool pCondition)
{
    if (!pCondition)
        std::abort();
}

/// The sub-key of the root that the first line names, without the root's name.
std::string FirstKey(const uint8_t *pData, size_t pSize)
{
    const std::string lText(reinterpret_cast<const char *>(pData), pSize);
    const std::string lLine = lText.substr(0, lText.find('\n'));
    const size_t lRootEnd = lLine.find('\\');
    const size_t lLast = lLine.rfind('\\');
    return lRootEnd == std::string::npos || lLast <= lRootEnd ? std::string()
                                                               : lLine.substr(lRootEnd + 1, lLast - lRootEnd - 1);
}

void ReadRoot(int pRoot, const std::string &pFirstKey)
{
    KPqxRegistryKey lKey;
    if (!lKey.Connect(pRoot))
        return;
    for (const std::string &lPath : {pFirstKey, std::string("Software\\Kalvex\\Pqx"), std::string("SOFTWARE/Kalvex")}) {
        if (!lKey.OpenKey(lPath.c_str(), KPqxRegistryKey::eAllAccess, pRoot == KPqxRegistryKey::eCurrentUser))
            continue;
        KString lText;
        for (const char *lName : {"", "Name", "Folder", "Dir"})
            lKey.GetString(lName, lText);
        if (lKey.SetString("Fuzzed", "a value")) {
            Check(lKey.GetString("fuzzed", lText));
            Check(lText == "a value");
        }
        lKey.Close();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    const std::string lPath = fuzz::WritePqxInputFile("pqx_registry", ".txt", pData, pSize);
    if (lPath.empty())
        return 0;
    KPqxRegistryKey::SetStoreFiles(lPath.c_str(), lPath.c_str());
    const std::string lFirst = FirstKey(pData, pSize);
    ReadRoot(KPqxRegistryKey::eCurrentUser, lFirst);
    ReadRoot(KPqxRegistryKey::eLocalMachine, lFirst);
    KPqxUserRegistry lUser;
    if (lUser.Open(lFirst.c_str())) {
        KString lText;
        lUser.GetString("", "Name", "none", lText);
        lUser.Close();
    }
    KPqxRegistryKey::SetStoreFiles(nullptr, nullptr);
    return 0;
}
