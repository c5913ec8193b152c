// Writes the seed corpus of the text header and inflating target into the folder given as the
// argument: the header lines of the text encoding tests and arrays deflated as files hold them.
#include "PqxSeedFiles.h"

#include "fileio/KPqxArrayCompressor.h"
#include "fileio/KPqxArraySink.h"

#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

int main(int argc, char **argv)
{
    std::vector<std::string> lSeeds;
    for (const char *lLine : {"; PQX 7.1.0 project file\n", "; PQX 7.1 project file", "; PQX 7.1.0 Project File",
                              "; Cinetrex 2.7 project file", "; Cinetrex 4.5 project file", "; PQX 710 project file",
                              "; PQX 9999999999.1.0 project file"})
        lSeeds.push_back(std::string(1, '\0') + lLine);
    for (const int lLevel : {0, 1, 3, 9}) {
        std::vector<int32_t> lItems(3000);
        for (size_t i = 0; i < lItems.size(); ++i)
            lItems[i] = int32_t(i * i % 977);
        std::vector<unsigned char> lOut(lItems.size() * 8 + 64);
        KPqxBufferArraySink lSink(lOut.data(), lOut.size());
        KPqxArrayCompressor lCompressor;
        lCompressor.SetLevel(lLevel);
        const int64_t lSize = lCompressor.CompressArray(lSink, lItems.data(), int64_t(lItems.size()), 1, 0, 4);
        if (lSize <= 0)
            return 1;
        lSeeds.push_back(std::string(1, '\1') + std::string(reinterpret_cast<const char *>(lOut.data()), size_t(lSize)));
    }
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds);
}
