#pragma once
/// \file KPqxFile.h
/// The native container file: named fields holding typed values and nested blocks, stored in
/// a binary or a text encoding, in one or more sections.
///
/// A file is opened for reading from a path, a data folder, a lent file object or a memory
/// block, or created for writing on disk or in memory; `ProjectClose` ends either. Nothing is
/// thrown: operations answer bool and record a code and a text in the file's error holder, and
/// once an error stands every later write does nothing.
///
/// Fields are read from the section being read and written into the file being created.

#include "fileio/KPqxError.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "fileio/KPqxFileVersion.h"
#include "system/KTime.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxRecordedFields;
class KPqxFieldValues;
class KPqxStream;
class KPqxSystemFile;
class KPqxXRefManager;
class KPqxWriteFolder;
struct KPqxFieldInstance;
struct KPqxFilePrivate;
enum class KPqxArrayElement : int;
struct KPqxArrayBlockLayout;

/// 0 read only, 1 created for writing, 2 read and write.
enum KPqxFileOpenMode : int
{
    eKPqxFileReadOnly = 0,
    eKPqxFileCreated = 1,
    eKPqxFileReadWrite = 2
};

/// The clock creation takes its time stamp from; null restores the local time.
using KPqxFileClock = void (*)(KPqxFileTimeStamp &outNow);
/// Fills the bytes of a key block; null restores the system's random source.
using KPqxFileRandomSource = void (*)(unsigned char *outBytes, size_t pCount);

class KPqxFile
{
public:
    enum EError
    {
        eFileCorrupted = 0,
        eVersionNotSupportedYet,
        eVersionNotSupportedAnymore,
        eFileNotOpened,
        eFileNotCreated,
        eDirectoryNotCreated,
        eCrcCheckFailed,
        eSectionDoesNotExist,
        eOperationCanceled,
        eCountError,
        eInvalidData,
        eNoSpaceLeftOnDevice,
        eReadError,
        eErrorCount,
        /// What the field readers record for a field they cannot use.
        eDamagedField = eFileCorrupted
    };

    /// A fresh file (version 7200, open mode 0, no section). The binary flag is what `IsBinary`
    /// answers until opening or creating sets it from the file.
    explicit KPqxFile(bool pBinary = true);
    virtual ~KPqxFile();
    KPqxFile(const KPqxFile &) = delete;
    KPqxFile &operator=(const KPqxFile &) = delete;

    /// Writes the raw values of the current field instance to a file named by the last
    /// component of the file name (a plain name only), in the folder given, else the media
    /// folder, else (no file path) this user's temporary folder; a name taken already goes to
    /// a numbered sub-folder ("1/tex.png"). When it cannot be written: this user's temporary
    /// folder, an existing file of the name, or the name relative to the current folder. On
    /// success the names become the file's path and its path relative to the project folder,
    /// and written tells whether it was written now. False (nothing kept) for a field whose
    /// last value holds no bytes.
    virtual bool ExtractEmbeddedFile(KString &pFileName, KString &pRelativeName, const char *pFolder,
                                     bool &outWritten);

    // Life cycle.
    /// Flags, version 7200, open mode 0, no stream, names, sections and caches cleared.
    void Reset();
    /// Closes an open stream, `Reset`, and makes a fresh stream current.
    void ResetStream();

    // Opening for reading. On false the stream is closed again and the error holder says why.
    // Without the update switch a file opens read only ("rb", open mode 0); with it "r+b"
    // (open mode 2) is tried first.
    /// Reads the path, or "Project.txt" else "Project.bin" of the path's data folder.
    bool ProjectOpen(const char *pPath, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                     KPqxFileHeaderInfo *pHeaderInfo = nullptr, bool pForUpdate = false);
    /// Reads the path; a text file whose first line is not a header reads as version 1000.
    bool ProjectOpenFile(const char *pPath, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                         KPqxFileHeaderInfo *pHeaderInfo = nullptr, bool pForUpdate = false);
    /// Reads through the caller's open file object (not owned).
    bool ProjectOpenFromFileObject(KPqxSystemFile *pFile, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                                   KPqxFileHeaderInfo *pHeaderInfo = nullptr);
    /// Reads the memory block (not copied; it must outlive the reading).
    bool ProjectOpenMemory(void *pAddress, size_t pSize, void *pReader, bool pCheckCrc, bool pOpenMainSection,
                           KPqxFileHeaderInfo *pHeaderInfo = nullptr, bool pForUpdate = false);

    // Creating for writing.
    /// `ProjectCreateDirect` with the header information's version, then `ProjectWriteHeader`.
    bool ProjectCreate(const char *pPath, void *pWriter, bool pBinary, bool pEncrypted,
                       KPqxFileHeaderInfo *pHeaderInfo = nullptr);
    /// Opens the path (".pqx" added unless it ends in ".pqx" or ".tmp") for writing after
    /// removing a file there and, unless asked to keep it, its data folder (a temporary file
    /// shares the data folder of the file it will replace); writes nothing. False (error 4)
    /// when the file cannot be created.
    bool ProjectCreateDirect(const char *pPath, void *pWriter, int pVersion, bool pBinary, bool pEncrypted,
                             bool pKeepDataFolder = false);
    /// Opens the memory block for writing as `ProjectCreateDirect` opens a path: a null block of
    /// size 0 grows as needed, any other stays that size; writes nothing.
    bool ProjectCreateMemoryDirect(void *pAddress, size_t pSize, void *pWriter, int pVersion, bool pBinary,
                                   bool pEncrypted);
    /// Starts the body of a file being created after its header extension: enciphered files
    /// get their key block and the writing cipher stream, then section 0 is listed and its
    /// identity written.
    bool BeginSectionWrite();
    /// The file start, the header extension and the start of section 0.
    bool ProjectWriteHeader(KPqxFileHeaderInfo *pHeaderInfo = nullptr);
    /// Writes into the memory block; a null block of size 0 grows as needed.
    bool ProjectCreateMemory(void *pAddress, size_t pSize, void *pWriter, bool pBinary, bool pEncrypted,
                             KPqxFileHeaderInfo *pHeaderInfo = nullptr);
    /// Opens the exact path for writing, removing nothing and taking no time stamp.
    bool ProjectCreatePath(const char *pPath, void *pWriter, bool pBinary, bool pEncrypted,
                           KPqxFileHeaderInfo *pHeaderInfo = nullptr);
    /// The binary file start or the text header; error 4 when the stream is not open.
    bool WriteFileStart();
    /// Closes the current section and the stream, then `Reset`. With an out block: a memory
    /// file's bytes. A block the file allocated is the caller's then, released with
    /// `KPqxMemFree` (the grown block itself, not a copy, so it may be larger than the size);
    /// a block the caller gave stays the caller's. True when nothing was open.
    bool ProjectClose(void **outMemory = nullptr, size_t *outSize = nullptr);

    /// 5800, 6100, 7100 and 7200 stay; 7000 to 7099 become 7100; anything else 7200.
    static int ClampWriteVersion(int pVersion);
    /// The clock creation reads; tests fix it so that files are byte-reproducible.
    static void SetClock(KPqxFileClock pClock);

    // Sections. Section 0 is the main one; extended sections follow it in a binary file, each
    // with its own top-level block and footer.
    bool ProjectOpenMainSection();
    /// Section n + 1.
    bool ProjectOpenExtendedSection(int pIndex);
    /// Parses the section's top-level block for reading (section 0 once: its block is kept
    /// until the file is reset). False without an error while a section is open; error 7 for a
    /// section the file does not have; error 0 when the block does not parse.
    bool ProjectOpenSection(int pIndex);
    /// Ends the section being written (binary: null record, footer identifier and footer). A
    /// single-section binary file opened for update that lacks the identity fields gets them,
    /// a null record and a footer.
    bool ProjectCloseSection();
    /// Starts writing one more section of a binary file, created or opened for update: after
    /// the last footer, in place of the last section when asked, or, in a file without any
    /// footer, after a footer that first ends its content as section 0.
    bool ProjectCreateExtendedSection(bool pOverwriteLast);
    int GetExtendedSectionCount() const;
    /// Where the section starts; -1 outside the list.
    int64_t GetSectionStart(int pIndex) const;
    /// 0 outside the list.
    int GetSectionVersion(int pIndex) const;
    int GetCurrentSectionVersion() const;

    // Errors.
    int GetLastErrorID() const;
    const char *GetLastErrorString() const;
    KPqxError &GetError();

    // Streams and the objects the file owns.
    /// The memory block of the current stream and its size; null when there is none.
    void *GetMemory(size_t &outSize);
    /// Lets the disk file being read be read whole into memory at the first block read in
    /// place (see `KPqxSystemFile::ReadView`), until it closes.
    void AllowWholeRead();
    static KPqxStream *CreateStream();
    /// A cipher stream over the stream from the position, owning it.
    static KPqxStream *CreateCipherStream(const unsigned char pKey[16], int64_t pStart, KPqxStream *pInner,
                                          bool pForWriting);

    // Safe save: a file is written under a temporary name and then put in place.
    /// The name with ".pqx" added unless it ends in ".pqx", then its extension made ".tmp".
    static KString GetSafeSaveTempName(const char *pName);
    /// Puts the temporary file in place of the final one in one step; the old final file stays
    /// when that fails. The message says why it failed.
    static bool FinalizeSafeSave(const char *pName, KString *outMessage = nullptr);

    // Binary encoding.
    /// The 27-byte file start: magic, 0, 0x1A, byte order, version (3000 below 6000).
    bool WriteBinaryMagic();
    /// Reads and checks the file start; sets the byte order and the provisional version. False
    /// with the stream where it was when no magic matches.
    bool ReadBinaryMagic();
    /// Patches the header of the record last begun at the current depth to end at the position.
    bool FinishRecord(int64_t pPosition);
    /// Ends the current block with a record of 13 zero bytes.
    bool WriteNullRecord();
    /// Padding, distance to the section start (0 for section 0), version, zeros, signature.
    bool WriteSectionFooter(int64_t pSectionStart, int pVersion);
    /// Reads the footer that ends at the position; the position is kept.
    bool ReadSectionFooter(int64_t pEndPosition, int64_t &outSectionStart, int &outVersion);
    /// Footer identifier and footer of the current section.
    bool WriteSectionEnd();
    /// The elements of an array, in the file's byte order already, raw or deflated at the
    /// file's level: the bytes written.
    int64_t WriteArrayData(const void *pData, size_t pByteCount, bool pCompress);
    /// The current block depth of the binary writer.
    int GetBlockDepth() const;

    // State.
    bool IsBinary() const;
    bool IsEncrypted() const;
    bool IsBigEndian() const;
    /// The byte order of sections appended to a big-endian file.
    void SetBigEndian(bool pBigEndian);
    /// The version of the file, or of the section being read or written.
    int GetFileVersion() const;
    void SetFileVersion(int pVersion);
    /// `KPqxFileOpenMode`.
    int GetOpenMode() const;
    /// The position of the current stream; -1 when none is open.
    int64_t GetStreamPosition() const;
    int GetCurrentSection() const;
    /// The open section's index; -1 with no section open.
    int GetCurrentSectionIndex() const { return GetCurrentSection(); }
    bool IsSectionBeingWritten() const;
    bool GetGeneration() const;
    void SetGeneration(bool pGeneration);
    /// Whether the file opened has format version 2000 or later (a file without a version
    /// header counts as 1000): what the open recorded as the generation.
    bool IsVersion2000OrLater() const { return GetGeneration(); }
    bool IsPasswordStored() const;
    /// A password is stored and no `CheckPassword` has matched it yet.
    bool IsPasswordProtected() const { return IsPasswordStored(); }
    bool IsEmbeddedExtraction() const;
    bool IsBeforeVersion6() const;
    void SetBeforeVersion6(bool pBefore);
    /// Arrays and long text lines; setting it also sets the maximum line length (256 or 120).
    bool GetVersion7() const;
    void SetVersion7(bool pVersion7);
    /// Whether opening accepts files of major version 7 (the version-7 flag above).
    void SetVersion7Mode(bool pVersion7) { SetVersion7(pVersion7); }
    int GetMaxLineLength() const;
    /// The version-7 and compression flags both set.
    bool IsCompressionActive() const;
    void SetCompression(bool pCompression);
    int GetCompressionMinimumSize() const;
    void SetCompressionMinimumSize(int pSize);
    int GetCompressionLevel() const;
    void SetCompressionLevel(int pLevel);
    KPqxXRefManager *GetXRefManager() const;
    void SetXRefManager(KPqxXRefManager *pManager);
    /// The last path component as opened ("Project" when read from a data folder).
    const char *GetFileName() const;
    const char *GetFilePath() const;
    const char *GetProjectFolder() const;
    const char *GetStreamPath() const;
    const KPqxFileTimeStamp &GetTimeStamp() const;

    // Side folders. A file without a path (read from memory) has none beside it. A folder the
    // file writes into (the media folder, the folders below it, a folder created here) is
    // refused with error 5 when it is a link, not a folder, or another user's; one made is
    // made with mode 0700.
    /// The data folder beside the file (its path with the extension ".pqd" and a final "/");
    /// created when asked (one level; error 5 when that fails, the path still given, or when
    /// the folder is refused, the answer empty); empty when it is missing and not created.
    KString GetDataFolder(bool pCreate);
    /// The same for any extension.
    KString CreateSideFolder(bool pCreate, const char *pExtension);
    /// Makes the folder, which must exist or be creatable, the media folder (with a final "/");
    /// the folder is held open from then on, and what is written below it is reached from it.
    bool SetMediaFolder(const char *pPath);
    /// The media folder beside the file: its path with the extension ".pqm".
    bool FindMediaFolderNextToFile();
    /// The media folder inside the parent folder: the file name with the extension ".pqm".
    bool SetMediaFolderInParent(const char *pParentFolder);
    /// The media folder inside a folder of the file-reference manager: the folder itself for a
    /// file without a path, else the folder's sub-folder named by the hash of the lower-cased
    /// file path, and in it the file name with the extension ".pqm".
    bool FindMediaFolder(const char *pFolder);
    /// Unless a media folder is set already: the caller's parent folder joined with the file
    /// name's ".pqm" form, the manager's "EmbeddedFileProject" folder, the folder beside the
    /// file, the manager's "TemporaryFileProject" folder, and last this user's temporary folder
    /// joined with the ".pqm" name; the first that can be set wins.
    bool LocateMediaFolder(KPqxXRefManager *pManager, const char *pParentFolder);
    /// The media folder (maybe empty); with create and none set yet it is located through the
    /// file-reference manager, else made in the parent folder or beside the file.
    KString GetMediaFolder(bool pCreate, const char *pParentFolder = nullptr);
    /// The media folder's "templates" folder and a sub-folder for every part of the dotted name
    /// but the last, each made when missing; no final "/". The media folder is located or made
    /// first when asked; without one the answer is empty.
    KString GetTemplatesFolder(const char *pDottedName, bool pCreate);
    /// Opens the folder for writing into it, made when missing and create is set: a folder
    /// below the media folder is reached from the media folder's descriptor one component at a
    /// time, any other by its path. A folder refused records error 5 with the reason.
    bool OpenWriteFolder(const char *pFolder, bool pCreate, KPqxWriteFolder &outFolder);
    /// The Adler-32 sum of the text in upper-case hexadecimal without leading zeros.
    static KString GetHashedFolderName(const char *pPath);
    // Paths relative to the project folder, and names joined to it. Each gives a text the file
    // keeps until the next of these calls.
    /// Relative to the project folder.
    const char *GetRelativeFilePath(const char *pPath);
    /// Relative to the folder that holds the project folder.
    const char *GetRelativePath(const char *pPath);
    /// The name joined to the project folder; an absolute name stays as it is.
    const char *GetFullFilePath(const char *pName);

    // Embedded files.
    /// Copies the disk file (or the alternative one when it does not open) into a raw value of
    /// the open field: binary one value of its size, text one base64 value per 512 KiB after a
    /// comma. A path embedded before writes nothing. False when neither opens; error 12 when
    /// the file shrinks while it is copied.
    bool WriteEmbeddedFile(const char *pPath, const char *pAlternativePath);
    /// The folder and the name, or the first numbered sub-folder of the folder ("1/", "2/" ...)
    /// with the name that no extraction took yet; the numbered folder is made when asked.
    void MakeUniqueEmbeddedPath(const char *pFolder, const char *pName, KString &outPath, bool pCreate);

    // Reading. An open section's top-level block is the current block at first; every block
    // keeps its current field (a name of its table, which is sorted and blind to case) and, per
    // field, the current instance (the records of that name in file order); every instance
    // keeps a value cursor. Absent fields, instances and values give the defaults; nothing but
    // a nested block that cannot be read records an error.
    /// Entering a block deeper than this below the top level is refused (error 0), so that
    /// readers recursing over the blocks of any file cannot run out of stack.
    static constexpr int kMaxReadBlockDepth = 256;
    /// Frees an entered child block, makes the first field current and every field's current
    /// instance its first.
    void FieldReadResetPosition();
    /// Distinct field names of the current block (0 without a block).
    int FieldGetCount();
    int FieldGetInstanceCount(const char *pName);
    /// The index of the name among the distinct names of the current block (for
    /// `FieldReadBeginAt`), -1 without it.
    int FieldGetIndex(const char *pName);
    /// The index-th distinct name, "" when there is none.
    const char *FieldGetName(int pIndex);
    /// Makes the field current and rewinds its current instance's values; false without a
    /// block, without the name or when every instance was read.
    bool FieldReadBegin(const char *pName);
    /// Selects the instance first; false when it does not exist.
    bool FieldReadBeginInstance(const char *pName, int pInstance);
    /// Makes the index-th field current even when the instance does not exist (then false).
    bool FieldReadBeginAt(int pIndex, int pInstance);
    /// Moves the current field on to its next instance.
    void FieldReadEnd();
    bool FieldHasBlock();
    /// Enters the nested block of the current instance. False without a block (no error);
    /// false with error 0 when it cannot be read or lies too deep (the current block is then
    /// an empty child, left with `FieldReadBlockEnd`).
    bool FieldReadBlockBegin();
    /// Back to the parent, freeing the child; nothing at the top level.
    void FieldReadBlockEnd();
    /// Values of the current instance, and those after its value cursor.
    int FieldReadGetCount();
    int FieldReadGetRemain();
    /// The type code of the current value (text: 'a' for an array, else 'S'); 'S' without one.
    char FieldReadGetType();

    // Value readers: the current value, the cursor moved on; the default (0, "", null) and no
    // move without a current instance.
    char FieldReadCharacter();
    /// Valid until the next string or raw read of the same instance.
    const char *FieldReadString();
    /// The same text in place where the container holds it whole (binary), valid until the
    /// current block ends; otherwise as `FieldReadString` gives it.
    std::string_view FieldReadStringView();
    /// Up to count texts from the cursor as `FieldReadStringView` reads them, as long as each is
    /// held whole in place (valid until the current block ends); stops before the first other
    /// one, which `FieldReadStringView` reads then. Answers how many were read.
    int FieldReadStringViewsInPlace(std::string_view *outTexts, int pCount);
    const char *FieldReadText();
    int8_t FieldReadByte();
    uint8_t FieldReadUnsignedByte();
    int16_t FieldReadShort();
    uint16_t FieldReadUnsignedShort();
    int FieldReadInt();
    uint32_t FieldReadUnsignedInt();
    int64_t FieldReadLong();
    uint64_t FieldReadUnsignedLong();
    bool FieldReadBool();
    float FieldReadFloat();
    double FieldReadDouble();
    /// Successive values, 0 for each missing one; read as a run from the current instance.
    void FieldReadInts(int *outValues, int pCount);
    void FieldReadFloats(float *outValues, int pCount);
    void FieldReadFloat3(float outValues[3]);
    void FieldReadFloat4(float outValues[4]);
    void FieldReadDoubles(double *outValues, int pCount);
    void FieldReadDouble3(double outValues[3]);
    void FieldReadDouble4(double outValues[4]);
    /// The bytes of the value (text: its base64 decoded); null and 0 for an empty one.
    const void *FieldReadRaw(int &outSize);
    /// Binary: an 'L' value as time units, any other as seconds; text: time units from section
    /// version 2001 on, seconds before. Seconds beyond the range give its ends, NaN 0.
    KTime FieldReadTime();
    KTimeSpan FieldReadTimeSpan();

    // Field readers by name: the first value(s) of the field's current instance, which is ended;
    // the default when the field is absent.
    char FieldReadCharacterField(const char *pName, char pDefault = 0);
    KString FieldReadStringField(const char *pName, const char *pDefault = "");
    KString FieldReadTextField(const char *pName, const char *pDefault = "");
    int8_t FieldReadByteField(const char *pName, int8_t pDefault = 0);
    uint8_t FieldReadUnsignedByteField(const char *pName, uint8_t pDefault = 0);
    int16_t FieldReadShortField(const char *pName, int16_t pDefault = 0);
    uint16_t FieldReadUnsignedShortField(const char *pName, uint16_t pDefault = 0);
    int FieldReadIntField(const char *pName, int pDefault = 0);
    uint32_t FieldReadUnsignedIntField(const char *pName, uint32_t pDefault = 0);
    int64_t FieldReadLongField(const char *pName, int64_t pDefault = 0);
    uint64_t FieldReadUnsignedLongField(const char *pName, uint64_t pDefault = 0);
    /// The int reading compared with 0.
    bool FieldReadBoolField(const char *pName, bool pDefault = false);
    float FieldReadFloatField(const char *pName, float pDefault = 0.0f);
    double FieldReadDoubleField(const char *pName, double pDefault = 0.0);
    /// Absent: the n (4) defaults are copied; the 3-value forms copy them only when given.
    void FieldReadFloatsField(const char *pName, float *outValues, const float *pDefault, int pCount);
    void FieldReadFloat3Field(const char *pName, float outValues[3], const float *pDefault = nullptr);
    void FieldReadFloat4Field(const char *pName, float outValues[4], const float *pDefault);
    void FieldReadDoublesField(const char *pName, double *outValues, const double *pDefault, int pCount);
    void FieldReadDouble3Field(const char *pName, double outValues[3], const double *pDefault = nullptr);
    void FieldReadDouble4Field(const char *pName, double outValues[4], const double *pDefault);
    /// Absent: null and 0.
    const void *FieldReadRawField(const char *pName, int &outSize);
    KTime FieldReadTimeField(const char *pName, KTime pDefault = KTime());
    /// Absent: (0, 0).
    KTimeSpan FieldReadTimeSpanField(const char *pName);

    // Array readers: the current value as an array of the element type, the cursor moved on.
    // The value must be an array of the type's code (binary) or any array (text); otherwise
    // the count is 0 and the pointer that of an empty element. The elements belong to the
    // block: valid until it is left or the section closes; never freed by the caller. Each has
    // a second entry point, overloaded on the element type, for code generic over it.
    const double *FieldReadDoubleArray(int &outCount);
    const float *FieldReadFloatArray(int &outCount);
    const int32_t *FieldReadIntArray(int &outCount);
    const uint32_t *FieldReadUnsignedIntArray(int &outCount);
    const int64_t *FieldReadLongArray(int &outCount);
    const uint64_t *FieldReadUnsignedLongArray(int &outCount);
    const int16_t *FieldReadShortArray(int &outCount);
    const uint16_t *FieldReadUnsignedShortArray(int &outCount);
    const bool *FieldReadBoolArray(int &outCount);
    const int8_t *FieldReadByteArray(int &outCount);
    const uint8_t *FieldReadUnsignedByteArray(int &outCount);
    const double *FieldReadArray(int &outCount, const double *pType);
    /// Inflates the first value of each named field of the current block that is a large
    /// compressed binary array of its element (double or int), several at once on their own
    /// threads, so that the typed array reads of those fields that follow find them decoded.
    /// Changes nothing the reads answer; fields that are absent or of another kind are left.
    void FieldDecodeArraysAhead(const char *const *pNames, const KPqxArrayElement *pElements, int pCount);
    /// Starts inflating, each on a thread of its own, the same arrays of the named fields and
    /// every large compressed double or int array of the nested blocks of the fields whose
    /// names begin with the prefix, and returns: the reading goes on meanwhile. A read of one
    /// of those arrays, in this block or once its nested block is entered, waits for it and
    /// finds it decoded, as it would have decoded it itself.
    /// With an int or a double layout, the nested blocks' int or double arrays (of the layout's
    /// field only, when it names one) inflate into blocks of that layout, which
    /// `FieldReadIntArrayBlock` and `FieldReadDoubleArrayBlock` hand over.
    /// With a widening layout, the nested double arrays of its field that hold whole items of
    /// three inflate into blocks of that layout holding items of four doubles (w zero); with a
    /// room for a named double field, its array inflates into that room so (count / 3 items,
    /// left unset when the inflating fails). With a room for a named int field, its array
    /// inflates into that room as it is (`FieldAheadCount` elements, left unset when the
    /// inflating fails). `FieldReadWidenedArray` hands any of them over.
    void FieldInflateArraysAhead(const char *const *pNames, const KPqxArrayElement *pElements, int pCount,
                                 const char *pNestedPrefix, const KPqxArrayBlockLayout *pNestedIntLayout = nullptr,
                                 const KPqxArrayBlockLayout *pNestedDoubleLayout = nullptr,
                                 const KPqxArrayBlockLayout *pNestedWidenLayout = nullptr,
                                 void *const *pWidenRooms = nullptr);
    /// The double count of the named field's current record when `FieldInflateArraysAhead`
    /// would inflate it into a room of items of four; 0 otherwise.
    int FieldWidenableCount(const char *pName);
    /// The element count of the named field's current record when `FieldInflateArraysAhead`
    /// would inflate it as the element, into a room given; 0 otherwise.
    int FieldAheadCount(const char *pName, KPqxArrayElement pElement);
    /// When the current value was inflated ahead into items of four doubles, or into a room
    /// given: reads past it and answers the block of its own (header included, freed by the
    /// caller with `KPqxMemFree`) or the room it was given, with the item count; null
    /// otherwise, nothing read.
    void *FieldReadWidenedArray(int &outItems);
    /// Waits for the arrays of the current block inflating ahead, handing none over: nothing
    /// writes into a room given for them afterwards.
    void FieldWaitArraysAhead();
    /// `FieldReadIntArray`; when the array was inflated ahead into a block of its own whose
    /// header has this size, that block is handed over too (outBlock, null otherwise): the
    /// elements are then its own, the caller frees it with `KPqxMemFree`.
    const int32_t *FieldReadIntArrayBlock(int &outCount, size_t pHeader, void *&outBlock);
    /// `FieldReadDoubleArray`, handing over the block of its own as `FieldReadIntArrayBlock` does.
    const double *FieldReadDoubleArrayBlock(int &outCount, size_t pHeader, void *&outBlock);
    const float *FieldReadArray(int &outCount, const float *pType);
    const int32_t *FieldReadArray(int &outCount, const int32_t *pType);
    const uint32_t *FieldReadArray(int &outCount, const uint32_t *pType);
    const int64_t *FieldReadArray(int &outCount, const int64_t *pType);
    const uint64_t *FieldReadArray(int &outCount, const uint64_t *pType);
    const int16_t *FieldReadArray(int &outCount, const int16_t *pType);
    const uint16_t *FieldReadArray(int &outCount, const uint16_t *pType);
    const bool *FieldReadArray(int &outCount, const bool *pType);
    const int8_t *FieldReadArray(int &outCount, const int8_t *pType);
    const uint8_t *FieldReadArray(int &outCount, const uint8_t *pType);

    // Writing: the field, value and block writes produce the encoding of the file being
    // created; once an error stands they do nothing.
    void FieldWriteBegin(const char *pName);
    void FieldWriteEnd();
    void FieldWriteBlockBegin();
    void FieldWriteBlockEnd();
    /// Writes a recorded run of fields where `FieldWriteBegin` would write the first: the same
    /// bytes as writing them one by one. False, having written nothing, when this file is not
    /// binary of the run's byte order, a field is open, or the run would pass 4 GiB: the
    /// caller then writes the fields one by one. `pValues` holds the bits of the run's marked
    /// scalars in order (a 4-byte value in the low bits); a count other than the run's marks
    /// is refused likewise.
    bool FieldWriteRun(const KPqxRecordedFields &pRun, const uint64_t *pValues = nullptr, size_t pCount = 0);
    /// Room for about this many more bytes, taken at once where this file is written into a
    /// growable memory block: the block then grows (and moves) less often. What is written stays
    /// the same; other files ignore it.
    void ReserveBytes(int64_t pBytes);
    /// One integer value of the type code given ('I', 'L', 'Y' or 'Z').
    void FieldWriteValueInt(int32_t pValue, char pCode);
    void FieldWriteValueLong(int64_t pValue, char pCode);
    void FieldWriteValueShort(int16_t pValue, char pCode);
    void FieldWriteValueUnsignedShort(uint16_t pValue, char pCode);
    void FieldWriteValueUnsignedInt(uint32_t pValue, char pCode);
    void FieldWriteValueUnsignedLong(uint64_t pValue, char pCode);
    void FieldWriteCharacter(char pValue);
    void FieldWriteByte(int8_t pValue);
    void FieldWriteUnsignedByte(uint8_t pValue);
    void FieldWriteShort(int16_t pValue);
    void FieldWriteUnsignedShort(uint16_t pValue);
    void FieldWriteInt(int pValue);
    void FieldWriteUnsignedInt(uint32_t pValue);
    void FieldWriteBool(bool pValue);
    void FieldWriteLong(int64_t pValue);
    void FieldWriteUnsignedLong(uint64_t pValue);
    void FieldWriteFloat(float pValue);
    void FieldWriteDouble(double pValue);
    /// "A::B" is stored in binary as "B", 0, 1, "A".
    void FieldWriteString(const char *pValue);
    void FieldWriteString(const KString &pValue);
    /// Refused (error 10, nothing written) with no field open, a null pointer, or more bytes
    /// than the encoding holds: 2688 in text with the version-7 flag, 762 in text without it.
    void FieldWriteRaw(const void *pData, int64_t pSize);
    /// The values one after the other.
    void FieldWriteFloats(const float *pValues, int pCount);
    void FieldWriteFloats(const float (&pValues)[3]);
    void FieldWriteFloats(const float (&pValues)[4]);
    void FieldWriteDoubles(const double *pValues, int pCount);
    void FieldWriteDoubles(const double (&pValues)[3]);
    void FieldWriteDoubles(const double (&pValues)[4]);
    /// Ticks ('L') while a section of version 2001 or more is being written, else seconds
    /// ('D'); in both encodings.
    void FieldWriteTime(KTime pTime);
    /// Start, then stop, as `FieldWriteTime` writes them.
    void FieldWriteTimeSpan(const KTimeSpan &pSpan);

    // Whole fields: the field begun, its value or values, the field ended.
    void FieldWriteCharacterField(const char *pName, char pValue);
    void FieldWriteByteField(const char *pName, int8_t pValue);
    void FieldWriteUnsignedByteField(const char *pName, uint8_t pValue);
    void FieldWriteShortField(const char *pName, int16_t pValue);
    void FieldWriteUnsignedShortField(const char *pName, uint16_t pValue);
    void FieldWriteIntField(const char *pName, int pValue);
    void FieldWriteUnsignedIntField(const char *pName, uint32_t pValue);
    void FieldWriteBoolField(const char *pName, bool pValue);
    void FieldWriteLongField(const char *pName, int64_t pValue);
    void FieldWriteUnsignedLongField(const char *pName, uint64_t pValue);
    void FieldWriteFloatField(const char *pName, float pValue);
    void FieldWriteDoubleField(const char *pName, double pValue);
    void FieldWriteFloatsField(const char *pName, const float *pValues, int pCount);
    void FieldWriteFloatsField(const char *pName, const float (&pValues)[3]);
    void FieldWriteFloatsField(const char *pName, const float (&pValues)[4]);
    void FieldWriteDoublesField(const char *pName, const double *pValues, int pCount);
    void FieldWriteDoublesField(const char *pName, const double (&pValues)[3]);
    void FieldWriteDoublesField(const char *pName, const double (&pValues)[4]);
    void FieldWriteStringField(const char *pName, const char *pValue);
    void FieldWriteStringField(const char *pName, const KString &pValue);
    /// The same as `FieldWriteStringField`.
    void FieldWriteTextField(const char *pName, const char *pValue);
    void FieldWriteRawField(const char *pName, const void *pData, int64_t pSize);
    void FieldWriteTimeField(const char *pName, KTime pTime);
    void FieldWriteTimeSpanField(const char *pName, const KTimeSpan &pSpan);
    /// A field holding the value as a string, with its block opened; when a type is given,
    /// the block starts with "Type" holding it.
    void FieldWriteObjectBegin(const char *pName, const char *pValue, const char *pType = nullptr);
    /// Ends the block and the field `FieldWriteObjectBegin` opened.
    void FieldWriteObjectEnd();
    // Arrays of tuple count x tuple size elements; tuples are stride bytes apart (0: packed).
    void FieldWriteByteArray(int pCount, const int8_t *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteUnsignedByteArray(int pCount, const uint8_t *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteBoolArray(int pCount, const bool *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteShortArray(int pCount, const int16_t *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteUnsignedShortArray(int pCount, const uint16_t *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteIntArray(int pCount, const int32_t *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteUnsignedIntArray(int pCount, const uint32_t *pItems, int pTupleSize = 1, int pStride = 0);
    /// The text form has that many significant digits (more when fewer do not read back).
    void FieldWriteFloatArray(int pCount, const float *pItems, int pTupleSize = 1, int pDigits = 7, int pStride = 0);
    void FieldWriteLongArray(int pCount, const int64_t *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteUnsignedLongArray(int pCount, const uint64_t *pItems, int pTupleSize = 1, int pStride = 0);
    void FieldWriteDoubleArray(int pCount, const double *pItems, int pTupleSize = 1, int pStride = 0);
    /// The six checks of an array write in their order; false (error 10) when one fails.
    bool CheckArrayWrite(int pCount, const void *pItems, int pTupleSize);
    /// A comment line (text encoding only); an empty text writes an empty line.
    void WriteComment(const char *pText);

    // Text encoding.
    /// Four blanks per block depth.
    void WriteIndent();
    /// The name as the text encoding writes it: in double quotes when it holds a separator.
    static KString QuoteFieldName(const char *pName);
    /// Reads the version from the first line; the stream stays where it was. False when the
    /// line is not a header.
    bool ReadAsciiHeader();
    /// The version a header line gives; false when it is not one.
    static bool ParseAsciiHeader(const char *pLine, int &outVersion);

    // Header extension and identity.
    /// "PQX SDK/PQX Plugins version 2012.0", with the build " build=20110110" when asked.
    static KString GetSdkBanner(bool pWithBuild);
    /// The time stamp as "2012-03-04 05:06:07:890".
    KString GetTimeStampText() const;
    /// Parses the display form into the time stamp; false (stamp unchanged) unless all seven
    /// numbers are there.
    bool SetTimeStampFromText(const char *pText);
    /// Second, month, hour, day, centisecond, year and minute of the time stamp, as text.
    KString GetTimeKeyText() const;
    /// The time key as 16 bytes: the first 16 of its text, zero-padded when it is shorter.
    void GetTimeKeyBytes(unsigned char outKey[16]) const;
    /// The byte chain of the identity values; decoding inverts encoding with the same key.
    static void EncodeIdBytes(const unsigned char pIn[16], const unsigned char pKey[16], unsigned char outId[16]);
    static void DecodeIdBytes(const unsigned char pIn[16], const unsigned char pKey[16], unsigned char outId[16]);
    /// The scrambling of the stored password (it hides nothing: its key lies in the file).
    static std::string EncodePasswordText(const std::string &pText);
    static std::string DecodePasswordText(const std::string &pText);
    /// The footer identifier of the file's time stamp.
    void BuildFooterId(unsigned char outId[16]) const;
    /// Whether the footer identifier and the file identifier belong together under the file's
    /// time stamp.
    bool CompareFooterId(const unsigned char pFooterId[16], const unsigned char pFileId[16]) const;
    /// "PQXHeaderExtension" and its block of header fields; binary files end it with a null
    /// record.
    bool WriteHeaderExtension(KPqxFileHeaderInfo *pHeaderInfo);
    void BeginHeaderExtension();
    void EndHeaderExtension();
    void WriteHeaderExtensionFields(KPqxFileHeaderInfo *pHeaderInfo);
    /// Reads the header extension at the position (moved past it in binary); true when there is
    /// none or it was read and the header information is valid.
    bool ReadHeaderExtension(int64_t &pPosition, KPqxFileHeaderInfo *pHeaderInfo);
    /// "FileId", "CreationTime" and "Creator" of a binary section; true when no error stands.
    bool WriteFileIdentity();
    /// At the top level of a binary section just opened: whether "FileId" (else the first 16
    /// bytes of "Source") and "CreationTime" agree with the footer identifier after the block;
    /// the creation time becomes the file's time stamp. A section without both fields passes
    /// when nothing follows its block or another section does; with only one of them it fails.
    bool CheckFileIdentity();

    // The stored password and the start of an enciphered file. Neither protects anything: the
    // keys of both lie in the file.
    /// "NodeId" with the scrambled password, once per section, at the top level of binary
    /// files only. A password whose scrambled form holds a zero byte is not written: a string
    /// value would cut it, and the file could never be unlocked.
    void WritePasswordField(const char *pPassword);
    /// The stored (scrambled) password of the section's top level: "NodeId", else "Param2a";
    /// none when neither is there.
    void ReadPasswordField();
    /// True without a stored password; otherwise true (and the stored password is cleared)
    /// when the text is the stored one.
    bool CheckPassword(const char *pPassword);
    /// Writes 160 random bytes and gives the 16 at the key position.
    bool WriteEncryptionKeyBlock(unsigned char outKey[16]);
    /// Reads the 160 bytes of a key block and gives the 16 at the key position; false (error 0)
    /// when the file ends first.
    bool ReadKeyBlock(unsigned char outKey[16]);
    /// For an enciphered binary file not being written: its CRC trailer must match (error 6
    /// "CRC check failed" otherwise).
    bool CheckEncryptedFile();
    /// Up to 16 bytes at the current position, which is kept: how many were read.
    int PeekBytes16(unsigned char outBytes[16]);
    /// The source key blocks are made from; tests fix it so that files are byte-reproducible.
    static void SetRandomSource(KPqxFileRandomSource pSource);

private:
    friend class KPqxFieldValueReader;
    friend class KPqxFieldRecordWalk;
    // Steps of opening and creating whose full forms come with the header extension, the text
    // header and the sections.
    bool OpenContent(bool pStrictHeader, bool pCheckCrc, bool pOpenMainSection, KPqxFileHeaderInfo *pHeaderInfo);
    bool OpenForReading(const char *pPath, bool pForUpdate);
    /// A fresh stream, the reader and the path of an opening.
    void BeginOpening(const char *pPath, void *pReader);
    bool FailOpening();
    bool WriteAsciiHeader();
    /// Makes a cipher stream from the current position over the current stream the current one.
    void LayerCipherStream(const unsigned char pKey[16], bool pForWriting);
    /// Hands every byte written to the innermost stream (pending text, a held cipher block).
    bool FlushWritten();
    void ScanSections();
    /// Lists section 0 at the position, then the sections whose footers lead back to it from
    /// the end of the file.
    void ScanBinarySections();
    void ScanAsciiSections();
    /// Whether closing the section completes an old file with its identity fields.
    bool NeedsIdentityCompletion();
    void DropCachedMainSection();
    /// The last component of the file path with the extension ".pqm".
    KString GetMediaFolderName() const;
    /// `CreateSideFolder`, keeping the folder open in the handle when it is there.
    KString CreateSideFolder(bool pCreate, const char *pExtension, KPqxWriteFolder &outFolder);
    /// Makes the open folder the media folder, known by the path given.
    bool TakeMediaFolder(const std::string &pPath, KPqxWriteFolder &pFolder);
    void CloseSectionTree();
    /// Common part of the creation forms once the stream is fresh.
    void PrepareCreation(void *pWriter, int pVersion, bool pBinary, bool pEncrypted, bool pTimeStamp);
    void TakeTimeStamp();
    /// The block of the size that the memory file at the end of the chain grew, taken from it
    /// (see `KPqxMemoryFile::TakeBlock`); null when the block is not such a file's own.
    void *TakeGrownBlock(const void *pBlock, size_t pSize);

    // Writing bytes of the binary encoding.
    /// Takes the current stream's open state after the file opened or closed it.
    void NoteStreamState();
    /// True when the file writes its encoding (a created stream is open) and no error stands.
    bool CanWrite() const;
    /// The stream position as a stored offset; error 10 beyond 4 GiB.
    bool CurrentOffset(uint32_t &outOffset);
    /// Writes the bytes; a short write or a stream error records error 11.
    bool PutBytes(const void *pData, size_t pSize);
    bool PutUInt32(uint32_t pValue);
    /// Records error 11 when the stream reports a write error.
    bool CheckStreamError();

    // Reading the parsed blocks.
    /// The current instance of the current block; null without one.
    KPqxFieldInstance *ReadInstance() const;
    /// The current instance's values and its current value's index, the cursor moved on past
    /// a value there is; null without an instance.
    KPqxFieldValues *TakeValue(int &outIndex);
    /// Whether the file's byte order differs from this machine's.
    bool ReadSwapped() const;
    /// The current value as an array of pElement items (binary code pCode); with outBlock, the
    /// block of its own of header pHeader it was decoded into is handed over there too (null if none).
    template <typename T>
    const T *ReadBlockArray(KPqxArrayElement pElement, char pCode, int &outCount, size_t pHeader = 0,
                            void **outBlock = nullptr);
    template <typename T, typename R>
    T ReadFieldValue(const char *pName, T pDefault, R pRead);
    template <typename T, typename R>
    void ReadFieldValues(const char *pName, T *outValues, const T *pDefault, int pCount, R pRead);

    // Values of the encodings.
    /// False when nothing may be written; else whether a field is open.
    bool BeginEncodedValue(bool &outFieldOpen);
    /// Counts the value and records the missing field or a stream error.
    void EndEncodedValue(bool pFieldOpen, bool pStreamChecked = false);
    void AccountBinaryValue(int64_t pLength);
    /// The format writes the value's text into a buffer of 80 characters and gives its length.
    template <typename T, typename F>
    void WriteEncodedScalar(char pCode, T pValue, F pFormat);
    /// Takes the value's text (with its comma) of the length written at the end of the pending
    /// text, and wraps the line when it gets too long.
    void WriteTextValue(size_t pLength);
    void WrapTextLine();
    bool PutText(const std::string &pText);
    /// Hands the pending text to the stream.
    bool FlushText();
    void WriteTextFieldBegin(const char *pName);
    template <typename T>
    void WriteEncodedArray(char pCode, int pCount, const T *pItems, int pTupleSize, int pStride, int pDigits);
    template <typename T>
    void WriteAsciiArray(int pCount, const T *pItems, int pTupleSize, int pStride, int pDigits);
    int64_t WriteArrayItems(int64_t pCount, const void *pItems, int pTupleSize, int64_t pStride, bool pCompress,
                            int pElementSize);
    int64_t WriteArrayItemsSwapped(int64_t pCount, const void *pItems, int pTupleSize, int64_t pStride, bool pCompress,
                                   int pElementSize);

    KPqxFilePrivate *mPrivate;
};

} // namespace pqxsdk_2012_0
