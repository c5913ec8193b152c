#pragma once
// A scratch folder with a clean toolkit state, and the independent chunk writer and parser.
#include "../fileio/StreamFiles.h"

#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// Every test starts and ends with an empty error list and no open toolkit file.
class Tk3dsScratch : public ::testing::Test
{
protected:
    Tk3dsScratch() { Tk3dsResetState(); }
    ~Tk3dsScratch() override { Tk3dsResetState(); }

    static void Tk3dsResetState()
    {
        Tk3dsClearErrors();
        Tk3dsCloseAllFiles();
        Tk3dsClearErrors();
    }

    std::string File(const std::string &pName) const { return mFolder.File(pName); }

    /// Writes the bytes to a scratch file and opens it as the current toolkit file.
    Tk3dsFile *OpenBytes(const std::string &pName, const std::vector<unsigned char> &pBytes)
    {
        WriteFileBytes(File(pName), pBytes);
        Tk3dsFile *lFile = Tk3dsOpenFile(File(pName).c_str(), "rb");
        if (lFile)
            Tk3dsSelectFile(lFile);
        return lFile;
    }

    /// The first error code, 0 when none.
    static int32_t FirstError() { return Tk3dsGetErrorList()[0].mCode; }

    StreamFolder mFolder;
};

/// Runs chunk_fixtures.py with its arguments (each quoted) and gives its output lines.
inline std::vector<std::string> RunChunkFixtures(const std::vector<std::string> &pArguments)
{
    std::string lLine = "'" KALVEX_PYTHON "' '" PQX_3DS_CHUNK_FIXTURES "'";
    for (const std::string &lArgument : pArguments)
        lLine += " '" + lArgument + "'";
    std::vector<std::string> lLines;
    FILE *lPipe = popen(lLine.c_str(), "r");
    if (!lPipe) {
        ADD_FAILURE() << lLine;
        return lLines;
    }
    std::string lCurrent;
    for (int lChar = std::fgetc(lPipe); lChar != EOF; lChar = std::fgetc(lPipe)) {
        if (lChar == '\n') {
            lLines.push_back(lCurrent);
            lCurrent.clear();
        } else {
            lCurrent += static_cast<char>(lChar);
        }
    }
    EXPECT_EQ(pclose(lPipe), 0) << lLine;
    return lLines;
}

} // namespace pqxsdk_2012_0::test
