#pragma once
/// \file KPqxBvhFile.h
/// A BVH file: the hierarchy of joints with their offsets and channels, then the motion header
/// and one line of channel values per frame. Reads are bounded: at most six channels a joint and
/// 256 levels of nesting.

#include "motion/KPqxBvhJoint.h"
#include "motion/KPqxMotionTextFile.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxIOSettings;

class KPqxBvhFile : public KPqxMotionTextFile
{
public:
    static constexpr int cMaxDepth = 256;
    /// Keyword codes of the tables.
    enum ETop
    {
        eHierarchy,
        eMotion
    };
    enum EBody
    {
        eOpenBrace,
        eOffset,
        eChannels,
        eJoint,
        eEndSite,
        eCloseBrace
    };
    enum EMotion
    {
        eFrames,
        eFrameTime
    };

    explicit KPqxBvhFile(bool pMessagesOn = false);

    void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }
    KPqxIOSettings *GetIOSettings() const { return mIOSettings; }

    /// From the start: the hierarchy, then the motion header, after which the first frame line
    /// is next. False for any line out of place; the joints read so far stay.
    bool ReadHierarchy();
    /// Scans for "MOTION" and reads the header after it into the import options (frame count
    /// and the frame rate through the motion time settings). False when there is none or it is
    /// bad.
    bool ScanMotionHeader();
    /// The next line's values, exactly the channel total of them.
    bool ReadFrameValues(double *outValues);

    const std::vector<std::unique_ptr<KPqxBvhJoint>> &GetJoints() const { return mJoints; }
    int GetChannelTotal() const { return mChannelTotal; }
    int GetFrameCount() const { return mFrameCount; }
    double GetFrameTime() const { return mFrameTime; }

private:
    /// After "ROOT" or "JOINT" (name at the cursor) up to its closing brace.
    bool ReadJoint(KPqxBvhJoint *pParent, int pDepth);
    bool ReadEndSite(KPqxBvhJoint *pParent);
    /// The next line must begin with the body keyword.
    bool ExpectLine(int pKeyword);
    bool ReadOffset(KPqxBvhJoint &pJoint);
    bool ReadChannels(KPqxBvhJoint &pJoint);
    KPqxBvhJoint &AddJoint(KPqxBvhJoint *pParent);
    /// At the "Frames:" line: the header; with store, into the import options.
    bool ReadMotionHeader(bool pStore);

    KPqxIOSettings *mIOSettings = nullptr;
    std::vector<std::unique_ptr<KPqxBvhJoint>> mJoints;
    int mChannelTotal = 0;
    int mFrameCount = 0;
    double mFrameTime = 0.0;
    KPqxMotionKeyword mTop[3] = {{"HIERARCHY", 0}, {"MOTION", 0}, {"", 0}};
    KPqxMotionKeyword mRoot[2] = {{"ROOT", 0}, {"", 0}};
    KPqxMotionKeyword mBody[7] = {{"{", 0},    {"OFFSET", 0},   {"CHANNELS", 0}, {"JOINT", 0},
                                  {"End Site", 0}, {"}", 0}, {"", 0}};
    KPqxMotionKeyword mChannelNames[7] = {{"Xposition", 0}, {"Yposition", 0}, {"Zposition", 0}, {"Xrotation", 0},
                                          {"Yrotation", 0}, {"Zrotation", 0}, {"", 0}};
    KPqxMotionKeyword mMotion[3] = {{"Frames:", 0}, {"Frame Time:", 0}, {"", 0}};
};

} // namespace pqxsdk_2012_0
