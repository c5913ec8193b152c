#pragma once
/// \file KPqxNativeReaderFile.h
/// What the three native readers share about their container file: the maps of their state,
/// the caller's file object a stream lends, and the steps of opening and closing.

#include "core/string/KString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxError;
class KPqxDocument;
class KPqxDocumentInfo;
class KPqxStatistics;
class KPqxFile;
class KPqxFileHeaderInfo;
class KPqxImporter;
class KPqxObject;
class KPqxReader;
class KPqxTakeInfo;
template <typename T>
class KPqxArray;
class KPqxStream;
class KPqxSystemFile;

/// The file object a stream lends to the container: the container closes it with the file,
/// so its name, mode and position are kept to give it back as it was.
class KPqxLentFile
{
public:
    void Lend(KPqxSystemFile *pFile);
    /// Reopens a file that was open for reading (without truncating it) at its old position;
    /// a file open for writing stays closed.
    void GiveBack();

private:
    KPqxSystemFile *mFile = nullptr;
    KString mName;
    int mMode = -1;
    int64_t mPosition = 0;
};

namespace KPqxNativeReaderFile {

/// The file object of the reader for a new open: made when there is none (null without
/// memory), else a file open on it closed first (a lent file given back); in version-7 mode
/// when asked.
KPqxFile *Prepare(KPqxFile *&pFile, KPqxLentFile &pLent, bool pVersion7Mode);
/// Whether the file object holds an open file.
bool IsOpen(const KPqxFile *pFile);
/// The name made absolute against the current folder.
KString AbsoluteName(const char *pFileName);
/// Opens the name for reading through the container; on failure the container's error goes to
/// the reader's holder: codes 0 to 4 stay, any other becomes 9, with the container's text.
bool OpenName(KPqxFile &pFile, const char *pFileName, KPqxReader &pReader, KPqxFileHeaderInfo *pHeaderInfo);
/// The same through the stream's file object, which the lent record keeps; code 6 without one.
bool OpenStream(KPqxFile &pFile, KPqxStream *pStream, KPqxLentFile &pLent, KPqxReader &pReader,
                KPqxFileHeaderInfo *pHeaderInfo);
/// Records the header's resolution when the header has one, its width and height are non-zero
/// and its mode is not empty.
void RecordRenderResolution(KPqxReader &pReader, const KPqxFileHeaderInfo &pHeaderInfo);
/// Closes and deletes the file object; code 3 without one, or when the container says 3, else
/// 9 with its text when it fails.
bool Close(KPqxFile *&pFile, KPqxLentFile &pLent, KPqxError &pError);
/// Section 0's version as major, minor and revision; zeros without file or section.
void GetVersion(const KPqxFile *pFile, int &outMajor, int &outMinor, int &outRevision);
/// 2 enciphered, 1 binary, 0 text (also without file).
int GetFileEncoding(const KPqxFile *pFile);
/// The importer's header record when it has one, else the local record.
KPqxFileHeaderInfo *HeaderInfoFor(KPqxImporter &pImporter, KPqxFileHeaderInfo &pLocal);
/// Opens by name (made absolute) or, without a name, through the stream; on success the
/// header's render resolution is recorded.
bool Open(KPqxFile &pFile, const char *pFileName, KPqxStream *pStream, KPqxLentFile &pLent, KPqxReader &pReader,
          KPqxFileHeaderInfo &pHeaderInfo);
/// Deletes the records and empties the array.
void DeleteTakeInfo(KPqxArray<KPqxTakeInfo *> &pTakeInfo);
/// Destroys the scene information, when there is one, and forgets it.
void DestroySceneInfo(KPqxDocumentInfo *&pSceneInfo);
/// Copies the statistics read at open into the output: false for a null output, and false
/// with the output emptied when none were read.
bool AnswerStatistics(const KPqxStatistics *pHeld, KPqxStatistics *outStatistics);
/// Hands the folder to the file object, when there is one.
void SetEmbeddingExtractionFolder(KPqxFile *pFile, const char *pFolder);

} // namespace KPqxNativeReaderFile

} // namespace pqxsdk_2012_0
