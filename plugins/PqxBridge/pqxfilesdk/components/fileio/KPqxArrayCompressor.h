#pragma once
/// \file KPqxArrayCompressor.h
/// Deflates array data into a sink as one zlib stream (default window and memory, level 0 to
/// 9), and inflates such a stream into a sink. Output goes through a 64 KiB window; strided
/// input is gathered 4 KiB at a time, never copied whole. zlib allocates through the SDK's
/// memory entries.
///
/// A large array is deflated as a sequence of chunks, each ended by a full flush (a dictionary
/// reset followed by the byte-aligned empty stored block 00 00 FF FF), on several threads; the
/// result is still one zlib stream with its header and checksum that any reader inflates. A
/// large stream whose sink offers room in place is inflated in pieces between such restart
/// points on several threads; the result is taken only when it is provably the serial one (each
/// piece ends at a block boundary exactly where the next starts, with no reference behind its
/// own start, the last ends the stream, the sizes and the checksum agree), else the stream is
/// inflated serially as any other.
///
/// Inflating goes through libdeflate wherever the output's size is known: each piece into its
/// place, and a whole stream that exactly fills the sink's room. Whatever libdeflate does not
/// take so is inflated by zlib as before, which also tells how far a damaged stream holds.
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
    /// Arrays of at least this many raw bytes are deflated in chunks.
    static constexpr size_t kChunkedMinSize = size_t(1) << 20;
    /// The raw bytes of each chunk (whole items for strided arrays).
    static constexpr size_t kChunkSize = size_t(1) << 19;
    /// Streams of at least this many bytes are inflated in pieces when they have restart points.
    static constexpr size_t kPiecesMinStored = size_t(1) << 16;
    /// The fewest stored bytes, or else inflated bytes, each inflating thread takes.
    static constexpr size_t kPieceMinStored = size_t(1) << 17;
    static constexpr size_t kPieceMinOutput = size_t(1) << 20;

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
    /// As `CompressArray`, each element of 2, 4 or 8 bytes reversed, for arrays of at least
    /// `kChunkedMinSize` bytes; 0, with nothing handed, for others or when it cannot start.
    int64_t CompressArraySwapped(KPqxArraySink &pSink, const void *pData, int64_t pCount, int pItemSize,
                                 int64_t pStride, int pElementSize);
    static bool IsWorthCompressing(int64_t pCount, int pItemSize, int pElementSize);

    KPqxArrayCompressorStream *BeginDecompress();
    void EndDecompress(KPqxArrayCompressorStream *pStream);
    /// Inflates the zlib stream into the sink: the input bytes used, negated when the data did
    /// not end the stream, asked for a dictionary, were damaged or the sink took less; 0 for no
    /// data.
    int64_t Decompress(KPqxArraySink &pSink, const void *pData, size_t pSize);
    /// Inflates a large zlib stream in pieces between its restart points on several threads,
    /// exactly filling the output: the stream's bytes used, header and checksum included, when
    /// that is provably the serial result and the checksum holds; 0 otherwise (the output then
    /// holds anything, and the stream is to be inflated serially).
    static int64_t InflateInPieces(const void *pData, size_t pSize, void *pOut, size_t pOutSize);
    /// Receives the inflated bytes of one piece, which start that many bytes into the output;
    /// called on any thread, for stretches that do not overlap while one inflate runs.
    using PieceTarget = void (*)(void *pContext, size_t pOffset, const unsigned char *pBytes, size_t pSize);
    /// As `InflateInPieces` for an output of the size that is never held whole: each piece is
    /// the stretch between two restart points, inflated into a buffer of the inflating thread
    /// and handed to the target. Every piece but the last makes as many bytes as the first (a
    /// multiple of the unit) and the last ends the output; all inflate at once when the first
    /// makes the size guessed, else (pieces of another size) the first alone before the others,
    /// the stretches then handed again. The stream's bytes used
    /// when that is provably the serial result and the checksum holds; 0 otherwise, when pieces
    /// may have been handed already.
    static int64_t InflatePiecesTo(const void *pData, size_t pSize, size_t pOutSize, size_t pUnit,
                                   size_t pPieceGuess, PieceTarget pTarget, void *pContext);

    /// The inflater of the pieces of a parallel inflate: by default, per stream, the faster of
    /// libdeflate and zlib on the first bytes of its first piece (libdeflate on most data, zlib
    /// on some arrays of small integers); the others take one for every stream, for checks.
    /// Both make the same bytes and refuse the same streams.
    enum PieceInflater
    {
        eFasterInflater,
        eLibdeflateInflater,
        eZlibInflater
    };
    static void SetPieceInflater(PieceInflater pInflater);
    static PieceInflater GetPieceInflater();

private:
    /// The pieces of `InflatePiecesTo`, each inflated straight into its place in the output when
    /// one is given, else handed to the target.
    static int64_t InflateChunkPieces(const void *pData, size_t pSize, size_t pOutSize, size_t pUnit,
                                      size_t pPieceGuess, unsigned char *pOut, PieceTarget pTarget, void *pContext);
    struct Record;
    Record &GetRecord();
    /// Runs deflate over one input; false when zlib or the sink fails.
    /// A new inflate stream of the window bits (negative: raw deflate data); null when one is
    /// running already or zlib cannot start.
    KPqxArrayCompressorStream *BeginInflate(int pWindowBits);
    bool DeflateInput(KPqxArrayCompressorStream *pStream, KPqxArraySink &pSink, const unsigned char *pData,
                      size_t pSize, int64_t &pHanded);
    /// Deflates a large array in chunks on several threads into outHanded (the bytes handed,
    /// negated on failure), the bytes of each element of pSwapSize (above 1) reversed; false,
    /// with nothing handed, when it cannot start.
    bool CompressChunked(KPqxArraySink &pSink, const unsigned char *pData, int64_t pCount, size_t pItemBytes,
                         int64_t pStride, int pSwapSize, int64_t &outHanded);

    Record *mRecord = nullptr;
};

} // namespace pqxsdk_2012_0
