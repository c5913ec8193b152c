// Arbitrary bytes applied as a settings file to a fresh option tree, which is saved and the
// saved file applied to a second fresh tree: neither load creates an option, and the second
// tree saves the same file as the first, since everything a file sets is written back.
#include "core/manager/KPqxSdkManager.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxIOSettings.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

void CheckSettingsXml(bool pCondition)
{
    if (!pCondition)
        std::abort();
}

int CountOptions(const KPqxProperty &pProperty)
{
    int lCount = 1;
    for (KPqxProperty lChild = pProperty.GetChild(); lChild.IsValid(); lChild = lChild.GetSibling())
        lCount += CountOptions(lChild);
    return lCount;
}

std::string ReadSettingsFile(const std::string &pPath)
{
    std::ifstream lFile(pPath, std::ios::binary);
    std::ostringstream lText;
    lText << lFile.rdbuf();
    return lText.str();
}

KPqxSdkManager *FuzzManager()
{
    static KPqxSdkManager *s_pManager = KPqxSdkManager::Create();
    return s_pManager;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    static const std::string s_sFolder = [] {
        char lTemplate[] = "/tmp/pqx_settings_fuzz_XXXXXX";
        const char *lFolder = mkdtemp(lTemplate);
        return std::string(lFolder ? lFolder : "/tmp");
    }();
    const std::string lInput = s_sFolder + "/input.xml";
    const std::string lFirst = s_sFolder + "/first.xml";
    const std::string lSecond = s_sFolder + "/second.xml";
    {
        std::ofstream lFile(lInput, std::ios::binary | std::ios::trunc);
        lFile.write(reinterpret_cast<const char *>(pData), std::streamsize(pSize));
    }
    KPqxSdkManager *lManager = FuzzManager();
    CheckSettingsXml(lManager != nullptr);
    KPqxIOSettings *lSettings = KPqxIOSettings::Create(lManager, "IOSRoot");
    KPqxIOSettings *lAgain = KPqxIOSettings::Create(lManager, "IOSRoot");
    CheckSettingsXml(lSettings && lAgain);
    const int lOptions = CountOptions(lSettings->RootProperty);
    if (lSettings->LoadXmlFile(lInput.c_str())) {
        CheckSettingsXml(CountOptions(lSettings->RootProperty) == lOptions);
        CheckSettingsXml(lSettings->SaveXmlFile(lFirst.c_str()));
        CheckSettingsXml(lAgain->LoadXmlFile(lFirst.c_str()));
        CheckSettingsXml(CountOptions(lAgain->RootProperty) == lOptions);
        CheckSettingsXml(lAgain->SaveXmlFile(lSecond.c_str()));
        CheckSettingsXml(ReadSettingsFile(lFirst) == ReadSettingsFile(lSecond));
    } else {
        CheckSettingsXml(CountOptions(lSettings->RootProperty) == lOptions);
    }
    lAgain->Destroy();
    lSettings->Destroy();
    return 0;
}
