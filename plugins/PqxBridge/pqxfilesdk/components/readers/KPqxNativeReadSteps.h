#pragma once
/// \file KPqxNativeReadSteps.h
/// Steps the top-level reads of the native readers share: opening or rewinding the main
/// section, the password check, the media folder handed to the document, the "Model::Scene"
/// entry of a name map and the stripping of document name prefixes.

#include "core/string/KString.h"
#include "readers/KPqxReader.h"
#include "system/KPqxPieceQueue.h"

#include <functional>

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxFile;
class KPqxIOSettings;
class KPqxNameMap;
class KPqxScene;
class KPqxSdkManager;
class KPqxXRefManager;

namespace KPqxNativeReadSteps {

inline constexpr const char *cTextureKey = "Import|AdvOptGrp|FileFormat|Pqx|Texture";
inline constexpr const char *cGlobalSettingsKey = "Import|AdvOptGrp|FileFormat|Pqx|Global_Settings";
inline constexpr const char *cAnimationKey = "Import|AdvOptGrp|FileFormat|Pqx|Animation";
inline constexpr const char *cShapeKey = "Import|AdvOptGrp|FileFormat|Pqx|Shape";
inline constexpr const char *cGoboKey = "Import|AdvOptGrp|FileFormat|Pqx|Gobo";
inline constexpr const char *cCharacterKey = "Import|AdvOptGrp|FileFormat|Pqx|Character";
inline constexpr const char *cConstraintKey = "Import|AdvOptGrp|FileFormat|Pqx|Constraint";
/// The version-5 reader's takes switch.
inline constexpr const char *cIncludeAnimationKey = "Import|IncludeGrp|Animation";
inline constexpr const char *cMediaFolderKey = "Import|IncludeGrp|EmbedTexture|EmbededMediaFolder";

/// The reader codes of a read refused before it starts: they keep the table texts of their
/// indexes, which callers do not show for them.
inline constexpr int cNullDocumentCode = KPqxReader::eStreamOptionsNotSet;
inline constexpr int cNotSceneCode = KPqxReader::eInvalidDocumentHandle;

/// A boolean option, true by default and without settings.
bool Option(const KPqxIOSettings *pSettings, const char *pKey);

/// The guarded entry of the version-6 and version-7 reads: code 6 for a null document, else
/// the read under the read lock and the "C" numeric locale, with every plug-in's pre- and
/// post-import hook around it for a scene.
bool GuardedRead(KPqxReader &pReader, KPqxDocument *pDocument, const std::function<bool()> &pRead);

/// Opens the main section when none is open (false when it cannot be), else rewinds the open
/// one when asked.
bool OpenOrRewindMainSection(KPqxFile &pFile, bool pRewind);
/// True unless the file is password-protected and the password option does not match it.
bool CheckPassword(KPqxFile &pFile, const KPqxIOSettings *pSettings);

/// The file's media folder as it exists, without making one: the one the file has, else the
/// ".pqm" folder named after the file inside the folder the option names, else the one beside
/// the file; empty when none exists.
KString FindMediaFolder(KPqxFile &pFile, const KPqxIOSettings *pSettings);
/// The folder becomes the "DocumentEmbeddedUrl" of the document's information object (made,
/// with an empty name, when the document has none); nothing for an empty folder.
void SetEmbeddedUrl(KPqxDocument &pDocument, KPqxSdkManager &pManager, const KString &pFolder);

/// The name map's "Model::Scene" entry made the scene's root node.
void RepointSceneEntry(KPqxNameMap &pMap, KPqxScene *pScene);
/// The "Name" text of the root "Document" field's block; empty without either.
KString ReadDocumentName(KPqxFile &pFile);

/// Depth first over the sub-documents, then, for a document that belongs to another, every
/// member whose name (without name space) begins with the document's own name and "::" is
/// named, initially and now, with the rest of its name.
void StripDocumentNamePrefixes(KPqxDocument *pDocument);

} // namespace KPqxNativeReadSteps

/// The file one read works on, from the start of the read to its end.
class KPqxNativeReadFrame
{
public:
    /// Puts the given file in place of the reader's (code 3 without either); hands the
    /// container the manager's external-reference manager when asked; opens the main section,
    /// or rewinds the open one for the reader's own file (code 0 when it cannot be opened);
    /// then, for the reader's own file, checks the password (code 5).
    KPqxNativeReadFrame(KPqxReader &pReader, KPqxFile *&pReaderFile, KPqxFile *pGiven, bool pShareXRefs);
    /// Gives the reader back its own file and the container its external-reference manager.
    ~KPqxNativeReadFrame();
    KPqxNativeReadFrame(const KPqxNativeReadFrame &) = delete;
    KPqxNativeReadFrame &operator=(const KPqxNativeReadFrame &) = delete;

    /// The file opened and the password matched.
    bool IsOk() const { return mOk; }
    /// The file read; null without one.
    KPqxFile *GetFile() const { return mFile; }
    /// Gives the reader back its own file now.
    void RestoreReaderFile() { mReaderFile = mOwn; }

private:
    KPqxFile *&mReaderFile;
    KPqxFile *mOwn;
    KPqxFile *mFile;
    bool mShareXRefs;
    KPqxXRefManager *mPreviousXRefs = nullptr;
    bool mOk = true;
    /// The reading waits on its own parallel work: it goes before the arrays inflating ahead.
    KPqxPieceQueue::OrderScope mFirst{KPqxPieceQueue::kFirst};
};

} // namespace pqxsdk_2012_0
