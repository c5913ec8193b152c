// Writes the seed corpus of the settings-file target into the folder given as the argument:
// the files that fresh settings save, whole and by subtree, and one with changed values.
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIOSettings.h"

#include <filesystem>
#include <string>

using namespace pqxsdk_2012_0;

// Exits with 2 for a wrong argument count, 1 when the settings cannot be created or a save fails,
// and 0 otherwise.
int main(int pArgc, char **pArgv)
{
    if (pArgc != 2)
        return 2;
    const std::string lFolder = pArgv[1];
    std::filesystem::create_directories(lFolder);
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxIOSettings *lSettings = lManager ? KPqxIOSettings::Create(lManager, "IOSRoot") : nullptr;
    if (!lSettings)
        return 1;
    // Has to run before the setters below, or this file and the subtree files would no longer hold
    // the fresh values.
    bool lWritten = lSettings->SaveXmlFile((lFolder + "/fresh.xml").c_str());
    for (const char *lPath : {"Import", "Export", "Import|IncludeGrp", "Export|AdvOptGrp|UnitsGrp"}) {
        std::string lName = lPath;
        // Turns the path separator into an underscore for the file name: "Import|IncludeGrp" is
        // saved as Import_IncludeGrp.xml.
        for (char &lChar : lName)
            lChar = lChar == '|' ? '_' : lChar;
        // The save stands left of the && so that it still runs after an earlier failure, which
        // stays recorded in the flag.
        lWritten = lSettings->SaveSubtreeToXmlFile((lFolder + "/" + lName + ".xml").c_str(), lPath) && lWritten;
    }
    lSettings->SetEnumProp("Import|AdvOptGrp|UnitsGrp|UnitsSelector", KString("Feet"));
    lSettings->SetDoubleProp("Export|IncludeGrp|Animation|CurveFilter|CurveFilterApplyCstKeyRed|CurveFilterCstKeyRedTPrec",
                             0.5);
    lSettings->SetBoolProp("Import|IncludeGrp|Animation", false);
    lSettings->SetFlag("Import|PlugInGrp", KPqxIOSettings::UIH, false);
    // The ampersand and angle brackets are markup characters in XML, so this value exercises their
    // escaping.
    lSettings->SetStringProp("Import|PlugInGrp|PresetSelected", "Scan & <retopo>");
    lWritten = lSettings->SaveXmlFile((lFolder + "/changed.xml").c_str()) && lWritten;
    lSettings->Destroy();
    lManager->Destroy();
    return lWritten ? 0 : 1;
}
