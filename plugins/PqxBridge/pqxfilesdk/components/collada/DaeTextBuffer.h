#pragma once
/// \file DaeTextBuffer.h
/// The long texts of arrays and index lists, built in one growing block of libxml2's own
/// allocator and handed to the document as the content of a text node, so the largest texts
/// of a mesh are neither copied nor held twice; large blocks ask for large pages, since faulting
/// hundreds of megabytes in small pages costs about as much as formatting them. After a failed
/// growth the block is gone and every append does nothing.

#include <libxml/tree.h>

#include <cstddef>

namespace pqxsdk_2012_0 {

class DaeTextBuffer
{
public:
    /// A block of the given room (at least two bytes), holding the empty text.
    explicit DaeTextBuffer(std::size_t pFirstSize);
    ~DaeTextBuffer();
    DaeTextBuffer(const DaeTextBuffer &) = delete;
    DaeTextBuffer &operator=(const DaeTextBuffer &) = delete;

    bool IsValid() const { return mText != nullptr; }
    /// The NUL-terminated text; null after a failed growth.
    const char *GetText() const { return mText; }
    std::size_t GetLength() const { return mLength; }

    void AppendChar(char pChar)
    {
        if (Reserve(1)) {
            mText[mLength++] = pChar;
            mText[mLength] = '\0';
        }
    }
    void Append(const char *pText, std::size_t pLength);
    /// The "%f" text of the value in the C locale; 0.000000 (counted) when not finite.
    void AppendNumber(double pValue);
    /// The decimal text of the value.
    void AppendInteger(int pValue);

    /// Makes the text the content of a new text node under the element, which then owns the
    /// block; answers false, keeping nothing, for a null element, a failed growth or a node
    /// that cannot be made.
    bool MoveIntoElement(xmlNode *pElement);

private:
    bool Reserve(std::size_t pMore)
    {
        return mText && (mLength + pMore + 1 <= mSize || Grow(mLength + pMore + 1));
    }
    bool Grow(std::size_t pNeed);

    std::size_t mSize;
    std::size_t mLength = 0;
    char *mText;
};

} // namespace pqxsdk_2012_0
