#pragma once
/// \file KPqxRegistryKey.h
/// Keys of a settings registry kept in small text stores of our own: one line
/// "key path\value name=text" per value, the key path starting with the root's name
/// ("HKEY_CURRENT_USER\Software\..."). A key exists when a line under its path does. The user
/// root has a store of its own; the machine-wide roots share another. The host gives the two
/// store files; with none given every `Connect` fails, which callers treat as a missing
/// registry. Key paths and value names compare ASCII case-blind. Only a regular file is read
/// as a store: anything else in its place reads as an empty one.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxRegistryKey
{
public:
    enum ERootKey : int
    {
        eClassesRoot = 0,
        eCurrentUser = 1,
        eLocalMachine = 2,
        eUsers = 3,
        eCurrentConfig = 4
    };
    enum EAccess : int
    {
        eRead = 1,
        eWrite = 2,
        eAllAccess = 3
    };

    /// The store files of the machine-wide roots and of the user root; null or "" for none.
    static void SetStoreFiles(const char *pMachineFile, const char *pUserFile);

    /// Attaches to the root on the local computer; false when its store is not set, for an
    /// unknown root and for any computer name (no remote registry is reached).
    bool Connect(int pRootKey, const char *pComputerName = nullptr);
    /// Opens the key below the root; false when it does not exist (or, with `pCreate`, could not
    /// be made), when its path holds "=" or a line break, or no root is attached.
    bool OpenKey(const char *pSubKey, int pAccess = eRead, bool pCreate = false);
    void Close();
    bool IsOpen() const { return mOpen; }

    /// The text of a value of the open key; false when there is no such value.
    bool GetString(const char *pValueName, KString &pText) const;
    /// Writes a value of the open key (opened with write access); false when a name or the
    /// text cannot be stored (a line break, or "=" in the value name) or the store cannot be
    /// written.
    bool SetString(const char *pValueName, const char *pText);

private:
    KString mStoreFile;
    KString mRootName;
    KString mKeyPath;
    int mAccess = 0;
    bool mConnected = false;
    bool mOpen = false;
};

/// A key below the user root.
class KPqxUserRegistry
{
public:
    /// Opens the key with full access, creating it when it is missing.
    bool Open(const char *pKeyPath);
    /// The text of a value of a sub-key below the open key ("" for the key itself); the default
    /// when the sub-key or the value cannot be read.
    void GetString(const char *pSubKey, const char *pValueName, const char *pDefault, KString &pText) const;
    void Close();

private:
    KString mKeyPath;
    bool mOpen = false;
};

} // namespace pqxsdk_2012_0
