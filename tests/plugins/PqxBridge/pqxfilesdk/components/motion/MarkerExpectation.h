#pragma once
// The motion fixture scripts in tests/fixtures/pqx/motion run through Python, and the expected
// form they print: "markers N", "frames F", "rate R", "start SECONDS", one "name NAME" line per
// marker and "sample FRAME MARKER X Y Z W" lines (centimetres, W 1 for an occluded sample); the
// C3D script adds "tolerance T" (absolute, 0 for exact numbers) and "timecode H M S F".
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

struct MarkerExpectation
{
    bool mRead = false;
    int mMarkers = 0, mFrames = 0;
    double mRate = 0.0, mStart = 0.0, mTolerance = 0.0;
    std::vector<int> mTimecode;
    std::vector<std::string> mNames;
    struct Sample
    {
        int mFrame, mMarker;
        double mValue[3];
        double mOcclusion;
    };
    std::vector<Sample> mSamples;
};

/// Runs the script of the fixture folder with the arguments (each quoted); its exit code, its
/// output into the file when one is given.
inline int RunMotionScript(const char *pScript, const std::vector<std::string> &pArguments,
                           const std::string &pOutput = std::string())
{
    std::string lCommand = std::string("'") + PQX_MOTION_PYTHON + "' '" + PQX_MOTION_FIXTURES + "/" + pScript + "'";
    for (const std::string &lArgument : pArguments)
        lCommand += " '" + lArgument + "'";
    if (!pOutput.empty())
        lCommand += " > '" + pOutput + "'";
    return std::system(lCommand.c_str());
}

inline MarkerExpectation ReadMarkerExpectation(const std::string &pPath)
{
    MarkerExpectation lExpected;
    std::ifstream lIn(pPath);
    std::string lLine;
    while (std::getline(lIn, lLine)) {
        std::istringstream lWords(lLine);
        std::string lKey;
        lWords >> lKey;
        if (lKey == "markers")
            lWords >> lExpected.mMarkers;
        else if (lKey == "frames")
            lWords >> lExpected.mFrames;
        else if (lKey == "rate")
            lWords >> lExpected.mRate;
        else if (lKey == "start")
            lWords >> lExpected.mStart;
        else if (lKey == "tolerance")
            lWords >> lExpected.mTolerance;
        else if (lKey == "timecode") {
            lExpected.mTimecode.assign(4, 0);
            for (int &lPart : lExpected.mTimecode)
                lWords >> lPart;
        } else if (lKey == "name")
            lExpected.mNames.push_back(lLine.substr(5));
        else if (lKey == "sample") {
            MarkerExpectation::Sample lSample{};
            lWords >> lSample.mFrame >> lSample.mMarker >> lSample.mValue[0] >> lSample.mValue[1] >> lSample.mValue[2] >>
                lSample.mOcclusion;
            lExpected.mSamples.push_back(lSample);
        }
    }
    lExpected.mRead = lIn.eof() && lExpected.mMarkers == int(lExpected.mNames.size());
    return lExpected;
}

} // namespace pqxsdk_2012_0::test
