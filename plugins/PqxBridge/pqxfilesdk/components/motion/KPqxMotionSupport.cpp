/*
 * Shared helpers for the motion readers and writers: they check the document, build animation
 * curves, turn failures into error codes and set option defaults. The check and report functions
 * record an error only on failure and pass the outcome back, so a caller can return it directly.
 * The curve functions work in sequence, as the curves fetched for a property are what keys are
 * then appended to.
 */
#include "motion/KPqxMotionSupport.h"

#include "animation/KFCurve.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxError.h"
#include "fileio/KPqxIOSettings.h"
#include "motion/KPqxMotionOptions.h"
#include "readers/KPqxReader.h"
#include "writers/KPqxWriter.h"

namespace pqxsdk_2012_0 {

// The first failed check sets the error: no document, then a document that is no scene, then a
// file that is not open. The codes differ from those of the write check, where a missing document
// is the invalid handle.
KPqxScene *KPqxMotionReadScene(KPqxDocument *pDocument, bool pFileOpen, KPqxError &pError)
{
    if (!pDocument) {
        pError.SetLastErrorID(KPqxReader::eStreamOptionsNotSet);
        return nullptr;
    }
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (!lScene) {
        pError.SetLastErrorID(KPqxReader::eInvalidDocumentHandle);
        return nullptr;
    }
    if (!pFileOpen) {
        pError.SetLastErrorID(KPqxReader::eFileNotOpened);
        return nullptr;
    }
    return lScene;
}

// A null curve is ignored, so curves that could not be fetched may be passed on unchecked.
void KPqxAppendMotionKey(KFCurve *pCurve, KTime pTime, float pValue, uint32_t pInterpolation, uint32_t pTangentMode)
{
    // A third, stored as 3333 ten-thousandths.
    constexpr float cThirdWeight = 1.0f / 3.0f;
    if (!pCurve)
        return;
    const int lIndex = pCurve->AppendKeyFast(pTime, pValue);
    // A negative index means no key was added, so there is nothing to set up.
    if (lIndex >= 0)
        pCurve->SetKeyFull(lIndex, pTime, pValue, pInterpolation, pTangentMode, 0.0f, 0.0f, 0, cThirdWeight,
                           cThirdWeight, 0.0f, 0.0f);
}

// The output array needs room for three entries. Each one is written, as null where no curve could
// be had.
void KPqxFetchMotionCurves(const KPqxProperty &pProperty, const char *pTakeName, KFCurve **outCurves)
{
    KPqxAnimCurveNode *lCurveNode = pProperty.GetCurveNode(true, pTakeName);
    for (int i = 0; i < 3; ++i) {
        KPqxAnimCurve *lCurve = lCurveNode ? lCurveNode->GetCurve(i) : nullptr;
        // Channels without a curve get one here, so fetching can change the scene.
        if (lCurveNode && !lCurve)
            lCurve = lCurveNode->CreateCurve(i);
        outCurves[i] = lCurve ? lCurve->GetKFCurve() : nullptr;
    }
}

KString KPqxCannotOpenForWriting(const char *pFileName)
{
    return KString("Cannot open file \"") + (pFileName ? pFileName : "") + "\" for writing.";
}

KPqxScene *KPqxMotionWriteScene(KPqxDocument *pDocument, KPqxError &pError)
{
    if (!pDocument) {
        pError.SetLastErrorID(KPqxWriter::eInvalidDocumentHandle);
        return nullptr;
    }
    KPqxScene *lScene = KPqxCast<KPqxScene>(pDocument);
    if (!lScene)
        pError.SetLastErrorID(KPqxWriter::eUnsupportedDocumentType);
    return lScene;
}

bool KPqxReportMotionInput(bool pDone, KPqxError &pError)
{
    if (!pDone)
        pError.SetLastErrorID(KPqxReader::eFileNotOpened);
    return pDone;
}

bool KPqxReportMotionOutput(bool pCreated, const char *pFileName, KPqxError &pError)
{
    if (!pCreated)
        pError.SetLastErrorWithText(KPqxWriter::eFileNotOpened, KPqxCannotOpenForWriting(pFileName).BufferConst());
    return pCreated;
}

// No output and a failed close are told apart. The second counts as a full disk, because buffered
// data may reach the file only on closing.
bool KPqxReportMotionClose(bool pHadOutput, bool pClosed, KPqxError &pError)
{
    if (!pHadOutput)
        pError.SetLastErrorID(KPqxWriter::eFileNotOpened);
    else if (!pClosed)
        pError.SetLastErrorID(KPqxWriter::eOutOfDiskSpace);
    return pHadOutput && pClosed;
}

// The group is put directly before each option name, so it must end with the path separator, as in
// "Import|AdvOptGrp|FileFormat|MotionAnalysis_HTR|".
void KPqxSetAcclaimReadOptions(KPqxIOSettings &pSettings, const char *pGroup)
{
    const KString lGroup(pGroup);
    pSettings.SetBoolProp((lGroup + "MotionCreateReferenceNode").BufferConst(), true);
    pSettings.SetBoolProp((lGroup + "MotionDummyNodes").BufferConst(), false);
    pSettings.SetBoolProp((lGroup + "MotionLimits").BufferConst(), false);
    pSettings.SetBoolProp((lGroup + "MotionBaseTInOffset").BufferConst(), true);
    pSettings.SetBoolProp((lGroup + "MotionBaseRInPrerotation").BufferConst(), true);
}

void KPqxSetAcclaimWriteOptions(KPqxIOSettings &pSettings, const char *pGroup)
{
    const KString lGroup(pGroup);
    pSettings.GetExportMotionInfo().Reset(1);
    // This option has a fixed path shared by the motion writers, unlike the ones below, which
    // belong to the given group.
    pSettings.SetBoolProp(cMotionExportFromGlobalPosition, false);
    pSettings.SetBoolProp((lGroup + "MotionTranslation").BufferConst(), false);
    pSettings.SetBoolProp((lGroup + "MotionFrameRateUsed").BufferConst(), true);
    pSettings.SetBoolProp((lGroup + "MotionFrameRange").BufferConst(), false);
}

} // namespace pqxsdk_2012_0
