#pragma once
/// \file vxStringBase.h
/// The abstract interface of the cache library's two string classes, and its no-position value.
///
/// Positions and counts are 32-bit unsigned; `vxUtil::npos` (4294967295) means "no position"
/// or "to the end". The virtual operations keep this slot order: destructor, `isEmpty`,
/// `empty`, `length`, `firstIndex`, `lastIndex`, `capacity`, `reserve`, `maxLength`.

#include <cstdint>

namespace pqxsdk_2012_0 {
namespace vxUtil {

inline constexpr uint32_t npos = 0xFFFFFFFFu;

class StringBase
{
public:
    virtual ~StringBase();
    /// `length` is 0.
    virtual bool isEmpty() const;
    /// The same answer as `isEmpty`.
    virtual bool empty() const;
    virtual uint32_t length() const = 0;
    /// Always 0.
    virtual uint32_t firstIndex() const;
    /// 0 when empty, else `length` - 1.
    virtual uint32_t lastIndex() const;
    /// Characters held without growing.
    virtual uint32_t capacity() const = 0;
    /// Lets the string hold at least pCount characters; answers the new `capacity`.
    virtual uint32_t reserve(uint32_t pCount) = 0;
    /// 4294967294 for both string classes, one less than `npos`.
    virtual uint32_t maxLength() const = 0;

    /// pIndex < `length`.
    bool isValidIndex(uint32_t pIndex) const;
    /// pPosition < `length`, and pCount is `npos` or at most `length`; the count is compared
    /// with the length on its own, not with what is left after pPosition.
    bool isValidRange(uint32_t pPosition, uint32_t pCount) const;

protected:
    StringBase() = default;
    StringBase(const StringBase &) = default;
    StringBase &operator=(const StringBase &) = default;
};

/// Deletes an object of the cache library through its virtual destructor; nothing for null.
template <typename Object>
void destroyObject(Object *pObject)
{
    delete pObject;
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
