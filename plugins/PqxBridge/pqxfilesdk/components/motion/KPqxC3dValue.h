#pragma once
/// \file KPqxC3dValue.h
/// A typed array of a C3D parameter and the record that holds it. Dimensions are held in reverse
/// file order, so a character array of file dimensions (length, count) is held as [count, length];
/// the dimension array has one more entry, 1, and a single value is held as one dimension of 1.

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxC3dValue
{
public:
    /// Type codes; the low four bits are the element size.
    enum EType : uint32_t
    {
        eUInt8 = 1,
        eUInt16 = 2,
        eUInt32 = 4,
        eUInt64 = 8,
        eChar = 0x40000001u,
        eInt8 = 0x80000001u,
        eInt16 = 0x80000002u,
        eInt32 = 0x80000004u,
        eInt64 = 0x80000008u,
        eFloat = 0xA0000004u,
        eDouble = 0xA0000008u
    };
    enum EOwns
    {
        eOwnsDims = 1,
        eOwnsData = 2
    };

    /// An owning zero-filled array; null data when the memory cannot be had. The dimensions
    /// are in held order; none (count 0) makes a single value.
    static KPqxC3dValue *Create(uint32_t pType, const int *pHeldDims, int pDimCount);
    static void Destroy(KPqxC3dValue *pValue);

    KPqxC3dValue() = default;
    KPqxC3dValue(const KPqxC3dValue &) = delete;
    KPqxC3dValue &operator=(const KPqxC3dValue &) = delete;
    KPqxC3dValue(KPqxC3dValue &&pOther) noexcept;
    ~KPqxC3dValue();

    static int ElementSize(uint32_t pType) { return int(pType & 0xF); }
    uint32_t GetType() const { return mType; }
    int GetDimCount() const { return mDimCount; }
    /// Dimension i, or 0 when i is not below the dimension count.
    int GetDim(int pIndex) const;
    /// The product of the dimensions.
    int64_t GetElementCount() const;
    void *GetData() const { return mData; }

    char GetChar() const { return char(GetInt64()); }
    signed char GetSignedChar() const { return static_cast<signed char>(GetInt64()); }
    unsigned char GetUnsignedChar() const { return static_cast<unsigned char>(GetUInt64()); }
    uint16_t GetUInt16() const { return uint16_t(GetUInt64()); }
    int16_t GetInt16() const { return int16_t(GetInt64()); }
    uint32_t GetUInt32() const { return uint32_t(GetUInt64()); }
    int32_t GetInt32() const { return int32_t(GetInt64()); }
    int64_t GetInt64() const;
    /// Floats from 2^63 up lose 2^63 and get the top bit set.
    uint64_t GetUInt64() const;
    float GetFloat() const { return float(GetDouble()); }
    double GetDouble() const;
    /// The characters when the type is character, else null.
    const char *GetCharData() const { return mType == eChar ? static_cast<const char *>(mData) : nullptr; }

    /// Each stores the value converted to the array's type in the first element and returns it
    /// as read back.
    char SetChar(char p) { return char(SetInt64(p)); }
    unsigned char SetByte(unsigned char p) { return static_cast<unsigned char>(SetUInt64(p)); }
    int16_t SetInt16(int16_t p) { return int16_t(SetInt64(p)); }
    uint16_t SetUInt16(uint16_t p) { return uint16_t(SetUInt64(p)); }
    int32_t SetInt32(int32_t p) { return int32_t(SetInt64(p)); }
    uint32_t SetUInt32(uint32_t p) { return uint32_t(SetUInt64(p)); }
    int64_t SetInt64(int64_t pValue);
    uint64_t SetUInt64(uint64_t pValue);
    float SetFloat(float pValue) { return float(SetDouble(pValue)); }
    double SetDouble(double pValue);

    /// A view on row k: the elements from data + size x (row size) x k, the row size being the
    /// product of the dimensions from the second on, which the view has. Empty (null data) when
    /// k is out of range.
    KPqxC3dValue GetRow(int pRow) const;

private:
    void *mData = nullptr;
    int *mDims = nullptr;
    uint32_t mType = eUInt8;
    int mDimCount = 0;
    int mOwns = 0;
};

/// A group (no value) or parameter record.
struct KPqxC3dParameter
{
    char mName[32] = {};
    /// Negative for a group (the group number is -id), else the parameter's group.
    signed char mId = 0;
    bool mLocked = false;
    KPqxC3dValue *mValue = nullptr;
    char *mDescription = nullptr;
    bool mOwnsValue = false;
    bool mOwnsDescription = false;

    bool IsGroup() const { return mId < 0; }
};

/// A new empty record from the SDK's allocator; null when there is no memory.
KPqxC3dParameter *KPqxC3dNewRecord();
/// Releases the record with the value and description it owns; nothing for null.
void KPqxC3dFreeRecord(KPqxC3dParameter *pRecord);

} // namespace pqxsdk_2012_0
