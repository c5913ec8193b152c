#pragma once
// Raw values and attributes of the binary scene records, written as they stand and read back
// through checked reads, for the record procedures of the render classes.

#include "AttributeInstance.h"
#include "Stream.h"

namespace kalvex::detail {

/// Writes or reads a raw value that must be there in full: a record cut short is corrupt.
template <class T>
void ExchangeRecordValue(Stream &cStream, T &tValue)
{
    if (cStream.IsStoring())
    {
        cStream.Write(&tValue, sizeof(T));
        return;
    }
    cStream.RequireBytes(sizeof(T));
    if (cStream.Read(&tValue, sizeof(T)) != sizeof(T))
        cStream.ReportCorruption();
}

/// An attribute's raw value; read through a checked read, then stored quietly.
template <class T>
void ExchangeRecordAttribute(Stream &cStream, AttributeInstance<T> &cAttribute)
{
    if (cStream.IsStoring())
    {
        cAttribute.Serialize(cStream);
        return;
    }
    T tValue = cAttribute.Value();
    ExchangeRecordValue(cStream, tValue);
    cAttribute.SetValue(tValue, Attribute::tfSilent);
}

/// A flag is one byte; any byte other than 0 reads as true.
inline void ExchangeRecordAttribute(Stream &cStream, AttributeInstance<bool> &cAttribute)
{
    if (cStream.IsStoring())
    {
        cAttribute.Serialize(cStream);
        return;
    }
    unsigned char iByte = 0;
    ExchangeRecordValue(cStream, iByte);
    cAttribute.SetValue(iByte != 0, Attribute::tfSilent);
}

} // namespace kalvex::detail
