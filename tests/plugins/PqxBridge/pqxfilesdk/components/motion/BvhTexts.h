#pragma once
// Small BVH files for the reader and writer tests.
#include <string>

namespace pqxsdk_2012_0::test {

/// Hips (6 channels) with Spine → LeftHand → End Site, and Arm (6 channels, only an X position
/// among them) with an End Site; the frames follow the header.
inline std::string BvhSkeleton(const std::string &pMotion)
{
    return "HIERARCHY\n"
           "ROOT Hips\n"
           "{\n"
           "  OFFSET 1 2 3\n"
           "  CHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n"
           "  JOINT Spine\n"
           "  {\n"
           "    OFFSET 0 5 0\n"
           "    CHANNELS 3 Zrotation Xrotation Yrotation\n"
           "    JOINT LeftHand\n"
           "    {\n"
           "      OFFSET 0 3 0\n"
           "      CHANNELS 3 Zrotation Xrotation Yrotation\n"
           "      End Site\n"
           "      {\n"
           "        OFFSET 0 0 4\n"
           "      }\n"
           "    }\n"
           "  }\n"
           "  JOINT Arm\n"
           "  {\n"
           "    OFFSET 1 2 3\n"
           "    CHANNELS 6 Xposition Zrotation Xrotation Yrotation Zrotation Xrotation\n"
           "    End Site\n"
           "    {\n"
           "      OFFSET 1 0 0\n"
           "    }\n"
           "  }\n"
           "}\n" +
           pMotion;
}

/// Frames of the skeleton: 18 values a line, Hips at (k, 0, 0), Spine turned k degrees about Z,
/// Arm's X position 10.
inline std::string BvhFrames(int pCount, const char *pFrameTime = "0.0333333")
{
    std::string lText = "MOTION\nFrames: " + std::to_string(pCount) + "\nFrame Time: " + pFrameTime + "\n";
    for (int k = 0; k < pCount; ++k)
        lText += std::to_string(k) + " 0 0 0 0 0  " + std::to_string(k) + " 0 0  0 0 0  10 0 0 0 0 0\n";
    return lText;
}

} // namespace pqxsdk_2012_0::test
