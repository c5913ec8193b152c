#pragma once
// The running one-byte key of ".bin" shader files. CgFile unscrambles with it and the build's
// scramble tool writes the shipped shaders with it: both include this one definition, so the
// reader and the files it reads cannot drift apart. Plain C++ without Qt, for the host tool.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kalvex::detail {

/// The key before the name is mixed in.
inline constexpr uint8_t s_iCgKeySeed = 0xA7;

/// The key of the next byte. Each step (add, xor with a left shift, subtract, xor with a
/// right shift) is a bijection on 8 bits, so no key value collapses the sequence.
inline constexpr uint8_t NextCgKey(uint8_t iKey)
{
    iKey = uint8_t(iKey + 0x3B);
    iKey = uint8_t(iKey ^ (iKey << 3));
    iKey = uint8_t(iKey - 0x71);
    iKey = uint8_t(iKey ^ (iKey >> 5));
    return iKey;
}

/// The part of a file name that keys its scrambling: the name without its folders, then
/// without a final ".cg", else ".cgfx", else ".bin" (tested in that order, case-sensitive).
/// Folders are left out so that a file reads the same by any path.
inline std::string_view CgKeyName(std::string_view sFileName)
{
    const size_t iSlash = sFileName.find_last_of('/');
    if (iSlash != std::string_view::npos)
        sFileName.remove_prefix(iSlash + 1);
    for (std::string_view sEnding : {std::string_view(".cg"), std::string_view(".cgfx"), std::string_view(".bin")})
        if (sFileName.ends_with(sEnding))
        {
            sFileName.remove_suffix(sEnding.size());
            break;
        }
    return sFileName;
}

/// Exclusive-or of every byte with the running key started from the seed and the key name's
/// bytes; applying it twice gives the bytes back.
inline void CgCode(std::string_view sKeyName, char *pBytes, size_t iCount)
{
    uint8_t iKey = s_iCgKeySeed;
    for (char c : sKeyName)
        iKey = uint8_t(iKey ^ uint8_t(c));
    for (size_t i = 0; i < iCount; ++i)
    {
        pBytes[i] = char(uint8_t(pBytes[i]) ^ iKey);
        iKey = NextCgKey(iKey);
    }
}

} // namespace kalvex::detail
