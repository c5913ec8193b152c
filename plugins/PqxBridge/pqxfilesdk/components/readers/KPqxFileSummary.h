#pragma once
/// \file KPqxFileSummary.h
/// What the read options tell of a file before it is read: whether it is password-protected
/// or a template, and how many models, devices, characters, actors, constraints and media it
/// holds. The answers go into the importer's I/O settings under fixed keys, learnt by scanning
/// the open section or, for versions 5 and 6, from the "Summary" record a binary file may keep
/// in an extended section.

#include "core/memory/KPqxArray.h"
#include "readers/KPqxNativeReaderFile.h"

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxIOSettings;
class KPqxTakeInfo;

namespace KPqxFileSummary {

inline constexpr const char *cPasswordKey = "Import|AdvOptGrp|FileFormat|Pqx|Password";
inline constexpr const char *cPasswordEnableKey = "Import|AdvOptGrp|FileFormat|Pqx|Password_Enable";
inline constexpr const char *cTemplateKey = "Import|AdvOptGrp|FileFormat|Pqx|Template";
inline constexpr const char *cModelCountKey = "Import|AdvOptGrp|FileFormat|Pqx|Model_Count";
inline constexpr const char *cDeviceCountKey = "Import|AdvOptGrp|FileFormat|Pqx|Device_Count";
inline constexpr const char *cCharacterCountKey = "Import|AdvOptGrp|FileFormat|Pqx|Character_Count";
inline constexpr const char *cActorCountKey = "Import|AdvOptGrp|FileFormat|Pqx|Actor_Count";
inline constexpr const char *cConstraintCountKey = "Import|AdvOptGrp|FileFormat|Pqx|Constraint_Count";
inline constexpr const char *cMediaCountKey = "Import|AdvOptGrp|FileFormat|Pqx|Media_Count";
inline constexpr const char *cCurrentTakeKey = "Import|AdvOptGrp|FileFormat|Pqx|Current_Take_Name";

/// The value after the last ":" of a root "Model" field that marks a template.
inline constexpr const char *cTemplateMarker = "~pqxexport~";
/// The version the record is written with, and the one it is read as when it gives none.
inline constexpr int cWrittenVersion = 101;
inline constexpr int cDefaultVersion = 100;

/// A count of the record's "ContentCount" block and the key that holds it.
struct ContentCount
{
    const char *mField;
    const char *mKey;
};
/// The six counts, in the order they are written.
inline constexpr ContentCount cContentCounts[] = {
    {"Model", cModelCountKey},         {"Device", cDeviceCountKey}, {"Character", cCharacterCountKey},
    {"Actor", cActorCountKey},         {"Constraint", cConstraintCountKey}, {"Media", cMediaCountKey},
};

/// Clears the template flag and the character, actor, constraint and media counts, which a
/// version-6 or version-7 scan does not set, so that a reused settings object keeps nothing of
/// an earlier file.
void ResetUnscannedKeys(KPqxIOSettings &pSettings);
/// Rewinds the open section and sets the password flag, the model and device counts and the
/// template flag (set only, never cleared) from its root fields; with the version-5 counts
/// also the character, actor, constraint and media counts. The section is left rewound.
void Scan(KPqxFile &pFile, KPqxIOSettings &pSettings, bool pVersion5Counts);

/// Opens the extended sections from the last to the first until one holds a "Summary" field
/// and leaves that section open with the "Summary" block entered; false (no section left open)
/// when none does.
bool OpenRecord(KPqxFile &pFile);
/// Reads the entered "Summary" block's flags and counts into the settings; its "Version".
int ReadRecordKeys(KPqxFile &pFile, KPqxIOSettings &pSettings);
/// Leaves the "Summary" block and closes its section.
void CloseRecord(KPqxFile &pFile);

/// Appends a section holding the "Summary" record of the settings' keys, the scene information
/// (when there is one) and the takes; the container refuses it (and its error is cleared)
/// unless the file is binary, not enciphered, open for update and has no section open. False
/// when nothing was written.
bool WriteRecord(KPqxFile &pFile, const KPqxIOSettings &pSettings, const KPqxDocumentInfo *pSceneInfo,
                 const KPqxArray<KPqxTakeInfo *> &pTakes);

/// A reader's look-up of the record (versions 5 and 6): the keys, then, for a record above
/// version 100, its scene information in place of the reader's, and the takes. False when the
/// file holds no record.
template <class Reader>
bool ReadReaderRecord(Reader &pReader)
{
    KPqxIOSettings *lSettings = pReader.GetIOSettings();
    if (!pReader.mFile || !lSettings || !OpenRecord(*pReader.mFile))
        return false;
    if (ReadRecordKeys(*pReader.mFile, *lSettings) > cDefaultVersion) {
        if (KPqxDocumentInfo *lInfo = pReader.ReadSceneInfo()) {
            KPqxNativeReaderFile::DestroySceneInfo(pReader.mSceneInfo);
            pReader.mSceneInfo = lInfo;
        }
    }
    pReader.ReadTakeInfoList();
    CloseRecord(*pReader.mFile);
    return true;
}

/// A reader's record of its settings and takes appended to its file, when the file allows it.
template <class Reader>
void WriteReaderRecord(Reader &pReader)
{
    if (pReader.mFile && pReader.GetIOSettings())
        WriteRecord(*pReader.mFile, *pReader.GetIOSettings(), pReader.mSceneInfo, pReader.mTakeInfo);
}

} // namespace KPqxFileSummary

} // namespace pqxsdk_2012_0
