#pragma once
/// \file AttributeStreamForm.h
/// How a value attribute writes its value to a Stream and reads it back.

#include "CheckableFloat.h"

#include <QtCore/QString>

#include <cstdint>
#include <type_traits>

namespace kalvex {

class Node;
class Stream;

namespace detail {

/// The stream's mode, for templates that see only the declaration of Stream.
bool StreamIsStoring(Stream &cStream);
/// Writes the bytes when the stream is storing, otherwise reads them into the same place.
void StreamBytes(Stream &cStream, void *pData, uint64_t iSize);
/// Storing: writes the node reference and returns the node. Loading: returns the node read.
Node *StreamPointer(Stream &cStream, Node *pNode);

} // namespace detail

/// The stream form of one value type: writes the value when the stream is storing, else
/// reads it into the value directly (no propagation, no event). A value type with its own
/// `Serialize` (stamp and mirror configurations, checkable float arrays) stores its fields
/// through it, never its storage; other plain values (numbers, colours, vectors and other
/// fixed records) are their bytes in memory; the types below need a form of their own.
/// A type that is none of these stores nothing.
template <class T>
struct AttributeStreamForm
{
    static void Serialize(Stream &cStream, T &tValue)
    {
        if constexpr (requires { tValue.Serialize(cStream); })
            tValue.Serialize(cStream);
        else if constexpr (std::is_trivially_copyable_v<T>)
            detail::StreamBytes(cStream, &tValue, sizeof(T));
    }
};

/// The state byte, three zero bytes, the value; the three bytes are not read back.
template <>
struct AttributeStreamForm<CheckableFloat>
{
    static void Serialize(Stream &cStream, CheckableFloat &cValue);
};

/// One byte, 0 or 1; any other byte reads as true.
template <>
struct AttributeStreamForm<bool>
{
    static void Serialize(Stream &cStream, bool &bValue);
};

/// The stream's text form.
template <>
struct AttributeStreamForm<QString>
{
    static void Serialize(Stream &cStream, QString &sValue);
};

/// A node reference; a stored node of another class than T reads as null.
template <class T>
struct AttributeStreamForm<T *>
{
    static void Serialize(Stream &cStream, T *&pValue) { pValue = dynamic_cast<T *>(detail::StreamPointer(cStream, pValue)); }
};

} // namespace kalvex
