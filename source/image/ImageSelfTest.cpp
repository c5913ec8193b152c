// The start-up self-test of the image interface: one reseeded generator and one log line per
// layout that images are made with.
#include "Image.h"

#include "LogFile.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace kalvex {

namespace {

// Reseeds the C library generator and logs the seed with the layout. The generator is shared by
// the whole process, so later std::rand calls elsewhere continue from the seed set here.
void CheckLayout(int iIterations, PixelDescriptor::ChannelType, int iChannels, int iPixelSize)
{
    std::srand(unsigned(std::clock()));
    const uint32_t r1 = uint32_t(std::rand());
    const uint32_t r2 = uint32_t(std::rand());
    const uint32_t r3 = uint32_t(std::rand());
    // The shifts spread three draws over the 32-bit word, where unsigned arithmetic drops the
    // overflow. Draws of 1, 2 and 3 give ((16 ^ 2) << 12) ^ 3 = 0x12003, logged as 00012003.
    const uint32_t iSeed = (((r1 << 4) ^ r2) << 12) ^ r3;
    std::srand(iSeed);
    utils::LogFile::Log(QStringLiteral("\nImage unit test: channels %1, pixel size %2, iterations %3, seed %4\n")
                            .arg(iChannels)
                            .arg(iPixelSize)
                            .arg(iIterations)
                            .arg(iSeed, 8, 16, QLatin1Char('0')));
}

} // namespace

void Image::UnitTest(int iIterations)
{
    using T = PixelDescriptor;
    // Pixel size is the channel count times the bytes per channel, so three half channels give 3 *
    // 2 = 6. Keep both numbers in step when adding a row.
    static constexpr struct
    {
        T::ChannelType m_eType;
        int m_iChannels;
        int m_iPixelSize;
    } s_aLayouts[12] = {{T::eUChar, 1, 1},  {T::eUChar, 3, 3},  {T::eUChar, 4, 4},  {T::eUShort, 1, 2},
                        {T::eUShort, 3, 6}, {T::eUShort, 4, 8}, {T::eHalf, 1, 2},   {T::eHalf, 3, 6},
                        {T::eHalf, 4, 8},   {T::eFloat, 1, 4},  {T::eFloat, 3, 12}, {T::eFloat, 4, 16}};
    for (const auto &cLayout : s_aLayouts)
        CheckLayout(iIterations, cLayout.m_eType, cLayout.m_iChannels, cLayout.m_iPixelSize);
}

} // namespace kalvex
