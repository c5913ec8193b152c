#pragma once
/// \file vlibChunkLevel.h
/// One level of a file's chunk stack: the file itself, or a group entered. The level holds the
/// current chunk of that level (the one whose header was read or written last) and where the
/// level's data ends. Sizes and positions are kept in 64 bits and checked against the format's
/// 32-bit limits where they are read or written.

#include "iff/VLIB/vxIffTag.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

/// Classification of the current chunk, kept in a level's flags word beside the file's flags.
enum VlibChunkFlag : uint32_t {
    VlibChunkOrdinary = 0x00010000,
    VlibChunkReserved = 0x00020000,
    VlibChunkTopLevel = 0x00040000,
    VlibChunkHoldsProp = 0x00080000,
    VlibChunkForm = 0x00100000,
    VlibChunkCat = 0x00200000,
    VlibChunkList = 0x00400000,
    VlibChunkProp = 0x00800000,
    VlibChunkGroup = 0x01000000,
    VlibChunkWriting = 0x20000000,
    VlibChunkHeaderRead = 0x40000000,
    VlibChunkClassBits = 0x61FF0000,
};

/// The size words of chunks whose size is not known when their header is written.
enum VlibChunkMarker : uint32_t {
    VlibSizeUnknownRead = 0x80000000,
    VlibSizeToPatch = 0x80000001,
    VlibSizeStreamed = 0x80000002,
    VlibSizeUnknownOther = 0x80000003,
};

/// The largest amount of data the top level of a file may hold.
constexpr int64_t kVlibTopLevelLimit = 0x7FFFFFF0;
/// Groups nested deeper than this are refused.
constexpr int32_t kVlibMaxDepth = 256;

struct VlibChunkLevel
{
    VlibChunkLevel *next;
    VlibChunkLevel *parent;
    uint32_t flags;
    vxIffTag id;
    uint32_t size;
    vxIffTag type;
    int32_t count;
    int32_t alignment;
    int32_t depth;
    /// The padding unit (a mask) of the current chunk.
    int32_t chunkAlignment;
    /// File offset of this level when it was entered or last took a child's position.
    int64_t position;
    /// File offset of the current chunk's header.
    int64_t chunkStart;
    /// Set when one of this level's groups is entered: file offset where the group's data ends
    /// (the enclosing limit for groups of unknown size).
    int64_t end;
    /// File offset of the group type of the group this level is inside.
    int64_t groupStart;
};

} // namespace pqxsdk_2012_0
