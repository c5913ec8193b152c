/*
 * Reads HTR text as a state machine: a section keyword picks the state, and the state decides
 * which line reader takes the text up to the next section. The header's values must come first,
 * because later lines depend on them: the segment count bounds the hierarchy, and the unit, scale
 * and Euler settings convert the base positions. Hierarchy lines create the segments and base
 * position lines fill them in the same order, both led by one shared counter. Frame lines are read
 * one at a time on request, with the same conversion factors.
 */
#include "motion/KPqxHtrFile.h"

#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMotionOptions.h"

#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

/// The steps of one line run in order while all succeed; once one has failed, every later step
/// reports its message instead of running. The failing step itself reports nothing.
class HtrLineSteps
{
public:
    // Starting with false, as at the end of the file, runs no step and makes each one report its
    // message.
    HtrLineSteps(KPqxHtrFile &pFile, bool pOk) : mFile(pFile), mOk(pOk) {}

    // If the second of five steps fails, steps three to five report theirs, so one bad line can
    // give several messages. A null message keeps a skipped step silent.
    template <typename Action>
    void Step(Action &&pAction, const char *pMessage)
    {
        if (mOk)
            mOk = pAction();
        else if (pMessage)
            mFile.Error("%s", pMessage);
    }
    bool Ok() const { return mOk; }

private:
    KPqxHtrFile &mFile;
    bool mOk;
};

} // namespace

KPqxHtrFile::KPqxHtrFile(bool pMessagesOn) : KPqxMotionTextFile("HTR", " \t\r\n", "#", true, pMessagesOn) {}

// Takes one keyword and its value, or moves to the next line when no keyword matches. A statement
// leaves the cursor behind its value, so the next call looks at what remains of the line.
bool KPqxHtrFile::ReadHeaderStatement()
{
    const int lKeyword = MatchKeyword(mHeaderWords);
    int lValue = 0;
    switch (lKeyword) {
    case eFileType:
        mFileType = MatchValue(mFileTypes);
        return mFileType >= 0 || !Error("Unknown file type");
    case eDataType:
        mDataType = MatchValue(mDataTypes);
        return mDataType >= 0 || !Error("Unknown data type");
    case eFileVersion:
        // An unreadable version is tolerated: the value held before stays and reading goes on.
        if (ReadInt(lValue))
            mFileVersion = lValue;
        else
            Warning("Can't read version");
        return true;
    case eNumSegments:
        // A negative count is no count: nothing could be sized from it.
        if (!ReadInt(lValue) || lValue < 0)
            return !Error("Can't read segment count");
        mSegmentCount = lValue;
        return true;
    case eNumFrames:
        if (!ReadInt(lValue) || lValue < 0)
            return !Error("Can't read frame count");
        mFrameCount = lValue;
        if (mStoreOptions && mIOSettings)
            mIOSettings->SetIntProp(cMotionImportFrameCount, lValue);
        return true;
    case eDataFrameRate:
        if (!ReadInt(lValue))
            return !Error("Can't read data frame rate");
        mFrameRate = lValue;
        if (mStoreOptions && mIOSettings)
            mIOSettings->GetImportMotionInfo().SetTimeMode(0, static_cast<double>(lValue));
        return true;
    case eEulerRotationOrder:
        // The index is checked before it selects a code. "YXZ" is entry 1 of its table and gives
        // code 8, so the name table and the code table must keep the same order.
        lValue = MatchValue(mEulerOrders);
        if (lValue < 0)
            return !Error("Unknown euler rotation order");
        mEulerOrder = cEulerOrderCodes[lValue];
        return true;
    case eCalibrationUnits:
        // Unknown units only warn and leave the factor as it was, 0.1 unless an earlier statement
        // changed it. "in" is entry 2 and gives 2.54.
        lValue = MatchValue(mUnits);
        if (lValue < 0)
            Warning("Unknown calibration units");
        else
            mLengthFactor = cLengthFactors[lValue];
        return true;
    case eRotationUnits:
        // "Radians" is entry 1, whose factor turns the file's angles into degrees; "Degrees"
        // leaves them as they are.
        lValue = MatchValue(mAngleUnits);
        if (lValue < 0)
            return !Error("Unknown rotation units");
        mAngleFactor = cAngleFactors[lValue];
        return true;
    case eGlobalAxisofGravity:
        lValue = MatchValue(mAxes);
        if (lValue < 0)
            Warning("Unknown axis of gravity");
        else
            mGravityAxis = lValue;
        return true;
    case eBoneLengthAxis:
        lValue = MatchValue(mAxes);
        if (lValue < 0)
            return !Error("Unknown bone length axis");
        mBoneAxis = lValue;
        return true;
    case eScaleFactor: {
        double lScale = 0.0;
        if (!ReadDouble(lScale, 1.0))
            return !Error("Can't read scale factor");
        mScaleFactor = lScale;
        return true;
    }
    default:
        return NextLine() || !Error("Unexpected end of file");
    }
}

// Adds one segment, and only when its whole line was read, so a failed line leaves the list and
// the counter unchanged.
bool KPqxHtrFile::ReadHierarchyLine()
{
    auto lSegment = std::make_unique<KPqxHtrSegment>();
    HtrLineSteps lSteps(*this, !IsAtEnd());
    lSteps.Step([&] { return ReadWord(lSegment->mName, KPqxHtrSegment::cNameSize); }, "Can't read segment name");
    lSteps.Step([&] { return ReadWord(lSegment->mParentName, KPqxHtrSegment::cNameSize); },
                "Can't read parent name");
    lSteps.Step([&] { return NextLine(); }, "Unexpected end of file");
    if (!lSteps.Ok())
        return false;
    mSegments.push_back(std::move(lSegment));
    // With the announced number reached the state is dropped, so surplus lines before the next
    // section are skipped: with a count of 2, a third line is never read as a segment.
    if (++mCounter == mSegmentCount)
        mState = eNoState;
    return true;
}

// Fills the segment at the counter from locals, so a line that fails or names another segment
// changes nothing.
bool KPqxHtrFile::ReadBasePositionLine()
{
    if (IsAtEnd())
        Error("Unexpected end of file");
    char lName[KPqxHtrSegment::cNameSize] = {};
    double lTranslation[3] = {};
    double lRotation[3] = {};
    double lLength = 0.0;
    const double lFactor = GetTranslationFactor();
    HtrLineSteps lSteps(*this, !IsAtEnd());
    lSteps.Step([&] { return ReadWord(lName, KPqxHtrSegment::cNameSize); }, "Can't read segment name");
    lSteps.Step([&] { return ReadVec3(lTranslation, lFactor); }, "Can't read segment base translation");
    lSteps.Step([&] { return ReadVec3(lRotation, mAngleFactor); }, "Can't read segment base rotation");
    lSteps.Step([&] { return ReadDouble(lLength, lFactor); }, "Can't read segment length");
    lSteps.Step([&] { return NextLine(); }, "Unexpected end of file");
    // Base positions must follow the order of the hierarchy: the name has to equal, case included,
    // that of the segment at the counter.
    if (!lSteps.Ok() || mCounter >= static_cast<int>(mSegments.size()) ||
        std::strcmp(lName, mSegments[mCounter]->mName) != 0)
        return false;
    KPqxHtrSegment &lSegment = *mSegments[mCounter];
    std::memcpy(lSegment.mBaseTranslation, lTranslation, sizeof lTranslation);
    // The angles are already in degrees here, and the header's order code decides how they
    // combine.
    lSegment.mBaseRotation.SetEulerOrdered(lRotation[0], lRotation[1], lRotation[2], mEulerOrder);
    lSegment.mLength = lLength;
    if (++mCounter == mSegmentCount) {
        mState = eBasePositionsDone;
        mCounter = 0;
    }
    return true;
}

// A file in inches with a scale factor of 2 has its translations multiplied by 2.54 / 2 = 1.27.
// The outputs may be partly written when this returns false.
bool KPqxHtrFile::ReadFrameLine(double outTranslation[3], double outRotation[3])
{
    int lFrame = 0;
    double lScale = 0.0;
    const double lFactor = GetTranslationFactor();
    HtrLineSteps lSteps(*this, true);
    // This step needs no message: the steps start out good, so it is never skipped.
    lSteps.Step([&] { return ReadInt(lFrame); }, nullptr);
    lSteps.Step([&] { return ReadVec3(outTranslation, lFactor); }, "Can't read frame translation");
    lSteps.Step([&] { return ReadVec3(outRotation, mAngleFactor); }, "Can't read frame rotation");
    lSteps.Step([&] { return ReadDouble(lScale, 1.0); }, "Can't read frame scaling");
    return lSteps.Ok();
}

// Header fields are not reset here, so a value from an earlier read holds until a statement
// replaces it.
bool KPqxHtrFile::Parse()
{
    mStoreOptions = false;
    Rewind();
    mState = eNoState;
    bool lHeaderSeen = false;
    bool lHierarchySeen = false;
    for (;;) {
        bool lOk = true;
        switch (MatchSection()) {
        case eHeaderSection:
            lHeaderSeen = true;
            mState = eHeaderState;
            break;
        case eHierarchySection:
            if (!lHeaderSeen)
                return !Error("Header not found");
            // A repeated hierarchy section starts over. This destroys the old segments, so
            // pointers to them must not be kept across a parse.
            mSegments.clear();
            mCounter = 0;
            mState = eHierarchyState;
            lHierarchySeen = true;
            // At the end of the file the line reader of the state reports what is missing.
            NextLine();
            break;
        case eBasePositionSection:
            if (!lHierarchySeen)
                return !Error("Hierarchy not found");
            // Catches a hierarchy with fewer lines than the header announced, before base
            // positions are matched by index.
            if (mSegmentCount != static_cast<int>(mSegments.size()))
                return !Error("Bad segment count");
            mState = eBasePositionState;
            mCounter = 0;
            // No segments: the base positions are complete at once.
            if (mSegmentCount == 0)
                mState = eBasePositionsDone;
            NextLine();
            break;
        case eEndOfFileSection:
            return !Error("Animation data not found");
        default:
            switch (mState) {
            case eHeaderState:
                lOk = ReadHeaderStatement();
                break;
            case eHierarchyState:
                lOk = ReadHierarchyLine();
                break;
            case eBasePositionState:
                lOk = ReadBasePositionLine();
                break;
            case eBasePositionsDone:
                // Returns without moving on, which leaves the line after the base positions for
                // the caller.
                return true;
            default:
                // Text before the first section and surplus hierarchy lines end up here and are
                // skipped.
                lOk = NextLine();
                break;
            }
        }
        if (!lOk)
            return false;
    }
}

bool KPqxHtrFile::ReadHeaderOnly()
{
    mStoreOptions = true;
    Rewind();
    mState = eNoState;
    bool lHeaderSeen = false;
    for (;;) {
        const int lSection = MatchSection();
        if (lSection == eHeaderSection) {
            lHeaderSeen = true;
            mState = eHeaderState;
            continue;
        }
        // The first other section ends the header, so the file must go on with one: running out of
        // lines first is a failure.
        if (lSection >= 0)
            return lHeaderSeen;
        const bool lOk = mState == eHeaderState ? ReadHeaderStatement() : NextLine();
        if (!lOk)
            return false;
    }
}

} // namespace pqxsdk_2012_0
