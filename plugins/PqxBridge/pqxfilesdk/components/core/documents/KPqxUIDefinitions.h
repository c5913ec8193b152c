#pragma once
/// \file KPqxUIDefinitions.h
/// User-interface definitions, their widgets (one class for every widget kind) and their importer.
/// A definition's title and a widget's attributes are "KString" properties; a widget is a source
/// of its definition or of the widget it is nested in.

#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxIO.h"
#include "system/KPqxUIObject.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

class KPqxUIDefinition : public KPqxObjectOf<KPqxUIDefinition, KPqxUIObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

class KPqxUIWidgetDefinition : public KPqxObjectOf<KPqxUIWidgetDefinition, KPqxUIObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
    /// Registers a widget kind under the name: a class of its own whose objects are widget
    /// definitions told apart by their run-time class and sub-type; its id is not stored.
    static KPqxClassId RegisterWidgetKind(KPqxSdkManager *pManager, const char *pName);
};

/// Reads definitions from XML files: below the UI root "orvtui" (the document's root or its
/// first child of that name) an optional "PageInfo" with a "Title", and optional "Fields" whose
/// elements are widgets named after their kind ("KPqxUIWidget" and the element name), with an
/// "id" attribute, any number of other attributes and nested widgets.
class KPqxUIImporter : public KPqxObjectOf<KPqxUIImporter, KPqxImporter>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// Widget names are cut to this many characters.
    static constexpr size_t cWidgetNameLength = 2048;

    /// The definition named after the file (no folder, no extension), a member of the
    /// container when one is given; null, with nothing left behind, when the file cannot be
    /// read (the XML services print why) or holds no definition.
    KPqxUIDefinition *ImportFile(const char *pPath, KPqxObject *pContainer = nullptr);
    /// The same for a document read elsewhere; null for a null root or path.
    KPqxUIDefinition *ImportDocument(xmlNode *pRoot, const char *pPath, KPqxObject *pContainer = nullptr);
    /// False without UI root, or when an element of "Fields" names no registered widget
    /// kind; the elements nested deeper are looked at but do not change the answer.
    bool Validate(xmlNode *pRoot) const;
    /// Fills the definition with the title and the widgets; false without UI root or with
    /// neither "PageInfo" nor "Fields".
    bool Import(xmlNode *pRoot, KPqxUIDefinition *pDefinition);

private:
    void ImportWidgets(xmlNode *pFirst, KPqxObject *pParent);
    bool ValidateWidgets(xmlNode *pFirst) const;
};

} // namespace pqxsdk_2012_0
