// The stream forms of the attribute values that are not plain bytes.
#include "AttributeStreamForm.h"

#include "Stream.h"

namespace kalvex {

bool detail::StreamIsStoring(Stream &cStream)
{
    return cStream.IsStoring();
}

void detail::StreamBytes(Stream &cStream, void *pData, uint64_t iSize)
{
    // One call serves both directions: pData is the source when storing and is overwritten when
    // loading.
    if (cStream.IsStoring())
        cStream.Write(pData, iSize);
    else
        cStream.Read(pData, iSize);
}

Node *detail::StreamPointer(Stream &cStream, Node *pNode)
{
    // Loading ignores the argument, so the caller must take the returned node; storing hands the
    // argument back unchanged.
    if (!cStream.IsStoring())
        return cStream.ReadPointer();
    cStream.WritePointer(pNode);
    return pNode;
}

void AttributeStreamForm<bool>::Serialize(Stream &cStream, bool &bValue)
{
    cStream == bValue;
}

void AttributeStreamForm<QString>::Serialize(Stream &cStream, QString &sValue)
{
    cStream == sValue;
}

void AttributeStreamForm<CheckableFloat>::Serialize(Stream &cStream, CheckableFloat &cValue)
{
    // These three filler bytes are part of the stream. Loading has to consume them too, or the
    // float would be read from the wrong position.
    unsigned char aPadding[3] = {0, 0, 0};
    cStream == cValue.m_bState;
    if (cStream.IsStoring())
        cStream.Write(aPadding, sizeof(aPadding));
    else
        cStream.Read(aPadding, sizeof(aPadding));
    cStream == cValue.m_fValue;
}

} // namespace kalvex
