#pragma once
/// \file vxStringTemplate.h
/// The members that the narrow `vxUtil::String` and the wide `vxUtil::WString` share, written
/// once for both character types.
///
/// A string owns one record (`Storage`) holding a standard string of its characters; copies
/// copy the characters, so strings never share storage. Every operation that changes the
/// characters reaches them through `change`, which lets the wide class know that its narrow copy
/// is stale. Positions past the length are refused by the standard string, which throws
/// `std::out_of_range`; the searches answer `npos` instead. A null C string counts as the empty
/// string everywhere, comparisons included. Not thread-safe: one thread at a time per string.

#include "iff/VLIB/vxCharClass.h"
#include "iff/VLIB/vxFormat.h"
#include "iff/VLIB/vxStringBase.h"

#include <algorithm>
#include <concepts>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// The standard string's position as the library's: its npos, and anything past 32 bits,
/// becomes `npos`.
inline uint32_t toPosition(size_t pPosition)
{
    return pPosition >= npos ? npos : static_cast<uint32_t>(pPosition);
}

/// The library's count as the standard string's: `npos` means "to the end".
inline size_t toStdCount(uint32_t pCount)
{
    return pCount == npos ? std::string::npos : pCount;
}

inline size_t formatInto(char *pBuffer, size_t pSize, const char *pFormat, va_list pArguments)
{
    return vxFormatLength(pBuffer, pSize, pFormat, pArguments);
}

inline size_t formatInto(char16_t *pBuffer, size_t pSize, const char16_t *pFormat, va_list pArguments)
{
    return vxFormatLengthW(pBuffer, pSize, pFormat, pArguments);
}

/// Collation order of the current locale: strcoll, and wcscoll over the text's code points.
int collateTexts(const std::string &pLeft, const std::string &pRight);
int collateTexts(const std::u16string &pLeft, const std::u16string &pRight);

template <typename Derived, typename Char, typename Storage>
class StringTemplate : public StringBase
{
public:
    using Text = std::basic_string<Char>;
    /// Narrow predicates get the byte as an unsigned value (as the C library's classes do),
    /// wide ones the 16-bit code: the classes of vxCharClass.h fit either.
    using PredicateArgument = std::conditional_t<std::is_same_v<Char, char>, int, char16_t>;
    using Predicate = bool (*)(PredicateArgument);

    StringTemplate() : mData(std::make_unique<Storage>()) {}
    StringTemplate(const Char *pText) : StringTemplate()
    {
        if (pText)
            mData->text = pText;
    }
    StringTemplate(const Char *pText, uint32_t pCount) : StringTemplate()
    {
        if (pText)
            mData->text.assign(pText, pCount);
    }
    explicit StringTemplate(Char pChar) : StringTemplate() { mData->text.assign(1, pChar); }
    StringTemplate(uint32_t pCount, Char pChar) : StringTemplate() { mData->text.assign(pCount, pChar); }
    StringTemplate(const StringTemplate &pOther) : StringTemplate() { mData->text = pOther.text(); }
    ~StringTemplate() override = default;

    /// Copies; assigning a string to itself does nothing.
    StringTemplate &operator=(const StringTemplate &pOther)
    {
        if (this != &pOther)
            change() = pOther.text();
        return *this;
    }
    /// Copies without the test for itself.
    Derived &assign(const Derived &pOther)
    {
        change() = pOther.text();
        return self();
    }
    Derived &operator=(const Char *pText)
    {
        change() = pText ? pText : Text();
        return self();
    }

    uint32_t length() const override { return toPosition(text().size()); }
    uint32_t capacity() const override { return toPosition(text().capacity()); }
    uint32_t reserve(uint32_t pCount) override
    {
        mData->text.reserve(pCount);
        return capacity();
    }
    uint32_t maxLength() const override { return npos - 1; }

    virtual Derived &append(const Derived &pOther)
    {
        change() += pOther.text();
        return self();
    }
    Derived &operator+=(const Derived &pOther) { return append(pOther); }
    Derived &append(Char pChar)
    {
        change() += pChar;
        return self();
    }
    /// Through the virtual `append` of a string.
    Derived &append(const Char *pText) { return append(Derived(pText)); }

    Derived &insert(uint32_t pPosition, const Derived &pOther)
    {
        change().insert(pPosition, pOther.text());
        return self();
    }
    Derived &insert(uint32_t pPosition, const Char *pText) { return insert(pPosition, Derived(pText)); }
    Derived &insert(uint32_t pPosition, Char pChar)
    {
        change().insert(pPosition, 1, pChar);
        return self();
    }
    Derived &prepend(const Derived &pOther) { return insert(0, pOther); }
    Derived &prepend(const Char *pText) { return insert(0, pText); }
    Derived &prepend(Char pChar) { return insert(0, pChar); }

    Derived &replace(uint32_t pPosition, uint32_t pCount, const Derived &pOther)
    {
        change().replace(pPosition, toStdCount(pCount), pOther.text());
        return self();
    }
    Derived &replace(uint32_t pPosition, uint32_t pCount, const Char *pText)
    {
        return replace(pPosition, pCount, Derived(pText));
    }
    Derived &replace(uint32_t pPosition, uint32_t pCount, Char pChar)
    {
        change().replace(pPosition, toStdCount(pCount), 1, pChar);
        return self();
    }
    /// Removes pCount characters from pPosition (`npos`: to the end); nothing on an empty string.
    Derived &erase(uint32_t pPosition, uint32_t pCount = npos)
    {
        if (!text().empty())
            change().erase(pPosition, toStdCount(pCount));
        return self();
    }
    void swap(Derived &pOther)
    {
        change().swap(pOther.change());
    }

    const Char *cStr() const { return text().c_str(); }
    /// Bytes with the terminator.
    uint32_t byteSize() const { return toPosition((text().size() + 1) * sizeof(Char)); }
    /// pPosition may be `length`: the terminator.
    const Char *charPtrAt(uint32_t pPosition) const { return text().c_str() + checkedPosition(pPosition); }
    Char charAt(uint32_t pPosition) const { return text().c_str()[checkedPosition(pPosition)]; }
    /// A copy with its terminator from the C library's allocator (released with free), or null.
    Char *copyToMalloc() const
    {
        const size_t lBytes = (text().size() + 1) * sizeof(Char);
        auto *lCopy = static_cast<Char *>(std::malloc(lBytes));
        if (lCopy)
            std::memcpy(lCopy, text().c_str(), lBytes);
        return lCopy;
    }

    /// Ordinal comparison of character codes: negative, 0 or positive.
    int compare(const Derived &pOther) const { return text().compare(pOther.text()); }
    int compare(const Char *pText) const { return text().compare(pText ? pText : emptyText()); }
    int collate(const Derived &pOther) const { return collateTexts(text(), pOther.text()); }
    int compareNoCase(const Derived &pOther) const { return lowered(text()).compare(lowered(pOther.text())); }
    int collateNoCase(const Derived &pOther) const { return collateTexts(lowered(text()), lowered(pOther.text())); }

    /// By `compare`; friends, so that both operands convert alike.
    friend bool operator==(const Derived &pLeft, const Derived &pRight) { return pLeft.compare(pRight) == 0; }
    friend bool operator!=(const Derived &pLeft, const Derived &pRight) { return pLeft.compare(pRight) != 0; }
    friend bool operator<(const Derived &pLeft, const Derived &pRight) { return pLeft.compare(pRight) < 0; }
    friend bool operator>(const Derived &pLeft, const Derived &pRight) { return pLeft.compare(pRight) > 0; }
    friend bool operator<=(const Derived &pLeft, const Derived &pRight) { return pLeft.compare(pRight) <= 0; }
    friend bool operator>=(const Derived &pLeft, const Derived &pRight) { return pLeft.compare(pRight) >= 0; }
    friend bool operator==(const Derived &pLeft, const Char *pRight) { return pLeft.compare(pRight) == 0; }

    /// `npos` when not found, when this string is empty or the needle is.
    uint32_t find(const Derived &pNeedle, uint32_t pStart = 0) const { return findText(pNeedle.text(), pStart); }
    uint32_t find(const Char *pNeedle, uint32_t pStart = 0) const { return findText(pNeedle ? pNeedle : emptyText(), pStart); }
    uint32_t find(Char pChar, uint32_t pStart = 0) const
    {
        return text().empty() ? npos : toPosition(text().find(pChar, pStart));
    }
    /// The last occurrence beginning at or before pStart (`npos`: from the end).
    uint32_t rfind(const Derived &pNeedle, uint32_t pStart = npos) const { return rfindText(pNeedle.text(), pStart); }
    uint32_t rfind(const Char *pNeedle, uint32_t pStart = npos) const
    {
        return rfindText(pNeedle ? pNeedle : emptyText(), pStart);
    }
    uint32_t rfind(Char pChar, uint32_t pStart = npos) const
    {
        return text().empty() ? npos : toPosition(text().rfind(pChar, toStdCount(pStart)));
    }
    /// The first position at or after pStart whose character the predicate accepts.
    uint32_t find(Predicate pAccepts, uint32_t pStart = 0) const
    {
        for (size_t lIndex = pStart; lIndex < text().size(); ++lIndex)
            if (pAccepts(predicateArgument(text()[lIndex])))
                return toPosition(lIndex);
        return npos;
    }
    /// The same walking backwards from pStart; `npos` (or a start past the end) means
    /// `lastIndex`.
    uint32_t rfind(Predicate pAccepts, uint32_t pStart = npos) const
    {
        if (text().empty())
            return npos;
        for (size_t lIndex = std::min<size_t>(pStart, text().size() - 1) + 1; lIndex-- > 0;)
            if (pAccepts(predicateArgument(text()[lIndex])))
                return toPosition(lIndex);
        return npos;
    }

    /// Removes every leading (trailing) occurrence of the character, or of white space.
    Derived &trimLeft(Char pChar) { return trimLeftWhile([pChar](Char pAt) { return pAt == pChar; }); }
    Derived &trimRight(Char pChar) { return trimRightWhile([pChar](Char pAt) { return pAt == pChar; }); }
    Derived &trimLeft() { return trimLeftWhile([](Char pAt) { return vxIsSpace(pAt); }); }
    Derived &trimRight() { return trimRightWhile([](Char pAt) { return vxIsSpace(pAt); }); }

    /// In place, character by character, with the C library's case mapping.
    Derived &toLower()
    {
        for (Char &lChar : change())
            lChar = static_cast<Char>(vxToLower(lChar));
        return self();
    }
    Derived &toUpper()
    {
        for (Char &lChar : change())
            lChar = static_cast<Char>(vxToUpper(lChar));
        return self();
    }
    /// Every code below 128 (true for the empty string).
    bool isAscii() const
    {
        return std::all_of(text().begin(), text().end(), [](Char pChar) { return vxIsAscii(static_cast<char16_t>(predicateArgument(pChar))); });
    }
    /// At most pCount characters from pPosition.
    Derived substring(uint32_t pPosition, uint32_t pCount = npos) const
    {
        const Text lPart = text().substr(pPosition, toStdCount(pCount));
        return Derived(lPart.data(), static_cast<uint32_t>(lPart.size()));
    }
    friend Derived operator+(const Derived &pLeft, const Derived &pRight)
    {
        Derived lSum(pLeft);
        lSum.append(pRight);
        return lSum;
    }

    /// printf-style formatting into this string, first into a buffer of 256 characters (or
    /// pBufferSize), doubled until the text fits with two characters to spare. Answers the new
    /// length; `npos` when formatting fails, when the text is empty or when it would be longer
    /// than `maxLength`, and the string then keeps its value.
    uint32_t format(const Char *pFormat, ...)
    {
        va_list lArguments;
        va_start(lArguments, pFormat);
        const uint32_t lLength = formatGrowing(256, pFormat, lArguments);
        va_end(lArguments);
        return lLength;
    }
    uint32_t formatV(const Char *pFormat, va_list pArguments) { return formatGrowing(256, pFormat, pArguments); }
    uint32_t format(uint32_t pBufferSize, const Char *pFormat, ...)
    {
        va_list lArguments;
        va_start(lArguments, pFormat);
        const uint32_t lLength = formatGrowing(pBufferSize, pFormat, lArguments);
        va_end(lArguments);
        return lLength;
    }
    template <typename Format, typename... Arguments>
        requires std::same_as<std::remove_cvref_t<Format>, Derived>
    uint32_t format(Format &&pFormat, Arguments... pArguments)
    {
        return format(pFormat.cStr(), pArguments...);
    }
    template <typename Format, typename... Arguments>
        requires std::same_as<std::remove_cvref_t<Format>, Derived>
    uint32_t format(uint32_t pBufferSize, Format &&pFormat, Arguments... pArguments)
    {
        return format(pBufferSize, pFormat.cStr(), pArguments...);
    }

protected:
    const Text &text() const { return mData->text; }
    /// The characters for reading and writing: the only way to change them.
    Text &change()
    {
        mData->markChanged();
        return mData->text;
    }
    Storage &storage() const { return *mData; }

    uint32_t formatGrowing(uint32_t pBufferSize, const Char *pFormat, va_list pArguments)
    {
        // A buffer below four characters holds no text with two to spare, and doubling 0
        // would never end.
        size_t lSize = std::max<uint32_t>(pBufferSize, 4);
        for (;;) {
            std::vector<Char> lBuffer(lSize);
            const size_t lLength = formatInto(lBuffer.data(), lSize - 1, pFormat, pArguments);
            if (lLength == vxFormatRefused || lLength == 0 || lLength > maxLength())
                return npos;
            if (lLength < lSize - 2) {
                change().assign(lBuffer.data(), lLength);
                return static_cast<uint32_t>(lLength);
            }
            lSize *= 2;
        }
    }

private:
    Derived &self() { return static_cast<Derived &>(*this); }

    static const Char *emptyText()
    {
        static constexpr Char kEmpty[1] = {};
        return kEmpty;
    }
    static PredicateArgument predicateArgument(Char pChar)
    {
        if constexpr (std::is_same_v<Char, char>)
            return static_cast<unsigned char>(pChar);
        else
            return pChar;
    }
    static Text lowered(Text pText)
    {
        for (Char &lChar : pText)
            lChar = static_cast<Char>(vxToLower(lChar));
        return pText;
    }
    size_t checkedPosition(uint32_t pPosition) const
    {
        if (pPosition > text().size())
            throw std::out_of_range("vxUtil string position past the end");
        return pPosition;
    }
    uint32_t findText(std::basic_string_view<Char> pNeedle, uint32_t pStart) const
    {
        if (text().empty() || pNeedle.empty())
            return npos;
        return toPosition(text().find(pNeedle, pStart));
    }
    uint32_t rfindText(std::basic_string_view<Char> pNeedle, uint32_t pStart) const
    {
        if (text().empty() || pNeedle.empty())
            return npos;
        return toPosition(text().rfind(pNeedle, toStdCount(pStart)));
    }
    template <typename Test>
    Derived &trimLeftWhile(Test pTest)
    {
        size_t lCount = 0;
        while (lCount < text().size() && pTest(text()[lCount]))
            ++lCount;
        if (lCount)
            change().erase(0, lCount);
        return self();
    }
    template <typename Test>
    Derived &trimRightWhile(Test pTest)
    {
        size_t lSize = text().size();
        while (lSize > 0 && pTest(text()[lSize - 1]))
            --lSize;
        if (lSize != text().size())
            change().resize(lSize);
        return self();
    }

    std::unique_ptr<Storage> mData;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
