#pragma once
/// \file KPqxArrayCompressor.h
/// Deflates array data into a sink as one zlib stream (default window and memory, level 0 to
/// 9), and inflates such a stream into a sink. Output goes through a 64 KiB window; strided
/// input is gathered 4 KiB at a time, never copied whole. zlib allocates through the SDK's
/// memory entries.
///
/// Results are byte counts, negated on failure.

#include <cstddef>
#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxArraySink;
/// One running zlib stream with its output window.
struct KPqxArrayCompressorStream;

class KPqxArrayCompressor
{
public:
    static constexpr size_t kWindowSize = 65536;
    static constexpr size_t kStagingSize = 4096;
    static constexpr int kDefaultLevel = 3;

    KPqxArrayCompressor() = default;
    /// Ends any running stream.
    ~KPqxArrayCompressor();
    KPqxArrayCompressor(const KPqxArrayCompressor &) = delete;
    KPqxArrayCompressor &operator=(const KPqxArrayCompressor &) = delete;

    /// Takes 0 to 9; other values leave the level as it is.
    void SetLevel(int pLevel);
    int GetLevel();

    /// A new deflate stream; null when one is running already or zlib cannot start.
    KPqxArrayCompressorStream *BeginCompress();
    /// Deflates count items of itemSize elements of elementSize bytes, stride bytes apart (0:
    /// packed). The bytes handed to the sink; 0 when there is nothing to do or the stream is
    /// not this compressor's.
    int64_t Compress(KPqxArrayCompressorStream *pStream, KPqxArraySink &pSink, const void *pData, int64_t pCount,
                     int pItemSize, int64_t pStride, int pElementSize);
    /// Flushes the rest, ends and frees the stream.
    int64_t FinishCompress(KPqxArrayCompressorStream *pStream, KPqxArraySink &pSink);
    /// Ends and frees the stream without flushing.
    void EndCompress(KPqxArrayCompressorStream *pStream);
    /// Begin, compress and finish in one: the bytes handed to the sink.
    int64_t CompressArray(KPqxArraySink &pSink, const void *pData, int64_t pCount, int pItemSize, int64_t pStride,
                          int pElementSize);
    static bool IsWorthCompressing(int64_t pCount, int pItemSize, int pElementSize);

    KPqxArrayCompressorStream *BeginDecompress();
    void EndDecompress(KPqxArrayCompressorStream *pStream);
    /// Inflates the zlib stream into the sink: the input bytes used, negated when the data did
    /// not end the stream, asked for a dictionary, were damaged or the sink took less; 0 for no
    /// data.
    int64_t Decompress(KPqxArraySink &pSink, const void *pData, size_t pSize);

private:
    struct Record;
    Record &GetRecord();
    /// Runs deflate over one input; false when zlib or the sink fails.
    /// A new inflate stream of the window bits (negative: raw deflate data); null when one is
    /// running already or zlib cannot start.
    KPqxArrayCompressorStream *BeginInflate(int pWindowBits);
    bool DeflateInput(KPqxArrayCompressorStream *pStream, KPqxArraySink &pSink, const unsigned char *pData,
                      size_t pSize, int64_t &pHanded);

    Record *mRecord = nullptr;
};

} // namespace pqxsdk_2012_0
