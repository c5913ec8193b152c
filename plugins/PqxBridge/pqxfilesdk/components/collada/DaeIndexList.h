#pragma once
/// \file DaeIndexList.h
/// The integers of an index list ("p", "vcount") read one by one. The list comes from an outside
/// file: a token that is no integer, or one beyond 32 bits, reads as -1, an index no array
/// holds, so that the positions of the tokens after it stay where they are.

#include "collada/DaeWrappers.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

class DaeIndexList
{
public:
    /// The text of the element; a null element is an empty list.
    explicit DaeIndexList(const xmlNode *pElement);

    /// The next integer; false at the end of the list.
    bool Next(int &outIndex);

private:
    DaeText mText;
    const char *mCursor = nullptr;
};

} // namespace pqxsdk_2012_0
