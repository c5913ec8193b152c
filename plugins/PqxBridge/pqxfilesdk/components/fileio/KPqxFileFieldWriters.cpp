// The writers of whole fields: the field begun, its value, the field ended.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxFilePrivate.h"

namespace pqxsdk_2012_0 {

void KPqxFile::FieldWriteIntField(const char *pName, int pValue)
{
    FieldWriteBegin(pName);
    FieldWriteInt(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteDoubleField(const char *pName, double pValue)
{
    FieldWriteBegin(pName);
    FieldWriteDouble(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteCharacterField(const char *pName, char pValue)
{
    FieldWriteBegin(pName);
    FieldWriteCharacter(pValue);
    FieldWriteEnd();
}

void KPqxFile::FieldWriteTime(KTime pTime)
{
    if (mPrivate->mFileVersion < 2001)
        FieldWriteDouble(pTime.ToSeconds());
    else
        FieldWriteLong(pTime.Get());
}

} // namespace pqxsdk_2012_0
