#pragma once
/// \file KPqxXRefManager.h
/// The file-reference manager: finds the file a reference names in the folders of a document
/// and in named folders. Names come from files, so a name is only ever looked up inside those
/// folders: one that is absolute or has a ".." component finds nothing.

#include "core/string/KString.h"
#include "core/string/KStringList.h"

namespace pqxsdk_2012_0 {

class KPqxDocument;
class KPqxProperty;

class KPqxXRefManager
{
public:
    KPqxXRefManager() = default;
    KPqxXRefManager(const KPqxXRefManager &) = delete;
    KPqxXRefManager &operator=(const KPqxXRefManager &) = delete;
    ~KPqxXRefManager();

    /// Names a folder to search; a name already given gets the new folder. False for an empty
    /// name or folder.
    bool AddNamedFolder(const char *pName, const char *pFolder);
    int GetNamedFolderCount() const { return mNames.GetCount(); }
    const char *GetNamedFolderName(int pIndex) const { return mNames.GetStringAt(pIndex); }
    const char *GetNamedFolder(int pIndex) const { return mFolders.GetStringAt(pIndex); }
    /// The folder named so ("EmbeddedFileProject", "TemporaryFileProject", ...); null when no
    /// folder has that name.
    const char *GetNamedFolder(const char *pName) const;
    void ClearNamedFolders();
    /// Names, under the document's name ("Document" for a document without one), the folder of
    /// the file it was read from, else of the file its information names, else of its own
    /// "Url". False for a null document or one without any of them.
    bool AddDocumentFolder(const KPqxDocument *pDocument);
    /// Finds a file or folder by its path. A relative path is joined to each named folder in
    /// turn; when no join exists, its last component alone is tried the same way. An absolute
    /// path is only tested. pResult receives the path found, else the last path tried.
    bool ResolvePath(const char *pPath, KString &pResult) const;

    /// The full path of the existing file "<name>.<extension>" (the name alone without an
    /// extension), searched in the folders of the document's file and of its root document's,
    /// then in the named folders in the order they were named; false when none holds it.
    bool FindFile(const char *pName, const char *pExtension, const KPqxDocument *pDocument,
                  KString &pPath) const;

    /// The index-th "|"-separated file reference of a string property's value (empty parts
    /// skipped); empty when there is none.
    static KString GetUrl(const KPqxProperty &pProperty, int pIndex);
    /// The number of such references; 0 for a property that is not a string.
    static int GetUrlCount(const KPqxProperty &pProperty);
    /// The existing file the index-th reference of the property names: the reference itself
    /// when it is absolute and exists; else, for a name that stays inside, found in the folder
    /// of the owner's document (the owner itself when it is one), then in that document's
    /// media folders (its "DocumentEmbeddedUrl" and the ".pqm" folder beside its file), where
    /// the reference's last component is looked for too (extraction writes files so), then in
    /// the named folders. False when none holds it.
    bool GetResolvedUrl(const KPqxProperty &pProperty, int pIndex, KString &outPath) const;

private:
    static bool FindIn(const KString &pFolder, const KString &pFile, KString &pPath);

    KStringList mNames;
    KStringList mFolders;
};

} // namespace pqxsdk_2012_0
