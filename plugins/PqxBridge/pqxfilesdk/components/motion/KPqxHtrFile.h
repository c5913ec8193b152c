#pragma once
/// \file KPqxHtrFile.h
/// An HTR file: a header of keyword statements, the segment hierarchy, one base position per
/// segment, then one block of frame lines per segment. `Parse` reads up to the end of the base
/// positions; the frame blocks are read line by line by the reader.

#include "motion/KPqxHtrSegment.h"
#include "motion/KPqxMotionTextFile.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxIOSettings;

class KPqxHtrFile : public KPqxMotionTextFile
{
public:
    enum ESection
    {
        eHeaderSection,
        eHierarchySection,
        eBasePositionSection,
        eEndOfFileSection
    };
    enum EHeaderKeyword
    {
        eFileType,
        eDataType,
        eFileVersion,
        eNumSegments,
        eNumFrames,
        eDataFrameRate,
        eEulerRotationOrder,
        eCalibrationUnits,
        eRotationUnits,
        eGlobalAxisofGravity,
        eBoneLengthAxis,
        eScaleFactor
    };
    enum EState
    {
        eNoState = -1,
        eHeaderState = 0,
        eHierarchyState = 1,
        eBasePositionState = 2,
        eBasePositionsDone = 100
    };
    /// Rotation order codes of the "EulerRotationOrder" values, in the table's order.
    static constexpr int cEulerOrderCodes[6] = {0, 8, 4, 6, 2, 10};
    static constexpr double cLengthFactors[3] = {0.1, 1.0, 2.54};
    static constexpr double cAngleFactors[2] = {1.0, 57.29577951308232};

    explicit KPqxHtrFile(bool pMessagesOn = false);

    void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }
    KPqxIOSettings *GetIOSettings() const { return mIOSettings; }

    /// From the start through the header, hierarchy and base positions; afterwards the current
    /// line is the first one after the base positions. False for a structure out of place. The
    /// options the header-only read filled (frame count and rate) are left as the caller set
    /// them since.
    bool Parse();
    /// From the start through the header alone, its frame count and rate into the import
    /// options; false without a header or for a bad statement.
    bool ReadHeaderOnly();
    /// One frame line: translation times the translation factor, rotation times the angle
    /// factor. The frame number and the scale are read and dropped.
    bool ReadFrameLine(double outTranslation[3], double outRotation[3]);

    /// The section keyword at the cursor, -1 for none; a match moves the cursor past it.
    int MatchSection() { return MatchKeyword(mSections); }
    /// The file's length units in centimetres divided by the scale factor.
    double GetTranslationFactor() const { return mLengthFactor / mScaleFactor; }

    const std::vector<std::unique_ptr<KPqxHtrSegment>> &GetSegments() const { return mSegments; }
    int GetFileType() const { return mFileType; }
    int GetDataType() const { return mDataType; }
    int GetFileVersion() const { return mFileVersion; }
    int GetSegmentCount() const { return mSegmentCount; }
    int GetFrameCount() const { return mFrameCount; }
    int GetFrameRate() const { return mFrameRate; }
    int GetEulerOrder() const { return mEulerOrder; }
    double GetLengthFactor() const { return mLengthFactor; }
    double GetAngleFactor() const { return mAngleFactor; }
    int GetGravityAxis() const { return mGravityAxis; }
    int GetBoneAxis() const { return mBoneAxis; }
    double GetScaleFactor() const { return mScaleFactor; }
    int GetState() const { return mState; }

private:
    bool ReadHeaderStatement();
    bool ReadHierarchyLine();
    bool ReadBasePositionLine();
    /// A value from a table; its index or -1.
    int MatchValue(KPqxMotionKeyword *pTable) { return MatchKeyword(pTable); }

    KPqxIOSettings *mIOSettings = nullptr;
    std::vector<std::unique_ptr<KPqxHtrSegment>> mSegments;
    int mFileType = 0;
    int mDataType = 0;
    int mFileVersion = 1;
    int mSegmentCount = 0;
    int mFrameCount = 0;
    int mFrameRate = 60;
    int mEulerOrder = 0;
    double mLengthFactor = 0.1;
    double mAngleFactor = 1.0;
    int mGravityAxis = 1;
    int mBoneAxis = 1;
    double mScaleFactor = 1.0;
    int mState = eNoState;
    int mCounter = 0;
    bool mStoreOptions = false;

    KPqxMotionKeyword mSections[5] = {
        {"[Header]", 0}, {"[SegmentNames&Hierarchy]", 0}, {"[BasePosition]", 0}, {"[EndOfFile]", 0}, {"", 0}};
    KPqxMotionKeyword mHeaderWords[13] = {
        {"FileType", 0},           {"DataType", 0},       {"FileVersion", 0},      {"NumSegments", 0},
        {"NumFrames", 0},          {"DataFrameRate", 0},  {"EulerRotationOrder", 0}, {"CalibrationUnits", 0},
        {"RotationUnits", 0},      {"GlobalAxisofGravity", 0}, {"BoneLengthAxis", 0}, {"ScaleFactor", 0},
        {"", 0}};
    KPqxMotionKeyword mFileTypes[2] = {{"htr", 0}, {"", 0}};
    KPqxMotionKeyword mDataTypes[2] = {{"HTRS", 0}, {"", 0}};
    KPqxMotionKeyword mEulerOrders[7] = {{"ZYX", 0}, {"YXZ", 0}, {"XZY", 0}, {"ZXY", 0},
                                         {"YZX", 0}, {"XYZ", 0}, {"", 0}};
    KPqxMotionKeyword mUnits[4] = {{"mm", 0}, {"cm", 0}, {"in", 0}, {"", 0}};
    KPqxMotionKeyword mAngleUnits[3] = {{"Degrees", 0}, {"Radians", 0}, {"", 0}};
    KPqxMotionKeyword mAxes[4] = {{"X", 0}, {"Y", 0}, {"Z", 0}, {"", 0}};
};

} // namespace pqxsdk_2012_0
