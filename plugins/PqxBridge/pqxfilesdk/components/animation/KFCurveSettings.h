#pragma once
/// \file KFCurveSettings.h
/// The curve library's process-wide settings: how imported animation is processed (the rotation
/// filter, the constant key reduction and its tolerances, the layer merge period), the defaults
/// every new unroll filter takes, and the TCB evaluation switch. One record, initialised with
/// the defaults at load time; plain unsynchronised values, set up at start-up or by the thread
/// that reads a file.

#include "system/KTime.h"

namespace pqxsdk_2012_0 {

/// 1 the gimbal killer, 2 the unroll filter (the default), anything else no rotation filter.
int GetRotationFilterMode();
void SetRotationFilterMode(int pMode);
/// Whether the readers reduce constant keys after merging a layered node (on at start).
bool GetConstantKeyReductionOnImport();
void SetConstantKeyReductionOnImport(bool pOn);
/// The precision of the unroll filter's path test (0.25 at start). Answers the value set.
double GetUnrollPrecision();
double SetUnrollPrecision(double pPrecision);
/// Whether a new unroll filter tests the path quality (off at start).
bool GetUnrollPathTest();
void SetUnrollPathTest(bool pOn);
/// Keep one key of a constant curve on import (on at start).
bool GetImportKeepOneKey();
void SetImportKeepOneKey(bool pOn);
/// The import tolerances of the constant key reduction; the setters answer the value set.
double GetImportTranslationTolerance();
double SetImportTranslationTolerance(double pTolerance);
double GetImportRotationTolerance();
double SetImportRotationTolerance(double pTolerance);
double GetImportScalingTolerance();
double SetImportScalingTolerance(double pTolerance);
double GetImportDefaultTolerance();
double SetImportDefaultTolerance(double pTolerance);
/// The sampling period of the readers' layer merge (1/30 s at start), written into the caller's
/// time, which is answered.
KTime &GetLayerMergePeriod(KTime &pPeriod);
void SetLayerMergePeriod(KTime pPeriod);
/// When on, the left derivative of a cubic TCB key is its right derivative (off at start).
bool GetTcbContinuousTangents();
void SetTcbContinuousTangents(bool pOn);

} // namespace pqxsdk_2012_0
