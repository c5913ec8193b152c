#pragma once
/// \file KPqxMotionSupport.h
/// What the motion-capture readers and writers share: the checks of the document a read goes
/// into, the keys they append, and the text of a file that cannot be created.

#include "core/string/KString.h"
#include "system/KTime.h"

#include <cstdint>
#include <memory>

namespace pqxsdk_2012_0 {

class KFCurve;
class KPqxDocument;
class KPqxError;
class KPqxIOSettings;
class KPqxProperty;
class KPqxScene;

/// The scene to read into; null with reader code 6 for no document (the code the native
/// readers give), 7 for one that is no scene, and 3 when no file is open.
KPqxScene *KPqxMotionReadScene(KPqxDocument *pDocument, bool pFileOpen, KPqxError &pError);
/// The scene to write; null with writer code 4 for no document and 5 for one that is no scene.
KPqxScene *KPqxMotionWriteScene(KPqxDocument *pDocument, KPqxError &pError);
/// Appends a key after the curve's last one, with both tangent weights a third.
void KPqxAppendMotionKey(KFCurve *pCurve, KTime pTime, float pValue, uint32_t pInterpolation,
                         uint32_t pTangentMode);
/// The three channel curves of the property in the take, made where missing; null where the
/// property has no curve node.
void KPqxFetchMotionCurves(const KPqxProperty &pProperty, const char *pTakeName, KFCurve **outCurves);
/// "Cannot open file \"<path>\" for writing."
KString KPqxCannotOpenForWriting(const char *pFileName);
/// Records a text reader's open or close of its input: the reader's "not opened" code when it
/// failed; answers the success.
bool KPqxReportMotionInput(bool pDone, KPqxError &pError);

/// The import options of an Acclaim format, under the group path ending in '|', as its reader
/// sets them: reference node, base translation in the offset and base rotation in the
/// pre-rotation on; dummy nodes and limits off.
void KPqxSetAcclaimReadOptions(KPqxIOSettings &pSettings, const char *pGroup);
/// The export options of an Acclaim format as its writer sets them, after resetting the export
/// motion record: from global position, translation and frame range off; frame rate used on.
void KPqxSetAcclaimWriteOptions(KPqxIOSettings &pSettings, const char *pGroup);

/// Opens a reader's text input after letting go of one still open, keeping its name; on a
/// failure nothing stays open and the name is empty.
template <typename Input>
bool KPqxOpenMotionInput(std::unique_ptr<Input> &ioInput, KString &ioFileName, const char *pFileName,
                         KPqxIOSettings *pSettings, KPqxError &pError)
{
    ioInput.reset();
    ioFileName.Clear();
    ioInput = std::make_unique<Input>(false);
    ioInput->SetIOSettings(pSettings);
    if (!pFileName || !ioInput->Open(pFileName, "r")) {
        ioInput.reset();
        return KPqxReportMotionInput(false, pError);
    }
    ioFileName = pFileName;
    return true;
}

/// Lets go of a reader's text input and its name; the "not opened" code when none is open.
template <typename Input>
bool KPqxCloseMotionInput(std::unique_ptr<Input> &ioInput, KString &ioFileName, KPqxError &pError)
{
    const bool lOpen = ioInput != nullptr;
    ioInput.reset();
    ioFileName.Clear();
    return KPqxReportMotionInput(lOpen, pError);
}

/// Records a writer's creation of its output: writer code 1 with the text of
/// `KPqxCannotOpenForWriting` when it failed; answers the success.
bool KPqxReportMotionOutput(bool pCreated, const char *pFileName, KPqxError &pError);

/// Creates a writer's text output after letting go of one still open; on a failure nothing
/// stays open.
template <typename Output>
bool KPqxCreateMotionOutput(std::unique_ptr<Output> &ioOutput, const char *pFileName, KPqxIOSettings *pSettings,
                            KPqxError &pError)
{
    ioOutput = std::make_unique<Output>(false);
    ioOutput->SetIOSettings(pSettings);
    if (!pFileName || !ioOutput->Open(pFileName, "w")) {
        ioOutput.reset();
        return KPqxReportMotionOutput(false, pFileName, pError);
    }
    return true;
}

/// Records a writer's close: writer code 1 without an output, 3 ("Out of disk space") when its
/// close failed; true when it closed cleanly.
bool KPqxReportMotionClose(bool pHadOutput, bool pClosed, KPqxError &pError);

/// Closes a writer's output and lets go of it, reported as `KPqxReportMotionClose` does.
template <typename Output>
bool KPqxCloseMotionOutput(std::unique_ptr<Output> &ioOutput, KPqxError &pError)
{
    const bool lHadOutput = ioOutput != nullptr;
    const bool lClosed = lHadOutput && ioOutput->Close();
    ioOutput.reset();
    return KPqxReportMotionClose(lHadOutput, lClosed, pError);
}

} // namespace pqxsdk_2012_0
