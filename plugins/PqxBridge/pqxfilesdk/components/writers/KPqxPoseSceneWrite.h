#pragma once
/// \file KPqxPoseSceneWrite.h
/// Writing a character pose's own scene into the file of the writer that writes the pose: the
/// scene goes in the version-5 layout through a temporary exporter's nested write, with the
/// nine content options "Model", "Material", "Texture", "Shape", "Gobo", "Pivot", "Animation",
/// "Global_Settings" and "EMBEDDED" off and the file marked as before version 6 for its time.
///
/// A pose scene may hold character poses again, written nested once more. The poses being
/// written on this thread are kept, so that a pose met again inside its own scene (as a
/// damaged file can make it) is left out with a warning instead of recursing without end.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxCharacterPose;
class KPqxFile;
class KPqxIOSettings;
class KPqxScene;
class KPqxSdkManager;

class KPqxPoseSceneWrite
{
public:
    /// Unless the pose is being written already or has no scene: saves the nine options (an
    /// option that does not exist reads false and is made, so that it can be off), switches
    /// them off, marks the file and enters the pose into the poses being written. A pose met again gets the warning "Character pose
    /// <name> contains itself; its scene was left out".
    KPqxPoseSceneWrite(KPqxIOSettings *pSettings, KPqxFile &pFile, const KPqxCharacterPose &pPose,
                       KString &ioWarnings);
    /// The options and the mark as they were; the pose leaves the poses being written.
    ~KPqxPoseSceneWrite();
    KPqxPoseSceneWrite(const KPqxPoseSceneWrite &) = delete;
    KPqxPoseSceneWrite &operator=(const KPqxPoseSceneWrite &) = delete;

    /// Whether the nested write is to run.
    bool IsAllowed() const { return mAllowed; }
    /// Where the nested write leaves its error text and its warnings.
    KString &GetErrorText() { return mErrorText; }
    KString &GetNestedWarnings() { return mNestedWarnings; }
    /// Adds "Character pose <name>: <text>" to the caller's warnings for the error of a failed
    /// nested write and for each of its warnings, so that an incomplete pose scene is never
    /// taken for a complete one.
    void Report(bool pWritten);

    /// The nine options, each under "Export|AdvOptGrp|Pqx|".
    static constexpr int cOptionCount = 9;
    static const char *const cOptions[cOptionCount];

private:
    KPqxIOSettings *mSettings;
    KPqxFile &mFile;
    const KPqxCharacterPose &mPose;
    KString &mWarnings;
    KString mErrorText;
    KString mNestedWarnings;
    bool mAllowed = false;
    bool mSaved[cOptionCount] = {};
    bool mWasBeforeVersion6 = false;
};

/// The scene written in the version-5 layout into the open file by a temporary exporter on the
/// settings; false with the exporter's error text when it fails. Its warnings either way.
bool KPqxExportNestedScene(KPqxSdkManager &pManager, KPqxIOSettings *pSettings, KPqxScene &pScene, KPqxFile &pFile,
                           KString &outError, KString &outWarnings);

} // namespace pqxsdk_2012_0
