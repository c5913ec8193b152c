#pragma once
/// \file vxPath.h
/// `vxUtil::Path`: a file-system path of the cache library in a normal form, split into drive,
/// directory, file name, base name and extension on first request.
///
/// Normal form, for the path's separator s (the platform's "/" unless another is given; "\\"
/// keeps paths written elsewhere readable): the other separator becomes s; doubled separators
/// collapse (a leading pair, the start of a network path, stays); trailing separators go, but a
/// drive root ("C:\\"), a bare network server ("\\\\srv\\") and a text that is only the separator
/// stay; and each "s..s" folds into the text before it. Folding stops, leaving the rest as it
/// is, at a step up that has nothing left to fold into: after "..", after the root or a drive
/// alone. A path with more steps up than components so keeps them, and normalising a
/// normalised path changes nothing.

#include "iff/VLIB/vxWString.h"

#include <memory>

namespace pqxsdk_2012_0 {
namespace vxUtil {

class Path
{
public:
    explicit Path(const WString &pText, char16_t pSeparator = separatorChar());
    Path(const Path &pOther);
    Path &operator=(const Path &pOther);
    virtual ~Path();

    /// The platform's separator, "/".
    static char16_t separatorChar() { return u'/'; }
    /// The normal form of a text, as a path made from it holds it.
    static WString normalize(const WString &pText, char16_t pSeparator);

    char16_t separator() const { return mSeparator; }
    const WString &text() const { return mText; }

    /// The drive letter and colon, or for a network path its two separators, server, separator
    /// and share; else empty.
    WString drive() const;
    /// The drive followed by the directory (with a separator between them for a network path).
    WString directory() const;
    /// The text after the last separator.
    WString fileName() const;
    /// The file name up to its last dot ("" for a name that starts with its only dot).
    WString baseName() const;
    /// The file name after its last dot, without the dot.
    WString extension() const;

    /// Starts with two separators, has a drive with a separator after it, or (with the
    /// platform's separator) starts with the separator.
    bool isAbsolute() const;

private:
    struct Parts;
    const Parts &parts() const;

    char16_t mSeparator;
    WString mText;
    /// Made on first request; a copy starts without them.
    mutable std::unique_ptr<Parts> mParts;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
