// Seeds of the cache file fuzz target: descriptions and data files the cache library writes.
#include "vxCache/vxCacheDescription.h"
#include "vxCache/vxCacheFileIffIO.h"

#include <filesystem>
#include <string>

using namespace pqxsdk_2012_0;

// Returns 2 without a single folder argument and 1 when a file cannot be written.
int main(int iArgc, char **pArgv)
{
    if (iArgc != 2)
        return 2;
    const std::filesystem::path lFolder(pArgv[1]);
    std::filesystem::create_directories(lFolder);
    const auto lPath = [&](const char *pName) { return vxUtil::WString((lFolder / pName).c_str(), vxUtil::EncodingLocale); };

    vxCacheDescription lDescription(lPath("description.xml"));
    lDescription.setTimeRange(-250, 500);
    lDescription.setVersion(vxUtil::WString("2.0", vxUtil::EncodingUtf8));
    // Angle brackets are markup in XML, so this text has to pass through the writer's escaping and
    // the reader's decoding.
    lDescription.addExtra(vxUtil::WString("an <extra>", vxUtil::EncodingUtf8));
    // The two channels differ in type, sampling and span, and the first begins at a negative time.
    lDescription.addChannel(vxUtil::WString("points", vxUtil::EncodingUtf8), 3, vxUtil::WString("Points", vxUtil::EncodingUtf8),
                            0, 250, -250, 500);
    lDescription.addChannel(vxUtil::WString("ids", vxUtil::EncodingUtf8), 4, vxUtil::WString("Ids", vxUtil::EncodingUtf8), 1,
                            0, 0, 250);
    if (!lDescription.write())
        return 1;

    vxCacheFileIffIO lFile(vxCacheFileIO::ModeWrite);
    if (!lFile.open(lPath("data.mc")) || !lFile.writeHeader(vxUtil::WString("2.0", vxUtil::EncodingUtf8), 0, 500))
        return 1;
    // Six values make two vectors of three; the scalar arrays below take just the first two.
    const double lDoubles[6] = {1, 2, 3, 4, 5, 6};
    const float lFloats[6] = {1, 2, 3, 4, 5, 6};
    const int32_t lInts[2] = {7, 8};
    // Time 250 is the one the target looks up with findTime, so this seed lets that search
    // succeed.
    for (int32_t lTime : {0, 250, 500}) {
        lFile.beginTimeBlock();
        lFile.writeTime(lTime);
        // Each name comes right before its array, as the target reads them. The target picks its
        // read call by a running count modulo 5 in this same order, double, float, int, double
        // vector, float vector, so with five channels per block every array is read as the kind it
        // was written.
        lFile.writeChannelName(vxUtil::WString("d", vxUtil::EncodingUtf8));
        lFile.writeDoubleArray(lDoubles, 2);
        lFile.writeChannelName(vxUtil::WString("f", vxUtil::EncodingUtf8));
        lFile.writeFloatArray(lFloats, 2);
        lFile.writeChannelName(vxUtil::WString("i", vxUtil::EncodingUtf8));
        lFile.writeInt32Array(lInts, 2);
        lFile.writeChannelName(vxUtil::WString("dv", vxUtil::EncodingUtf8));
        lFile.writeDoubleVectorArray(lDoubles, 2);
        lFile.writeChannelName(vxUtil::WString("fv", vxUtil::EncodingUtf8));
        lFile.writeFloatVectorArray(lFloats, 2);
        lFile.endTimeBlock();
    }
    lFile.close();
    return 0;
}
