/*
 * Prepares the shared settings and file for writing a pose's scene inside another write, and puts
 * them back afterwards. The constructor decides whether the nested write may run,
 * KPqxExportNestedScene performs it, Report passes its messages on, and the destructor undoes the
 * constructor's changes. A thread-local set of poses stops a pose from being written within
 * itself.
 */
#include "writers/KPqxPoseSceneWrite.h"

#include "core/documents/KPqxScene.h"
#include "core/values/KPqxDataType.h"
#include "fileio/KPqxExporter.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxIOSettings.h"
#include "scene/KPqxCharacterPose.h"
#include "writers/KPqxWriterPqx7Options.h"

#include <set>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

/// The character poses whose scenes are being written on this thread.
thread_local std::set<const KPqxCharacterPose *> t_PosesBeingWritten;

KString KPqxPoseName(const KPqxCharacterPose &pPose)
{
    const char *lName = pPose.GetName();
    return KString(lName ? lName : "");
}

} // namespace

const char *const KPqxPoseSceneWrite::cOptions[cOptionCount] = {
    "Model", "Material", "Texture", "Shape", "Gobo", "Pivot", "Animation", "Global_Settings", "EMBEDDED"};

KPqxPoseSceneWrite::KPqxPoseSceneWrite(KPqxIOSettings *pSettings, KPqxFile &pFile, const KPqxCharacterPose &pPose,
                                       KString &ioWarnings)
    : mSettings(pSettings), mFile(pFile), mPose(pPose), mWarnings(ioWarnings)
{
    if (!pPose.GetPoseScene())
        return;
    // The insertion fails for a pose already in the set, and mAllowed then stays false, so this
    // object changes neither the options nor the file's mark.
    if (!t_PosesBeingWritten.insert(&pPose).second) {
        mWarnings += KString("Character pose ") + KPqxPoseName(pPose) + " contains itself; its scene was left out\n";
        return;
    }
    mAllowed = true;
    if (mSettings) {
        const KPqxProperty lGroup = mSettings->GetProperty("Export|AdvOptGrp|Pqx");
        for (int i = 0; i < cOptionCount; ++i) {
            const KString lPath = KPqxPqx7Option(cOptions[i]);
            mSaved[i] = mSettings->GetBoolProp(lPath.BufferConst(), false);
            // A missing option would read its default (mostly on) inside the nested write: it
            // is made, hidden and unsaved, so that it reads off there and false afterwards.
            if (!mSettings->GetProperty(lPath.BufferConst()).IsValid() && lGroup.IsValid()) {
                const bool lOff = false;
                mSettings->AddOptionWithValue(lGroup, cOptions[i], DTBool, cOptions[i], &lOff, ePqxBool, false, false);
            }
            mSettings->SetBoolProp(lPath.BufferConst(), false);
        }
    }
    // In a pose nested within another the mark is already true; saving it lets the inner object
    // restore true and the outer one the original value.
    mWasBeforeVersion6 = mFile.IsBeforeVersion6();
    mFile.SetBeforeVersion6(true);
}

KPqxPoseSceneWrite::~KPqxPoseSceneWrite()
{
    // A refused object must not erase the pose, since the entry belongs to the outer object still
    // writing it.
    if (!mAllowed)
        return;
    mFile.SetBeforeVersion6(mWasBeforeVersion6);
    if (mSettings)
        for (int i = 0; i < cOptionCount; ++i)
            mSettings->SetBoolProp(KPqxPqx7Option(cOptions[i]).BufferConst(), mSaved[i]);
    t_PosesBeingWritten.erase(&mPose);
}

// Warnings are passed on even when the write succeeded. Each level adds its own prefix, so a
// warning from pose B inside pose A reads "Character pose A: Character pose B: ...".
void KPqxPoseSceneWrite::Report(bool pWritten)
{
    const KString lPrefix = KString("Character pose ") + KPqxPoseName(mPose) + ": ";
    if (!pWritten)
        mWarnings += lPrefix + (mErrorText.IsEmpty() ? KString("its scene was not written completely") : mErrorText) +
                     "\n";
    const std::string lNested = mNestedWarnings.BufferConst();
    size_t lStart = 0;
    while (lStart < lNested.size()) {
        size_t lEnd = lNested.find('\n', lStart);
        // A last line without a newline ends at the end of the text; empty lines are skipped
        // below.
        if (lEnd == std::string::npos)
            lEnd = lNested.size();
        if (lEnd > lStart)
            mWarnings += lPrefix + lNested.substr(lStart, lEnd - lStart).c_str() + "\n";
        lStart = lEnd + 1;
    }
}

bool KPqxExportNestedScene(KPqxSdkManager &pManager, KPqxIOSettings *pSettings, KPqxScene &pScene, KPqxFile &pFile,
                           KString &outError, KString &outWarnings)
{
    KPqxExporter *lExporter = KPqxExporter::Create(&pManager, "");
    if (!lExporter) {
        outError = "no exporter could be made";
        return false;
    }
    lExporter->SetIOSettings(pSettings);
    const bool lResult = lExporter->ExportToFile(&pScene, &pFile);
    if (!lResult)
        outError = lExporter->GetLastErrorString();
    // Error text and messages are fetched before Destroy, as they come from the exporter.
    lExporter->GetMessageText(outWarnings);
    lExporter->Destroy();
    return lResult;
}

} // namespace pqxsdk_2012_0
