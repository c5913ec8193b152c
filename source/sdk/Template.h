#pragma once
/// \file Template.h
/// The attribute layout template of a class, owned by its class descriptor.

#include "Store.h"

#include <QtCore/QString>

namespace kalvex {

class Node;

/// One text parameter of a template record: the parameter name and its value as text.
struct TemplateParameter
{
    QString m_sName;
    QString m_sValue;
};

/// The record of one attribute: the identifier of the attribute it is meant for and its
/// parameters in the order they were read or collected. Unlike stores, records copy for
/// real, since the template's store copies its items whenever it grows.
class TemplateAttribute : public Store<TemplateParameter>
{
public:
    TemplateAttribute() : Store<TemplateParameter>("") {}
    TemplateAttribute(const TemplateAttribute &cOther);
    TemplateAttribute &operator=(const TemplateAttribute &cOther);

    /// Appends a parameter; false when the record cannot grow.
    bool AddParameter(const QString &sName, const QString &sValue);

    QString m_sID;
};

/// The layout of a class's attributes as text parameters (labels, categories, tool tips,
/// order, visibility, ranges, items, defaults), kept in an XML file so that it can be edited
/// and translated without rebuilding. Records keep their order; identifiers need not be
/// unique (the first record with a matching identifier wins).
///
/// A class template ("Templates/<short class name>.xml") is read when the first node of the
/// class loads it and then kept for the process; when the file is missing, the first node's
/// parameters become the class template and are written to the file. The shipped templates
/// lie below the working folder (the installation, which a user may not write); once a user
/// folder is set (`SetUserFolder`), class templates are written below it and a copy there
/// is read in place of the shipped one. Explicit templates (presets) are read and written
/// on request.
///
/// Class templates are touched only once start-up has settled the working folder
/// (`SetFolderSettled`): nodes built while the library loads leave no files behind.
/// Thread-safety: GUI thread only; class templates are shared by all nodes of a class.
class Template : public Store<TemplateAttribute>
{
public:
    using Parameter = TemplateParameter;
    using Attribute = TemplateAttribute;

    /// An empty template for the file; the translation context is the file's base name.
    Template(const QString &sFileName, bool bNotify);

    /// Reads the file and appends its records. On failure (missing, unreadable or not well
    /// formed) removes every record, logs "Failed to load template file %1\n" and returns false.
    bool Load(const QString &sFileName);
    /// Applies the records to the node's attributes, in the node's attribute order. With
    /// translation off, non-empty labels, categories, tool tips and item texts are skipped.
    void Apply(Node &cNode, bool bTranslate) const;
    /// Replaces the records by the node's current parameters (attributes with a name only;
    /// with bVisibleOnly, visible ones only).
    void Collect(const Node &cNode, bool bVisibleOnly);
    /// Writes the records as UTF-8 XML, replacing the file; an unwritable file is skipped silently.
    void Save(const QString &sFileName) const;
    /// Reads the class template's file: the user's copy when there is one, else the shipped
    /// file (whose failure is logged as by `Load`).
    bool LoadClassFile();
    /// Writes the class template's file, below the user folder when one is set (its
    /// "Templates" folder made when missing), else below the working folder.
    void SaveClassFile() const;

    /// The first record for the identifier, or null.
    const Attribute *Find(const QString &sID) const;
    /// Appends a copy of the record; false when the template cannot grow.
    bool AddRecord(const Attribute &cRecord);

    const QString &FileName() const { return m_sFileName; }
    const QString &Context() const { return m_sContext; }
    void SetContext(const QString &sContext) { m_sContext = sContext; }
    bool Notify() const { return m_bNotify; }

    /// Whether start-up (or a test) has settled the working folder that holds "Templates";
    /// until then `Node::LoadTemplate` reads, writes and applies nothing.
    static bool FolderSettled();
    static void SetFolderSettled(bool bSettled);
    /// Sets the user's own folder that holds the class templates the program writes (empty:
    /// none, the working folder's templates are read and written).
    static void SetUserFolder(const QString &sFolder);

private:
    QString m_sFileName;
    QString m_sContext;
    bool m_bNotify;
};

} // namespace kalvex
