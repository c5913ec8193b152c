// Reading blocks of the native container beside the plain operations it competes with, measured
// in the same run over data in memory files: 256 MiB of raw double arrays in 1 MiB values parsed
// and every array fetched beside memcpy of the same bytes; the same arrays deflated at level 1
// beside zlib's uncompress of the same streams; big-endian arrays beside memcpy; a million
// records of three ints under ten names parsed and read beside inserting the values into a
// std::map keyed by name; and 50 MiB of numbers in text arrays parsed and converted beside
// std::from_chars over the same tokens. Each ratio is the plain time over the SDK time, so 1
// means as fast and higher is faster.
#include "PqxSdkBench.h"

#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxStream.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Since;

namespace {

constexpr size_t kReadMiB = size_t(1) << 20;
// A whole number of 1 MiB values (256 arrays of 131,072 doubles), which the loops below rely on
// since they copy a full MiB at each step.
constexpr size_t kReadTotal = 256 * kReadMiB;

// Shifts the bytes out itself, so the result doesn't depend on the host's byte order: 0x01020304
// becomes 01 02 03 04 when big-endian and 04 03 02 01 otherwise.
void ReadBenchAppend32(std::vector<unsigned char> &pTo, uint32_t pValue, bool pBigEndian)
{
    for (int i = 0; i < 4; ++i)
        pTo.push_back(static_cast<unsigned char>(pValue >> (pBigEndian ? 24 - 8 * i : 8 * i)));
}

/// Appends a record of one name with the value list given.
void ReadBenchRecord(std::vector<unsigned char> &pTo, const char *pName, uint32_t pCount,
                     const std::vector<unsigned char> &pList, bool pBigEndian)
{
    const size_t lName = std::strlen(pName);
    // The first word is the offset in the block where this record ends, so it must be worked out
    // before anything is appended. The 13 covers three 4-byte words and the name's length byte: a
    // "Vertices" record at offset 0 with a list of 1,048,589 bytes ends at 13 + 8 + 1,048,589 =
    // 1,048,610.
    ReadBenchAppend32(pTo, uint32_t(pTo.size() + 13 + lName + pList.size()), pBigEndian);
    ReadBenchAppend32(pTo, pCount, pBigEndian);
    ReadBenchAppend32(pTo, uint32_t(pList.size()), pBigEndian);
    // The length has one byte, so a name can have at most 255 characters.
    pTo.push_back(uint8_t(lName));
    pTo.insert(pTo.end(), pName, pName + lName);
    pTo.insert(pTo.end(), pList.begin(), pList.end());
}

/// 256 fields of one 1 MiB double array each: raw, raw big-endian or deflated at level 1 (the
/// streams are returned too).
std::vector<unsigned char> ReadBenchArrays(const std::vector<double> &pValues, int pKind,
                                           std::vector<std::vector<unsigned char>> &outStreams)
{
    const bool lBigEndian = pKind == 1;
    std::vector<unsigned char> lBlock;
    // Raw records add 34 bytes each to their data, 8,704 for all 256, so the spare MiB keeps the
    // block from being reallocated.
    lBlock.reserve(kReadTotal + kReadMiB);
    const size_t lPerValue = kReadMiB / sizeof(double);
    // The number of values must be a multiple of lPerValue, because each pass copies a full MiB
    // from lAt on.
    for (size_t lAt = 0; lAt < pValues.size(); lAt += lPerValue) {
        std::vector<unsigned char> lRaw(kReadMiB);
        std::memcpy(lRaw.data(), pValues.data() + lAt, kReadMiB);
        // Turns each 8-byte double around in place, which gives big-endian data on a little-endian
        // host.
        if (lBigEndian)
            for (size_t i = 0; i < kReadMiB; i += 8)
                std::reverse(lRaw.begin() + long(i), lRaw.begin() + long(i) + 8);
        std::vector<unsigned char> lData = lRaw;
        if (pKind == 2) {
            // compress2 takes the buffer's capacity in lSize and leaves the stream's length there,
            // hence one resize before the call and one after it.
            uLongf lSize = compressBound(uLong(lRaw.size()));
            lData.resize(lSize);
            compress2(lData.data(), &lSize, lRaw.data(), uLong(lRaw.size()), 1);
            lData.resize(lSize);
            // Keeps the very stream that goes into the block, so that uncompress later works on
            // the same bytes as the SDK.
            outStreams.push_back(lData);
        }
        std::vector<unsigned char> lList = {'d'};
        ReadBenchAppend32(lList, uint32_t(lPerValue), lBigEndian);
        // The encoding word is 1 for deflated data. Little-endian does for all kinds: the
        // big-endian kind writes 0 here, which is the same in either order.
        ReadBenchAppend32(lList, pKind == 2 ? 1 : 0, false);
        // The stored size in bytes, which for deflated data is the stream's length, while the
        // count above stays that of the unpacked doubles.
        ReadBenchAppend32(lList, uint32_t(lData.size()), lBigEndian);
        lList.insert(lList.end(), lData.begin(), lData.end());
        ReadBenchRecord(lBlock, "Vertices", 1, lList, lBigEndian);
    }
    // Closes the block with an empty record header: three zero words and a zero name length.
    lBlock.resize(lBlock.size() + 13, 0);
    return lBlock;
}

/// Parses the block and fetches every array of every instance; the elements seen.
size_t ReadBenchParseArrays(std::vector<unsigned char> &pBlock, bool pBinary, bool pBigEndian)
{
    // Declared before the block that holds a pointer to it, so it is destroyed after it.
    KPqxStream lStream;
    lStream.OpenMemory(pBlock.data(), pBlock.size(), false);
    KPqxFieldBlock lBlock(&lStream, 0, pBinary, pBigEndian);
    // A failed parse gives 0 elements, which the callers notice because it differs from the count
    // they expect.
    if (!lBlock.Parse())
        return 0;
    size_t lSeen = 0;
    for (int f = 0; f < lBlock.GetFieldCount(); ++f) {
        KPqxFieldInstances *lField = lBlock.GetFieldByIndex(f);
        for (int i = 0; i < lField->GetCount(); ++i) {
            int lCount = 0;
            const void *lData =
                lField->GetInstance(i)->mValues.GetArray(KPqxArrayElement::eDouble, 0, pBigEndian, &lBlock, lCount);
            // Keeps the compiler from dropping a fetch whose result is otherwise unused.
            benchmark::DoNotOptimize(lData);
            lSeen += size_t(lCount);
        }
    }
    return lSeen;
}

void BM_PqxContainerReadArrays(benchmark::State &pState)
{
    const int lKind = int(pState.range(0));
    const std::vector<double> lValues = pqxbench::SmoothDoubles(kReadTotal / sizeof(double));
    std::vector<std::vector<unsigned char>> lStreams;
    std::vector<unsigned char> lBlock = ReadBenchArrays(lValues, lKind, lStreams);
    // Filling the buffer touches its pages before the clock starts, so the plain side isn't
    // charged for page faults.
    std::vector<unsigned char> lCopy(kReadTotal, 1);
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        // The stream and the parsed block are local to the call, so the SDK time includes
        // destroying them.
        const size_t lSeen = ReadBenchParseArrays(lBlock, true, lKind == 1);
        lSdk += Since(t0);
        if (lSeen != lValues.size())
            pState.SkipWithError("arrays not read back");
        t0 = Clock::now();
        if (lKind == 2) {
            size_t lAt = 0;
            for (const std::vector<unsigned char> &lStream : lStreams) {
                // Set anew for each stream, since uncompress replaces the capacity with the size
                // it wrote.
                uLongf lSize = kReadMiB;
                uncompress(lCopy.data() + lAt, &lSize, lStream.data(), uLong(lStream.size()));
                lAt += kReadMiB;
            }
        } else {
            // The big-endian kind is also compared with a straight copy, so its ratio includes
            // whatever the SDK spends on swapping bytes.
            for (size_t lAt = 0; lAt < kReadTotal; lAt += kReadMiB)
                std::memcpy(lCopy.data() + lAt, reinterpret_cast<const unsigned char *>(lValues.data()) + lAt,
                            kReadMiB);
        }
        benchmark::DoNotOptimize(lCopy.data());
        lPlain += Since(t0);
    }
    // Both times are sums over the iterations: 2 iterations of 256 MiB in 0.5 s give 1024 MiB/s.
    // The ratio below needs no such scaling.
    pState.counters["sdk_MiB_s"] = double(kReadTotal) * double(pState.iterations()) / double(kReadMiB) / lSdk;
    pState.counters[lKind == 2 ? "uncompress/sdk" : "memcpy/sdk"] = lPlain / lSdk;
}
// 0: raw little-endian, 1: raw big-endian, 2: deflated at level 1.
BENCHMARK(BM_PqxContainerReadArrays)->Arg(0)->Arg(1)->Arg(2)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_PqxContainerReadRecords(benchmark::State &pState)
{
    constexpr int kRecords = 1000000;
    const char *lNames[10] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo",
                              "Foxtrot", "Golf", "Hotel", "India", "Juliet"};
    std::vector<unsigned char> lBlock;
    // A record takes 13 bytes of header, 4 to 7 of name and 15 of values, so at most 35.
    lBlock.reserve(size_t(kRecords) * 36);
    // The names take turns, 100,000 records each; record 12 goes under "Charlie" with the values
    // 12, 13 and 14.
    for (int r = 0; r < kRecords; ++r) {
        std::vector<unsigned char> lList;
        for (int v = 0; v < 3; ++v) {
            lList.push_back('I');
            ReadBenchAppend32(lList, uint32_t(r + v), false);
        }
        ReadBenchRecord(lBlock, lNames[r % 10], 3, lList, false);
    }
    lBlock.resize(lBlock.size() + 13, 0);
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        int64_t lSum = 0;
        {
            // The inner scope ends before the clock is read, so teardown counts here as it does
            // for the map below.
            KPqxStream lStream;
            lStream.OpenMemory(lBlock.data(), lBlock.size(), false);
            KPqxFieldBlock lParsed(&lStream, 0, true, false);
            if (!lParsed.Parse())
                pState.SkipWithError("block not parsed");
            for (int f = 0; f < lParsed.GetFieldCount(); ++f) {
                KPqxFieldInstances *lField = lParsed.GetFieldByIndex(f);
                for (int i = 0; i < lField->GetCount(); ++i)
                    for (int v = 0; v < 3; ++v)
                        lSum += lField->GetInstance(i)->mValues.GetInt(v, false);
            }
        }
        benchmark::DoNotOptimize(lSum);
        lSdk += Since(t0);
        t0 = Clock::now();
        {
            std::map<std::string, std::vector<int>> lMap;
            for (int r = 0; r < kRecords; ++r) {
                // The lookup builds a std::string key for each record, which is part of the plain
                // cost.
                std::vector<int> &lInts = lMap[lNames[r % 10]];
                for (int v = 0; v < 3; ++v)
                    lInts.push_back(r + v);
            }
            benchmark::DoNotOptimize(lMap.size());
        }
        lPlain += Since(t0);
    }
    pState.counters["records_per_s"] = double(kRecords) * double(pState.iterations()) / lSdk;
    pState.counters["map/sdk"] = lPlain / lSdk;
}
BENCHMARK(BM_PqxContainerReadRecords)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PqxContainerReadTextArrays(benchmark::State &pState)
{
    // 50 fields of "*N {" arrays of about 1 MiB of text each.
    std::string lText;
    std::vector<std::string> lTokens;
    const std::vector<double> lValues = pqxbench::SmoothDoubles(100000);
    size_t lElements = 0;
    // Each pass starts again at the first value, so the arrays all hold the same text.
    while (lText.size() < 50 * kReadMiB) {
        std::string lArray;
        size_t n = 0;
        for (double lValue : lValues) {
            char lDigits[32];
            const auto lEnd = std::to_chars(lDigits, lDigits + sizeof lDigits, lValue).ptr;
            // The separator goes before each element but the first, with a line break after every
            // 100, so the text never ends in a comma.
            if (n)
                lArray += (n % 100 == 0) ? ",\n" : ",";
            lArray.append(lDigits, lEnd);
            lTokens.emplace_back(lDigits, lEnd);
            ++n;
            if (lArray.size() >= kReadMiB)
                break;
        }
        lElements += n;
        // The count stands ahead of the elements, so the array is built separately until n is
        // known.
        lText += "Values: *" + std::to_string(n) + " {\n    a: " + lArray + "\n}\n";
    }
    std::vector<unsigned char> lBlock(lText.begin(), lText.end());
    std::vector<double> lOut(lTokens.size());
    double lSdk = 0, lPlain = 0;
    for (auto _ : pState) {
        auto t0 = Clock::now();
        const size_t lSeen = ReadBenchParseArrays(lBlock, false, false);
        lSdk += Since(t0);
        if (lSeen != lElements)
            pState.SkipWithError("text arrays not read back");
        t0 = Clock::now();
        // The tokens are already split, so the plain side doesn't search for separators as a
        // reader of the text must.
        for (size_t i = 0; i < lTokens.size(); ++i)
            std::from_chars(lTokens[i].data(), lTokens[i].data() + lTokens[i].size(), lOut[i]);
        benchmark::DoNotOptimize(lOut.data());
        lPlain += Since(t0);
    }
    // Counts all the text, with separators and field headers, not just the digits.
    pState.counters["sdk_MiB_s"] = double(lText.size()) * double(pState.iterations()) / double(kReadMiB) / lSdk;
    pState.counters["from_chars/sdk"] = lPlain / lSdk;
}
BENCHMARK(BM_PqxContainerReadTextArrays)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
