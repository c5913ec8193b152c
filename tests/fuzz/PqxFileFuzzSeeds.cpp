// Writes the seed corpus of the container's field-interface target into the folder given as the
// argument: the round-trip files of the field tests (one field for every value writer and array
// writer, and a nested block holding them again) in both byte orders and in text.
#include "support/pqx/PqxFieldRoundTripTable.h"

#include <filesystem>
#include <string>

using namespace pqxsdk_2012_0;

int main(int argc, char **argv)
{
    if (argc < 2)
        return 1;
    const std::filesystem::path lFolder(argv[1]);
    std::error_code lError;
    std::filesystem::create_directories(lFolder, lError);
    struct Encoding
    {
        bool mBinary;
        bool mBigEndian;
    };
    int lIndex = 0;
    for (const Encoding &lEncoding : {Encoding{true, false}, Encoding{true, true}, Encoding{false, false}}) {
        const std::string lPath = (lFolder / ("seed" + std::to_string(lIndex++) + ".pqx")).string();
        KPqxFile lFile;
        lFile.SetVersion7(true);
        if (!lFile.ProjectCreateDirect(lPath.c_str(), nullptr, 7100, lEncoding.mBinary, false))
            return 1;
        lFile.SetBigEndian(lEncoding.mBigEndian);
        if (!lFile.ProjectWriteHeader())
            return 1;
        test::PqxWriteFieldRoundTripRows(lFile);
        const bool lWritten = lFile.GetLastErrorID() == -1;
        if (!lFile.ProjectClose() || !lWritten)
            return 1;
    }
    return 0;
}
