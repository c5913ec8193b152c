/*
 * Keeps the curve library's settings in a single static record, with a reading and a writing
 * function for each value. The writers store what they are given without a range check, and the
 * next read sees it. Nothing is derived from another setting, so changing one leaves the rest as
 * they are.
 */
#include "animation/KFCurveSettings.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

namespace {

struct KFCurveLibrarySettings
{
    int mRotationFilterMode = 2;
    bool mConstantKeyReductionOnImport = true;
    double mUnrollPrecision = 0.25;
    bool mUnrollPathTest = false;
    bool mImportKeepOneKey = true;
    double mImportTranslationTolerance = 5e-13;
    double mImportRotationTolerance = 0.0005;
    double mImportScalingTolerance = 5e-13;
    double mImportDefaultTolerance = 5e-13;
    // Held as raw ticks, at 46186158000 to the second: 30 · 1539538600.
    int64_t mLayerMergePeriod = 1539538600; // 1/30 s
    bool mTcbContinuousTangents = false;
};

// constinit has the defaults in place before any dynamic initialiser runs, so code in other static
// constructors can read them. A member that needs run-time initialisation would stop the build.
constinit KFCurveLibrarySettings s_Settings;

} // namespace

int GetRotationFilterMode()
{
    return s_Settings.mRotationFilterMode;
}

void SetRotationFilterMode(int pMode)
{
    s_Settings.mRotationFilterMode = pMode;
}

bool GetConstantKeyReductionOnImport()
{
    return s_Settings.mConstantKeyReductionOnImport;
}

void SetConstantKeyReductionOnImport(bool pOn)
{
    s_Settings.mConstantKeyReductionOnImport = pOn;
}

double GetUnrollPrecision()
{
    return s_Settings.mUnrollPrecision;
}

double SetUnrollPrecision(double pPrecision)
{
    return s_Settings.mUnrollPrecision = pPrecision;
}

bool GetUnrollPathTest()
{
    return s_Settings.mUnrollPathTest;
}

void SetUnrollPathTest(bool pOn)
{
    s_Settings.mUnrollPathTest = pOn;
}

bool GetImportKeepOneKey()
{
    return s_Settings.mImportKeepOneKey;
}

void SetImportKeepOneKey(bool pOn)
{
    s_Settings.mImportKeepOneKey = pOn;
}

double GetImportTranslationTolerance()
{
    return s_Settings.mImportTranslationTolerance;
}

double SetImportTranslationTolerance(double pTolerance)
{
    return s_Settings.mImportTranslationTolerance = pTolerance;
}

double GetImportRotationTolerance()
{
    return s_Settings.mImportRotationTolerance;
}

double SetImportRotationTolerance(double pTolerance)
{
    return s_Settings.mImportRotationTolerance = pTolerance;
}

double GetImportScalingTolerance()
{
    return s_Settings.mImportScalingTolerance;
}

double SetImportScalingTolerance(double pTolerance)
{
    return s_Settings.mImportScalingTolerance = pTolerance;
}

double GetImportDefaultTolerance()
{
    return s_Settings.mImportDefaultTolerance;
}

// Changes this one value only; the translation, rotation and scaling tolerances do not follow it.
double SetImportDefaultTolerance(double pTolerance)
{
    return s_Settings.mImportDefaultTolerance = pTolerance;
}

// The answer is the caller's own object, not the stored setting, so changing it later does not
// alter the period.
KTime &GetLayerMergePeriod(KTime &pPeriod)
{
    pPeriod.Set(s_Settings.mLayerMergePeriod);
    return pPeriod;
}

void SetLayerMergePeriod(KTime pPeriod)
{
    s_Settings.mLayerMergePeriod = pPeriod.Get();
}

bool GetTcbContinuousTangents()
{
    return s_Settings.mTcbContinuousTangents;
}

void SetTcbContinuousTangents(bool pOn)
{
    s_Settings.mTcbContinuousTangents = pOn;
}

} // namespace pqxsdk_2012_0
