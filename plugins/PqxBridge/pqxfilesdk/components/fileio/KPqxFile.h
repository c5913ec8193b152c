#pragma once
/// \file KPqxFile.h
/// The native file's field interface over an in-memory tree: a block is an ordered list of
/// named fields, a field an ordered list of typed values and an optional nested block.
///
/// Value types: 'C' character, 'D' double, 'I' int, 'L' 64-bit int, 'S' string; arrays 'i'
/// (32-bit ints), 'f' floats, 'd' doubles, 'l' 64-bit ints, and 'a' (an untyped ASCII array).
/// In ASCII mode numbers are kept as the texts the encoding writes and parsed back on reading;
/// in binary mode values keep their bytes. Nothing is written to disk.

#include "fileio/KPqxError.h"
#include "system/KTime.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

/// One value of a field: its type code, and its bytes (binary) or its texts (ASCII; one text
/// for a scalar, one per item for an array).
struct KPqxFileValue
{
    char mType = 'S';
    std::vector<uint8_t> mBytes;
    std::vector<std::string> mTexts;
    /// Array items (scalars: 1).
    size_t mCount = 1;
};

struct KPqxFileBlock;

struct KPqxFileField
{
    std::string mName;
    std::vector<KPqxFileValue> mValues;
    std::unique_ptr<KPqxFileBlock> mBlock;
    /// A comment line of the ASCII encoding: no name, no values, skipped by reading.
    bool mIsComment = false;
};

struct KPqxFileBlock
{
    std::vector<std::unique_ptr<KPqxFileField>> mFields;
    /// The first non-comment field of the name; null when absent.
    KPqxFileField *Find(const std::string &pName) const;
};

class KPqxFile
{
public:
    enum EError
    {
        eDamagedField = 0,
        eErrorCount
    };

    explicit KPqxFile(bool pBinary = true, int pFileVersion = 7100);

    bool IsBinary() const { return mBinary; }
    /// The version of the section being read or written (times below 2001 are seconds).
    int GetFileVersion() const { return mFileVersion; }
    void SetFileVersion(int pVersion) { mFileVersion = pVersion; }
    /// The top block; reading and writing start there.
    KPqxFileBlock &GetRoot() { return mRoot; }
    const KPqxFileBlock &GetRoot() const { return mRoot; }
    /// Set by readers that met a damaged field ("damaged field").
    KPqxError &GetError() { return mError; }

    // Reading: the current field is that of the innermost open block.
    bool FieldReadBegin(const char *pName);
    void FieldReadEnd();
    bool FieldReadBlockBegin();
    void FieldReadBlockEnd();
    /// The next value as a number (0 when there is none or it is not a number).
    double FieldReadDouble();
    int FieldReadInt();
    int64_t FieldReadLongLong();
    /// The next value as a character (0 when there is none).
    char FieldReadChar();
    int FieldReadIntField(const char *pName, int pDefault);
    char FieldReadCharField(const char *pName, char pDefault);
    /// A binary 'L' value as ticks; otherwise seconds (binary, or versions below 2001) or ticks.
    KTime FieldReadTime();
    /// The items of the next value when it is an array of that type (or an ASCII 'a' array
    /// whose every item parses); null with count 0 otherwise. Valid until the next array read.
    const uint32_t *FieldReadUIntArray(int &pOutCount);
    const int32_t *FieldReadIntArray(int &pOutCount);
    const float *FieldReadFloatArray(int &pOutCount);
    const double *FieldReadDoubleArray(int &pOutCount);
    const int64_t *FieldReadInt64Array(int &pOutCount);
    /// The type code of the current field's next value, 'S' when there is none.
    char PeekValueType() const;
    int GetRemainingValueCount() const;

    // Writing.
    void FieldWriteBegin(const char *pName);
    void FieldWriteEnd();
    void FieldWriteBlockBegin();
    void FieldWriteBlockEnd();
    void FieldWriteChar(char pValue);
    void FieldWriteDouble(double pValue);
    void FieldWriteInt(int pValue);
    void FieldWriteLongLong(int64_t pValue);
    void FieldWriteIntField(const char *pName, int pValue);
    void FieldWriteDoubleField(const char *pName, double pValue);
    void FieldWriteCharField(const char *pName, char pValue);
    /// Seconds ('D') for versions below 2001, else ticks ('L').
    void FieldWriteTime(KTime pTime);
    void FieldWriteUIntArray(int pCount, const uint32_t *pItems, int pStride = 1);
    void FieldWriteIntArray(int pCount, const int32_t *pItems, int pStride = 1);
    /// ASCII texts with that many significant digits.
    void FieldWriteFloatArray(int pCount, const float *pItems, int pStride = 1, int pPrecision = 7);
    void FieldWriteDoubleArray(int pCount, const double *pItems, int pStride = 1);
    void FieldWriteInt64Array(int pCount, const int64_t *pItems, int pStride = 1);
    /// Appends a value as given (for building fields by hand).
    void FieldWriteValue(KPqxFileValue pValue);
    /// ASCII only: a comment line before the next field.
    void WriteComment(const char *pText);

private:
    struct Frame
    {
        KPqxFileBlock *mBlock;
        KPqxFileField *mField = nullptr;
        size_t mNext = 0;
    };
    const KPqxFileValue *NextValue() const;
    /// Consumes the next value; false (and zeros) when there is none or it is not a number.
    bool ReadNumber(double &pOutReal, int64_t &pOutInteger);
    void Append(KPqxFileValue pValue);
    void AppendScalar(char pType, const void *pBytes, size_t pSize, std::string pText);
    template <typename T>
    const T *ReadArray(char pType, std::vector<T> &pScratch, int &pOutCount);
    template <typename T>
    void WriteArray(char pType, int pCount, const T *pItems, int pStride, const char *pFormat, int pPrecision);

    bool mBinary;
    int mFileVersion;
    KPqxFileBlock mRoot;
    std::vector<Frame> mRead;
    std::vector<Frame> mWrite;
    KPqxError mError;
    std::vector<uint32_t> mUIntScratch;
    std::vector<int32_t> mIntScratch;
    std::vector<float> mFloatScratch;
    std::vector<double> mDoubleScratch;
    std::vector<int64_t> mInt64Scratch;
};

} // namespace pqxsdk_2012_0
