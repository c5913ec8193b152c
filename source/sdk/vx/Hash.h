#pragma once
/// \file Hash.h
/// Table-driven 32-bit hashes of words, bytes, 16-bit characters and zero-terminated strings.
/// Words and bytes are taken in blocks (16 words, 15 bytes); each position of a block has its
/// own table and step, and a final short block takes the last positions of the pattern.

#include <cstddef>
#include <cstdint>

namespace vx {

uint32_t HashWords(const uint32_t *pWords, size_t iCount);
uint32_t HashBytes(const void *pBytes, size_t iCount);
/// The bytes from pFirst up to, not including, pLast.
uint32_t HashBytes(const void *pFirst, const void *pLast);
/// HashBytes over the 2 * iCount bytes of the characters.
uint32_t HashWideChars(const char16_t *pChars, size_t iCount);
/// The bytes in groups of four up to the terminating zero; the empty text hashes to 0.
uint32_t HashString(const char *pText);

} // namespace vx
