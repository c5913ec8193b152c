/*
 * Brings a path to normal form when a Path is made, and splits that form into its parts on the
 * first request for one. Normalising runs in a fixed order: separators are unified, doubles
 * collapsed, trailing ones dropped, and steps up folded last, so each step can rely on the ones
 * before. The split is kept in a mutable member filled from const methods, so a Path shared
 * between threads needs a lock around even its getters.
 */
#include "iff/VLIB/vxPath.h"

#include <string>

namespace pqxsdk_2012_0 {
namespace vxUtil {

struct Path::Parts
{
    std::u16string mDrive;
    // Begins with the drive, so drive and directory overlap and must not be joined again.
    std::u16string mDirectory;
    std::u16string mFileName;
    std::u16string mBaseName;
    std::u16string mExtension;
};

namespace {

using VxPathText = std::u16string;

bool VxIsDriveRoot(const VxPathText &pText, char16_t pSeparator)
{
    // The first character is not tested; whatever stands before the colon counts as the drive
    // letter.
    return pText.size() == 3 && pText[1] == u':' && pText[2] == pSeparator;
}

bool VxIsDrive(const VxPathText &pText)
{
    return pText.size() == 2 && pText[1] == u':';
}

/// "\\\\server\\" and the like: the last separator is the first one after the leading pair.
bool VxIsBareServer(const VxPathText &pText, char16_t pSeparator)
{
    if (pText.size() < 3 || pText[0] != pSeparator || pText[1] != pSeparator)
        return false;
    // With "/" as separator, "//srv/" has its first and last separator after the pair both at
    // index 5, so it is bare; "//srv/share/" has them at 5 and 11 and is not.
    return pText.find(pSeparator, 2) == pText.rfind(pSeparator);
}

void VxFoldSteps(VxPathText &pText, char16_t pSeparator)
{
    const VxPathText lStep{pSeparator, u'.', u'.', pSeparator};
    // The search restarts from the front because a fold can bring a new step together.
    // "/a/b/../../c" becomes "/a/../c", then "/c". Each fold shortens the text, so the loop ends.
    for (size_t lAt = pText.find(lStep); lAt != VxPathText::npos; lAt = pText.find(lStep)) {
        const VxPathText lBefore = pText.substr(0, lAt);
        const VxPathText lRest = pText.substr(lAt + lStep.size());
        const size_t lLast = lBefore.rfind(pSeparator);
        if (lLast != VxPathText::npos) {
            pText = lBefore.substr(0, lLast + 1) + lRest;
        } else if (lBefore == u".." || lBefore.empty() || VxIsDrive(lBefore)) {
            // Nothing left to fold into: the rest of the path stays as it is.
            return;
        } else if (lBefore == u".") {
            // "./../x" becomes "../x": a step up from the current folder has to be kept, not
            // dropped.
            pText = VxPathText(u"..") + pSeparator + lRest;
        } else {
            // A single leading component cancels out: "a/../x" becomes "x".
            pText = lRest;
        }
    }
}

} // namespace

WString Path::normalize(const WString &pText, char16_t pSeparator)
{
    VxPathText lText(pText.cStr(), pText.length());
    const char16_t lOther = pSeparator == u'\\' ? u'/' : u'\\';
    for (char16_t &lChar : lText)
        if (lChar == lOther)
            lChar = pSeparator;
    const VxPathText lDouble{pSeparator, pSeparator};
    // Starting at index 1 spares a leading network pair. The search resumes at the erased place,
    // since a run of three leaves another pair there: "//srv///x" ends as "//srv/x".
    if (lText.size() > 1)
        for (size_t lAt = lText.find(lDouble, 1); lAt != VxPathText::npos; lAt = lText.find(lDouble, lAt))
            lText.erase(lAt, 1);
    while (lText.size() > 1 && lText.back() == pSeparator && !VxIsDriveRoot(lText, pSeparator) &&
           !VxIsBareServer(lText, pSeparator))
        lText.pop_back();
    VxFoldSteps(lText, pSeparator);
    return WString(lText.c_str(), static_cast<uint32_t>(lText.size()));
}

Path::Path(const WString &pText, char16_t pSeparator) : mSeparator(pSeparator), mText(normalize(pText, pSeparator)) {}

Path::Path(const Path &pOther) : mSeparator(pOther.mSeparator), mText(pOther.mText) {}

Path &Path::operator=(const Path &pOther)
{
    if (this != &pOther) {
        mSeparator = pOther.mSeparator;
        mText = pOther.mText;
        // The parts were split from the old text; dropping them makes the next request split the
        // new one.
        mParts.reset();
    }
    return *this;
}

// Defined here because destroying the unique_ptr needs the complete Parts type.
Path::~Path() = default;

const Path::Parts &Path::parts() const
{
    if (mParts)
        return *mParts;
    // Filled in a local object and stored only when finished, so an exception halfway leaves no
    // partial parts behind.
    auto lParts = std::make_unique<Parts>();
    const VxPathText lText(mText.cStr(), mText.length());
    const char16_t lSeparator = mSeparator;
    VxPathText lRest;
    bool lNetwork = false;
    if (lText.size() < 2) {
        lRest = lText;
    } else if (lText[1] == u':') {
        lParts->mDrive = lText.substr(0, 2);
        lRest = lText.substr(2);
    } else if (lText[0] == lSeparator && lText[1] == lSeparator) {
        lNetwork = true;
        const size_t lAfterServer = lText.find(lSeparator, 2);
        const size_t lAfterShare = lAfterServer == VxPathText::npos ? VxPathText::npos : lText.find(lSeparator, lAfterServer + 1);
        if (lAfterShare == VxPathText::npos) {
            lParts->mDrive = lText;
        } else {
            lParts->mDrive = lText.substr(0, lAfterShare);
            // The separator after the share is left out of both pieces. "//srv/share/dir/f.txt"
            // gives the drive "//srv/share" and the rest "dir/f.txt"; the separator is put back
            // when the directory is joined.
            lRest = lText.substr(lAfterShare + 1);
        }
    } else {
        lRest = lText;
    }
    VxPathText lDirectory;
    const size_t lLast = lRest.rfind(lSeparator);
    if (lLast == VxPathText::npos) {
        lParts->mFileName = lRest;
    } else if (lLast == 0) {
        // The root separator is kept, so "C:/f" has the directory "C:/" and not "C:", which would
        // mean the drive's current folder.
        lDirectory = VxPathText(1, lSeparator);
        lParts->mFileName = lRest.substr(1);
    } else {
        lDirectory = lRest.substr(0, lLast);
        lParts->mFileName = lRest.substr(lLast + 1);
    }
    lParts->mDirectory = lParts->mDrive;
    if (lNetwork && !lDirectory.empty())
        lParts->mDirectory += lSeparator;
    lParts->mDirectory += lDirectory;
    const VxPathText &lName = lParts->mFileName;
    // The last dot decides: "f.tar.gz" gives "f.tar" and "gz". The name "." is kept whole as a
    // base name.
    const size_t lDot = lName == u"." ? VxPathText::npos : lName.rfind(u'.');
    if (lDot == VxPathText::npos) {
        lParts->mBaseName = lName;
    } else {
        lParts->mBaseName = lName.substr(0, lDot);
        lParts->mExtension = lName.substr(lDot + 1);
    }
    mParts = std::move(lParts);
    return *mParts;
}

namespace {

WString VxPathPart(const std::u16string &pText)
{
    return WString(pText.c_str(), static_cast<uint32_t>(pText.size()));
}

} // namespace

WString Path::drive() const { return VxPathPart(parts().mDrive); }
WString Path::directory() const { return VxPathPart(parts().mDirectory); }
WString Path::fileName() const { return VxPathPart(parts().mFileName); }
WString Path::baseName() const { return VxPathPart(parts().mBaseName); }
WString Path::extension() const { return VxPathPart(parts().mExtension); }

bool Path::isAbsolute() const
{
    const uint32_t lLength = mText.length();
    const char16_t *lText = mText.cStr();
    if (lLength >= 2 && lText[0] == mSeparator && lText[1] == mSeparator)
        return true;
    if (lLength >= 3 && lText[1] == u':' && lText[2] == mSeparator)
        return true;
    // "/x" is absolute, but the same form written with a backslash separator is not, since it
    // names no drive. "C:x" is not absolute either.
    return mSeparator == separatorChar() && lLength >= 1 && lText[0] == mSeparator;
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
