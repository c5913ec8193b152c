#pragma once
/// \file KPqxWriteFolder.h
/// A folder the SDK writes into (a media folder, the folders below it), held open by a
/// descriptor that is checked once when the folder is opened: the folder is no symbolic link,
/// is a folder and belongs to this user. A missing one is made with mode 0700. Folders below
/// it and the files written are opened relative to the descriptor, never following a link, so
/// a link planted at any step cannot lead a write outside the folder.
///
/// Only the last component of a path given to `Open` is checked: the folders above it are
/// the caller's own path, links included.

#include <string>

namespace pqxsdk_2012_0 {

class KPqxWriteFolder
{
public:
    enum EState
    {
        eClosed,
        /// Open; the descriptor is valid.
        eOpen,
        /// Not there, and not to be made.
        eMissing,
        /// There but a link, not a folder, or another user's.
        eRefused,
        /// Could not be made or opened (no parent, no permission).
        eNotMade
    };

    KPqxWriteFolder() = default;
    ~KPqxWriteFolder();
    KPqxWriteFolder(const KPqxWriteFolder &) = delete;
    KPqxWriteFolder &operator=(const KPqxWriteFolder &) = delete;
    KPqxWriteFolder(KPqxWriteFolder &&pOther) noexcept;
    KPqxWriteFolder &operator=(KPqxWriteFolder &&pOther) noexcept;

    /// Opens the folder at the path (a final separator is allowed), made when missing and
    /// create is set (its parent must exist). True when open.
    bool Open(const char *pPath, bool pCreate);
    /// Opens the folder of the name (one component) inside the open parent, checked and made
    /// the same way. True when open.
    bool OpenBelow(const KPqxWriteFolder &pParent, const std::string &pName, bool pCreate);
    /// Another descriptor of the open folder.
    bool Duplicate(const KPqxWriteFolder &pFolder);
    void Close();

    bool IsOpen() const { return mState == eOpen; }
    EState GetState() const { return mState; }
    int GetDescriptor() const { return mDescriptor; }
    /// Why the folder is not open, in words ("" when it is).
    std::string GetReason() const;

    /// Creates or empties the file of the name (one component) in the folder for writing,
    /// not following a link there; the descriptor, or -1.
    int CreateFile(const std::string &pName) const;
    /// Removes the file of the name (one component) from the folder.
    void RemoveFile(const std::string &pName) const;
    /// Whether the folder holds a regular file of the name (a link does not count).
    bool HoldsFile(const std::string &pName) const;

private:
    bool OpenAt(int pParent, const std::string &pName, bool pCreate);

    int mDescriptor = -1;
    EState mState = eClosed;
    int mErrno = 0;
};

} // namespace pqxsdk_2012_0
