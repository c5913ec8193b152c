// The writers of several values, of times and of whole fields: each is made of the field, value
// and block writers, so it works the same in both encodings.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFilePrivate.h"

namespace pqxsdk_2012_0 {

namespace {

/// Sections older than this hold times as seconds.
constexpr int kPqxFirstTickVersion = 2001;

} // namespace

void KPqxFile::FieldWriteFloats(const float *pValues, int pCount)
{
    for (int i = 0; pValues && i < pCount; ++i)
        FieldWriteFloat(pValues[i]);
}

void KPqxFile::FieldWriteFloats(const float (&pValues)[3])
{
    FieldWriteFloats(pValues, 3);
}

void KPqxFile::FieldWriteFloats(const float (&pValues)[4])
{
    FieldWriteFloats(pValues, 4);
}

void KPqxFile::FieldWriteDoubles(const double *pValues, int pCount)
{
    for (int i = 0; pValues && i < pCount; ++i)
        FieldWriteDouble(pValues[i]);
}

void KPqxFile::FieldWriteDoubles(const double (&pValues)[3])
{
    FieldWriteDoubles(pValues, 3);
}

void KPqxFile::FieldWriteDoubles(const double (&pValues)[4])
{
    FieldWriteDoubles(pValues, 4);
}

void KPqxFile::FieldWriteTime(KTime pTime)
{
    if (GetCurrentSection() != -1 && GetCurrentSectionVersion() >= kPqxFirstTickVersion)
        FieldWriteLong(pTime.Get());
    else
        FieldWriteDouble(pTime.ToSeconds());
}

void KPqxFile::FieldWriteTimeSpan(const KTimeSpan &pSpan)
{
    FieldWriteTime(pSpan.mStart);
    FieldWriteTime(pSpan.mStop);
}

// Whole fields.

void KPqxFile::FieldWriteCharacterField(const char *pName, char pValue)
{
    FieldWriteBegin(pName);
    FieldWriteCharacter(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteByteField(const char *pName, int8_t pValue)
{
    FieldWriteBegin(pName);
    FieldWriteByte(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteUnsignedByteField(const char *pName, uint8_t pValue)
{
    FieldWriteBegin(pName);
    FieldWriteUnsignedByte(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteShortField(const char *pName, int16_t pValue)
{
    FieldWriteBegin(pName);
    FieldWriteShort(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteUnsignedShortField(const char *pName, uint16_t pValue)
{
    FieldWriteBegin(pName);
    FieldWriteUnsignedShort(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteIntField(const char *pName, int pValue)
{
    FieldWriteBegin(pName);
    FieldWriteInt(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteUnsignedIntField(const char *pName, uint32_t pValue)
{
    FieldWriteBegin(pName);
    FieldWriteUnsignedInt(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteBoolField(const char *pName, bool pValue)
{
    FieldWriteBegin(pName);
    FieldWriteBool(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteLongField(const char *pName, int64_t pValue)
{
    FieldWriteBegin(pName);
    FieldWriteLong(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteUnsignedLongField(const char *pName, uint64_t pValue)
{
    FieldWriteBegin(pName);
    FieldWriteUnsignedLong(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteFloatField(const char *pName, float pValue)
{
    FieldWriteBegin(pName);
    FieldWriteFloat(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteDoubleField(const char *pName, double pValue)
{
    FieldWriteBegin(pName);
    FieldWriteDouble(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteFloatsField(const char *pName, const float *pValues, int pCount)
{
    FieldWriteBegin(pName);
    FieldWriteFloats(pValues, pCount);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteFloatsField(const char *pName, const float (&pValues)[3])
{
    FieldWriteFloatsField(pName, pValues, 3);
}

void KPqxFile::FieldWriteFloatsField(const char *pName, const float (&pValues)[4])
{
    FieldWriteFloatsField(pName, pValues, 4);
}

void KPqxFile::FieldWriteDoublesField(const char *pName, const double *pValues, int pCount)
{
    FieldWriteBegin(pName);
    FieldWriteDoubles(pValues, pCount);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteDoublesField(const char *pName, const double (&pValues)[3])
{
    FieldWriteDoublesField(pName, pValues, 3);
}

void KPqxFile::FieldWriteDoublesField(const char *pName, const double (&pValues)[4])
{
    FieldWriteDoublesField(pName, pValues, 4);
}

void KPqxFile::FieldWriteStringField(const char *pName, const char *pValue)
{
    FieldWriteBegin(pName);
    FieldWriteString(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteStringField(const char *pName, const KString &pValue)
{
    FieldWriteStringField(pName, pValue.BufferConst());
}

void KPqxFile::FieldWriteTextField(const char *pName, const char *pValue)
{
    FieldWriteStringField(pName, pValue);
}

void KPqxFile::FieldWriteRawField(const char *pName, const void *pData, int64_t pSize)
{
    FieldWriteBegin(pName);
    FieldWriteRaw(pData, pSize);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteTimeField(const char *pName, KTime pTime)
{
    FieldWriteBegin(pName);
    FieldWriteTime(pTime);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteTimeSpanField(const char *pName, const KTimeSpan &pSpan)
{
    FieldWriteBegin(pName);
    FieldWriteTimeSpan(pSpan);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteObjectBegin(const char *pName, const char *pValue, const char *pType)
{
    FieldWriteBegin(pName);
    FieldWriteString(pValue);
    FieldWriteBlockBegin();
    if (pType)
        FieldWriteStringField("Type", pType);
}

void KPqxFile::FieldWriteObjectEnd()
{
    FieldWriteBlockEnd();
    FieldWriteEnd();
}

} // namespace pqxsdk_2012_0
