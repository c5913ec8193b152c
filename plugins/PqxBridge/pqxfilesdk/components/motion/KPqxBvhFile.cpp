/*
 * Parses a BVH motion file line by line: the joint tree by recursive descent, then the frame count
 * and frame time, then one line of numbers per frame. ReadHierarchy has to succeed before
 * ReadFrameValues, because it adds up the channels that say how many numbers a frame holds.
 * ScanMotionHeader skips the joints and passes the timing to the I/O settings, which ReadHierarchy
 * does not do.
 */
#include "motion/KPqxBvhFile.h"

#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMotionOptions.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

KPqxBvhFile::KPqxBvhFile(bool pMessagesOn)
    : KPqxMotionTextFile("BioVision", " \t\r\n", nullptr, true, pMessagesOn)
{
}

KPqxBvhJoint &KPqxBvhFile::AddJoint(KPqxBvhJoint *pParent)
{
    // Joints are held by pointer so that their addresses survive growth of the vector; ReadJoint
    // keeps a reference while its recursion adds more. The parent's child list only borrows them.
    mJoints.push_back(std::make_unique<KPqxBvhJoint>());
    KPqxBvhJoint &lJoint = *mJoints.back();
    lJoint.mParent = pParent;
    if (pParent)
        pParent->mChildren.push_back(&lJoint);
    return lJoint;
}

bool KPqxBvhFile::ExpectLine(int pKeyword)
{
    return NextLine() && MatchKeyword(mBody) == pKeyword;
}

bool KPqxBvhFile::ReadOffset(KPqxBvhJoint &pJoint)
{
    double lOffset[3];
    if (!ExpectLine(eOffset) || !ReadVec3(lOffset, 1.0))
        return false;
    pJoint.mOffset = KPqxVector4(lOffset[0], lOffset[1], lOffset[2], 1.0);
    return true;
}

bool KPqxBvhFile::ReadChannels(KPqxBvhJoint &pJoint)
{
    int lCount = 0;
    if (!ExpectLine(eChannels) || !ReadInt(lCount) || lCount < 0 || lCount > KPqxBvhJoint::cMaxChannels)
        return false;
    for (int i = 0; i < lCount; ++i) {
        const int lChannel = MatchKeyword(mChannelNames);
        if (lChannel < 0)
            return false;
        pJoint.mChannels[i] = lChannel;
    }
    pJoint.mChannelCount = lCount;
    mChannelTotal += lCount;
    return true;
}

bool KPqxBvhFile::ReadJoint(KPqxBvhJoint *pParent, int pDepth)
{
    // The root is at depth 0. The bound keeps a deeply nested file from exhausting the stack.
    if (pDepth > cMaxDepth)
        return false;
    KPqxBvhJoint &lJoint = AddJoint(pParent);
    // The name is the next word, cut to the record's size; the rest of the line is ignored.
    if (!ReadWord(lJoint.mName, KPqxBvhJoint::cNameSize) || !ExpectLine(eOpenBrace) || !ReadOffset(lJoint) ||
        !ReadChannels(lJoint))
        return false;
    for (;;) {
        if (!NextLine())
            return false;
        switch (MatchKeyword(mBody)) {
        case eJoint:
            if (!ReadJoint(&lJoint, pDepth + 1))
                return false;
            break;
        case eEndSite:
            if (!ReadEndSite(&lJoint))
                return false;
            break;
        case eCloseBrace:
            return true;
        default:
            return false;
        }
    }
}

bool KPqxBvhFile::ReadEndSite(KPqxBvhJoint *pParent)
{
    KPqxBvhJoint &lSite = AddJoint(pParent);
    std::strcpy(lSite.mName, "End");
    // An end site has an offset but no channels, so it adds nothing to the numbers expected per
    // frame.
    lSite.mEndSite = true;
    return ExpectLine(eOpenBrace) && ReadOffset(lSite) && ExpectLine(eCloseBrace);
}

bool KPqxBvhFile::ReadHierarchy()
{
    if (!Rewind())
        return false;
    for (;;) {
        switch (MatchKeyword(mTop)) {
        case eHierarchy:
            if (!NextLine() || MatchKeyword(mRoot) != 0)
                return false;
            // A new hierarchy replaces what was read so far.
            mJoints.clear();
            mChannelTotal = 0;
            // The extra NextLine steps past the root's closing brace to the next top-level
            // keyword.
            if (!ReadJoint(nullptr, 0) || !NextLine())
                return false;
            break;
        case eMotion:
            return !mJoints.empty() && NextLine() && ReadMotionHeader(false);
        default:
            return false;
        }
    }
}

bool KPqxBvhFile::ScanMotionHeader()
{
    if (!Rewind())
        return false;
    do {
        if (MatchKeyword(mTop) == eMotion)
            return NextLine() && ReadMotionHeader(true);
    } while (NextLine());
    return false;
}

bool KPqxBvhFile::ReadMotionHeader(bool pStore)
{
    int lCount = 0;
    double lFrameTime = 0.0;
    if (MatchKeyword(mMotion) != eFrames || !ReadInt(lCount) || lCount < 0 || !NextLine() ||
        MatchKeyword(mMotion) != eFrameTime || !ReadDouble(lFrameTime, 1.0))
        return false;
    mFrameCount = lCount;
    // The rate is rounded to a whole number for the settings: 0.0416667 gives about 23.99998 and
    // becomes 24, while an exact half, as 2.5 from 0.4, goes down to 2. mFrameTime keeps the
    // file's unrounded value.
    if (lFrameTime > 0.0 && lFrameTime < DBL_MAX) {
        const double lRate = 1.0 / lFrameTime;
        double lWhole = std::floor(lRate);
        if (lRate - lWhole > 0.5)
            lWhole += 1.0;
        if (pStore && mIOSettings)
            mIOSettings->GetImportMotionInfo().SetTimeMode(0, lWhole);
    } else {
        // A zero, negative or non-finite frame time falls back to the frame rate option; without a
        // positive rate there, the frame time is 0.
        const double lRate = mIOSettings ? mIOSettings->GetDoubleProp(cMotionImportFrameRate, 0.0) : 0.0;
        lFrameTime = lRate > 0.0 ? 1.0 / lRate : 0.0;
    }
    mFrameTime = lFrameTime;
    if (pStore && mIOSettings)
        mIOSettings->SetIntProp(cMotionImportFrameCount, lCount);
    return true;
}

bool KPqxBvhFile::ReadFrameValues(double *outValues)
{
    if (!NextLine())
        return false;
    // The caller's array needs room for mChannelTotal values. On failure, the values read before
    // the bad one have already been stored.
    for (int i = 0; i < mChannelTotal; ++i)
        if (!ReadDouble(outValues[i], 1.0))
            return false;
    return true;
}

} // namespace pqxsdk_2012_0
