#pragma once
/// \file KPqxReaderNative6.h
/// The reader of native files of major version 6 (it also opens older files; it refuses
/// version 7). What the global settings give at open is kept in its axis system, unit and
/// time mode.
///
/// Reading the file's content is not available yet: the read options answer true and `Read`
/// fails with code 1 "File version is not supported yet".

#include "core/memory/KPqxArray.h"
#include "geometry/KPqxAxisSystem.h"
#include "geometry/KPqxSystemUnit.h"
#include "readers/KPqxNameMap.h"
#include "readers/KPqxNativeReaderFile.h"
#include "readers/KPqxObjectTypeList.h"
#include "readers/KPqxPropertyFinder.h"
#include "readers/KPqxReader.h"
#include "readers/KPqxReaderNative7Data.h"
#include "readers/KPqxRecordObjectFactory.h"
#include "system/KPqxNameTable.h"

namespace pqxsdk_2012_0 {

class KPqxDocumentReferenceMap;
class KPqxFile;
class KPqxFileHeaderInfo;
class KPqxImporter;
class KPqxProperty;
KPQX_CREATE_OR_REUSE_VERSION6(KPQX_FORWARD_CLASS)

class KPqxReaderNative6 : public KPqxReader, public KPqxRecordObjectFactory
{
public:
    KPqxReaderNative6(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId);
    /// Deletes the statistics, closes an open file, ends the scene and take information and
    /// empties the tables.
    ~KPqxReaderNative6() override;

    /// Section 0's version: 6100 gives 6, 1, 0; zeros without file. True.
    bool GetVersion(int &outMajor, int &outMinor, int &outRevision) override;
    /// Bit 0 reads the global settings and bit 1 the Definitions section at each later open
    /// (the flags stay until changed), then opens by name.
    bool FileOpen(const char *pFileName, unsigned int pFlags) override;
    /// As by name, through the stream's file object (the caller's, given back as it was when
    /// the file closes).
    bool FileOpen(KPqxStream *pStream) override;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override;
    bool GetReadOptions(bool pParseFileAsNeeded = true) override;
    bool Read(KPqxDocument *pDocument) override;
    /// Reads the current record's properties from the reader's file, leaving the records of
    /// a node's attribute out.
    bool ReadObjectProperties(KPqxObject *pObject) override;
    /// A progress step (when steps are on), the property block, then "ObjectFlags", all from
    /// the file given.
    bool ReadObjectProperties(KPqxObject *pObject, KPqxFile *pFile, bool pIncludeAttributeProperties);
    /// The "Properties70" block, else the "Properties60" block, of the current record: each
    /// "Property" record finds or creates its property on the object, or on a node's attribute
    /// for records flagged "N" (read only with the switch) and for names only the attribute
    /// has. True, also without a block.
    bool ReadProperties(KPqxObject *pObject, KPqxFile *pFile, bool pIncludeAttributeProperties);
    /// The object's flag word keeps its high 12 bits and takes the "ObjectFlags" value. True.
    bool ReadObjectFlags(KPqxObject *pObject, KPqxFile *pFile);

    // The Objects section: records by full name ("Model::Cube"), read type by type in the
    // order the object types give, and entered in the name map under that name.
    /// Reads the "Objects" section of the open main section into the document. True.
    bool ReadObjects(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes,
                     KPqxDocumentReferenceMap *pReferences);
    /// Creates, reads and registers the object of the record whose block is the current one.
    bool ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType, const KString &pName,
                    const KString &pFullName, KPqxObject *pReference, KPqxDocumentReferenceMap *pReferences);
    /// The kind the model reader gives a "Model" record: its sub-type, or for an empty one
    /// "CameraSwitcher" when the object is named "Camera Switcher" and "Mesh" otherwise.
    static KString GetModelKind(const KString &pName, const KString &pSubType);
    /// The axis system and unit kept at open; false for a null output.
    bool GetAxisInfo(KPqxAxisSystem *outAxisSystem, KPqxSystemUnit *outSystemUnit) override;
    /// A copy of the statistics read at open; false (output emptied) when none were read.
    bool GetStatistics(KPqxStatistics *outStatistics) override;
    /// The time mode kept at open; true when it is not 0.
    bool GetFrameRate(int &outTimeMode) override;
    KPqxDocumentInfo *GetSceneInfo() override;
    KPqxArray<KPqxTakeInfo *> *GetTakeInfo() override;
    void SetProgress(KPqxProgress *pProgress) override;
    void SetEmbeddingExtractionFolder(const char *pFolder) override;
    /// Works on the given file (the reader's own when null) for the call.
    virtual bool GetReadOptions(KPqxFile *pFile, bool pParseFileAsNeeded);
    virtual bool Read(KPqxDocument *pDocument, KPqxFile *pFile);

    /// 2 enciphered, 1 binary, 0 text.
    int GetFileEncoding() const;

    // Definitions: statistics at open, the object-type list and the class templates of a read.
    /// The "ObjectType" counts of the "Definitions" section into the statistics, which are
    /// emptied first (made when there are none); the main section is opened and closed here.
    void ReadDefinitionsStatistics();
    /// The declared object types, in file order without duplicates ("Character" read as
    /// "Constraint"), and a template per class of their "PropertyTemplate" blocks; the
    /// templates of a skipped type are not read. The document is not used. True.
    bool ReadDefinitions(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes);

    // Creating or reusing the object of a record: the classes only this version reads (the
    // others, the templates and the class-id form are the factory's).
#define KPQX_DECLARE(Name) KPQX_DECLARE_CREATE_OR_REUSE(Name)
    KPQX_CREATE_OR_REUSE_VERSION6(KPQX_DECLARE)
#undef KPQX_DECLARE
    /// The class of the object type and sub-type, registered when no class stands for them;
    /// the empty id, with the file's error 10 set once per read, when the registry's limits
    /// refuse a new class.
    KPqxClassId FindOrRegisterObjectClass(const char *pType, const char *pSubType, KPqxSdkManager &pManager);
    /// The file summary's counts into the I/O settings; false while summaries are not read.
    bool ReadSummarySection();
    /// Adds the summary's count of each content type the statistics do not count yet.
    static void AddSummaryCounts(KPqxStatistics &pStatistics, const KPqxIOSettings &pSettings);

    KPqxFile *mFile = nullptr;
    KPqxImporter *mImporter;
    KPqxNameTable mObjectTable{true, 20};
    /// Objects of a read by their full name, and the object readers' second map.
    KPqxNameMap mObjectNameMap;
    KPqxNameMap mObjectReaderNameMap;
    bool mParseGlobalSettingsOnOpen = false;
    KPqxAxisSystem mAxisSystem;
    KPqxSystemUnit mSystemUnit{1.0, 1.0};
    int mTimeMode = 0;
    bool mParseDefinitionsOnOpen = true;
    KPqxStatistics *mStatistics = nullptr;
    KPqxArray<KPqxTakeInfo *> mTakeInfo;
    KPqxDocumentInfo *mSceneInfo = nullptr;
    KPqxScene *mScene = nullptr;
    /// The references to objects of other documents.
    KPqxRefMap mDocumentReferences{20};
    KPqxClassTemplateMap mClassTemplates;
    KPqxProgress *mProgress = nullptr;
    bool mSuppressProgressSteps = true;
    /// The caller's file object while the file is read through a stream.
    KPqxLentFile mLentFile;
    /// Finds the properties that property blocks name.
    KPqxPropertyFinder mPropertyFinder;

private:
    /// Enters the object in the name map under the full name and connects it as a source of
    /// the document's root property; nothing for no object.
    void RegisterObject(KPqxObject *pObject, const KString &pFullName, KPqxDocument *pDocument);
    /// Reads the block's properties (with the attribute switch) into the object and registers
    /// it; nothing for no object.
    bool ReadAndRegister(KPqxObject *pObject, const KString &pFullName, KPqxDocument *pDocument,
                         bool pIncludeAttributeProperties = false);
    /// The object of the class found or made for the type and sub-type; null without class.
    KPqxObject *CreateOfRecordClass(const KString &pType, const KString &pSubType, const KString &pName,
                                    KPqxObject *pReference);
    /// Opens through the name (absolute) or the stream and runs the steps of a fresh open.
    bool OpenFile(const char *pFileName, KPqxStream *pStream);
    /// Reads the global settings into the axis system, unit and time mode.
    void ReadGlobalSettingsAtOpen();
};

} // namespace pqxsdk_2012_0
