#pragma once
/// \file KPqxFileTree.h
/// The in-memory field tree a `KPqxFile` holds while no stream is open: a block is an ordered
/// list of named fields, a field an ordered list of typed values and an optional nested block.
///
/// Value types: 'C' character, 'D' double, 'I' int, 'L' 64-bit int, 'S' string; arrays 'i'
/// (32-bit ints), 'f' floats, 'd' doubles, 'l' 64-bit ints, and 'a' (an untyped ASCII array).
/// In ASCII mode numbers are kept as the texts the encoding writes and parsed back on reading;
/// in binary mode values keep their bytes.

#include <cstddef>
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

} // namespace pqxsdk_2012_0
