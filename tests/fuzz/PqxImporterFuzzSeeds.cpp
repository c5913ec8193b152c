// Writes the seed corpus of the importer target into the folder given as the argument: empty
// container files of each native generation in both encodings, as the container writes them.
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"

#include <filesystem>
#include <string>

using namespace pqxsdk_2012_0;

int main(int pArgc, char **pArgv)
{
    if (pArgc != 2)
        return 2;
    const std::string lFolder = pArgv[1];
    std::filesystem::create_directories(lFolder);
    bool lWritten = true;
    for (int lVersion : {5800, 6100, 7100, 7200})
        for (bool lBinary : {true, false}) {
            const std::string lPath = lFolder + "/v" + std::to_string(lVersion) + (lBinary ? "b" : "t") + ".pqx";
            KPqxFile lFile(lBinary);
            KPqxFileHeaderInfo lHeader;
            lHeader.mFileVersion = lVersion;
            lWritten = lFile.ProjectCreate(lPath.c_str(), nullptr, lBinary, false, &lHeader) && lWritten;
            lWritten = lFile.ProjectClose() && lWritten;
        }
    return lWritten ? 0 : 1;
}
