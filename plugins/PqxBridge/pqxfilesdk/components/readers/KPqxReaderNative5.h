#pragma once
/// \file KPqxReaderNative5.h
/// The reader of native files of major version 5 and older (it refuses version 7). It keeps
/// no statistics, axis or time-mode state and takes no open flags.
///
/// Reading the file's content is not available yet: the read options answer true and `Read`
/// fails with code 1 "File version is not supported yet".

#include "core/memory/KPqxArray.h"
#include "readers/KPqxNameMap.h"
#include "readers/KPqxObjectTypeList.h"
#include "readers/KPqxNativeReaderFile.h"
#include "readers/KPqxReader.h"
#include "system/KPqxNameTable.h"

namespace pqxsdk_2012_0 {

class KPqxAnimLayer;
class KPqxFile;
class KPqxImporter;

class KPqxReaderNative5 : public KPqxReader
{
public:
    KPqxReaderNative5(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId);
    /// Closes an open file, ends the scene and take information and empties the tables.
    ~KPqxReaderNative5() override;

    /// The flags of the named open are ignored.
    using KPqxReader::FileOpen;
    /// Section 0's version: 5800 gives 5, 8, 0; zeros without file. True.
    bool GetVersion(int &outMajor, int &outMinor, int &outRevision) override;
    /// Through the stream's file object (the caller's, given back as it was when the file
    /// closes).
    bool FileOpen(KPqxStream *pStream) override;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override;
    bool GetReadOptions(bool pParseFileAsNeeded = true) override;
    bool Read(KPqxDocument *pDocument) override;
    KPqxDocumentInfo *GetSceneInfo() override;
    KPqxArray<KPqxTakeInfo *> *GetTakeInfo() override;
    void SetEmbeddingExtractionFolder(const char *pFolder) override;
    /// A second entry to opening by name.
    virtual bool FileOpenByName(const char *pFileName);
    /// Work on the given file (the reader's own when null) for the call; the importer reads
    /// nested files through them.
    virtual bool GetReadOptions(KPqxFile *pFile, bool pParseFileAsNeeded);
    virtual bool Read(KPqxDocument *pDocument, KPqxFile *pFile);

    /// In the layout before version 6 only: the "Properties" block (version 100 or later) fills
    /// the properties the object and then its node attribute have, except the animatable
    /// ones, from the fields of their names. True.
    bool ReadProperties(KPqxObject *pObject);
    /// In the layout before version 6 only: each "UserProperty" block declares a user-defined,
    /// animatable property of the object with its value and limits. True.
    bool ReadUserProperties(KPqxObject *pObject);

    // The Objects section: records by full name, read type by type in the order the object
    // types give; each creates a new object, entered in the name map under that name.
    /// Reads the "Objects" section of the open main section into the document. True.
    bool ReadObjects(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes);
    /// Creates and reads the object of the record whose block is the current one; records of
    /// types and sub-types outside the table are ignored.
    bool ReadObject(KPqxDocument *pDocument, const KString &pType, const KString &pSubType, const KString &pName,
                    const KString &pFullName);

    /// 2 enciphered, 1 binary, 0 text.
    int GetFileEncoding() const;

    /// In the later layout only: the "ObjectType" names of the "Definitions" section as
    /// written, without duplicates (nothing else of the section is read). The document is not
    /// used. True.
    bool ReadDefinitions(KPqxDocument *pDocument, KPqxObjectTypeEntries &pObjectTypes);
    /// Tells the container whether the file uses the layout before version 6: versions below
    /// 5.8 do, 5.8.0 does when its main section holds no "Definitions" field, later ones do
    /// not. For 5.8.0 the main section is opened and closed here when allowed (nothing is set
    /// when it cannot be opened), else counted in the section already open.
    void DetectPreVersion6Layout(bool pMayOpenSection);

    KPqxFile *mFile = nullptr;
    KPqxImporter *mImporter;
    /// The model name table and the three tables of the other object readers.
    KPqxNameTable mObjectTable{true, 20};
    KPqxNameTable mObjectReaderTables[3]{KPqxNameTable(true, 20), KPqxNameTable(true, 20), KPqxNameTable(true, 20)};
    KPqxNameMap mObjectNameMap;
    KPqxArray<KPqxTakeInfo *> mTakeInfo;
    KPqxDocumentInfo *mSceneInfo = nullptr;
    /// The animation layer of the take being read.
    KPqxAnimLayer *mAnimLayer = nullptr;
    /// Objects the geometry readers index with numbers read from the file.
    KPqxArray<KPqxObject *> mIndexedObjects;
    /// The caller's file object while the file is read through a stream.
    KPqxLentFile mLentFile;

private:
    bool OpenFile(const char *pFileName, KPqxStream *pStream);
};

} // namespace pqxsdk_2012_0
