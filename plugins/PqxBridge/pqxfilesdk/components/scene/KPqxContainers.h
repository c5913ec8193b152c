#pragma once
/// \file KPqxContainers.h
/// Generic nodes, containers with their template files, and object metadata: the small objects
/// that files exchange beside the node tree.

#include "core/memory/KPqxArray.h"
#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxError.h"

#include <libxml/tree.h>

namespace pqxsdk_2012_0 {

/// A named object with no data of its own; readers make one for every "GenericNode" of a file.
class KPqxGenericNode : public KPqxObjectOf<KPqxGenericNode, KPqxObject>
{
public:
    KPqxGenericNode(KPqxSdkManager *pManager, const char *pName);

    /// Exactly ["GenericNode"].
    KStringList GetTypeFlags() const override;

    // No operation sets an error: 0 "Error".
    KPqxError &GetError() { return mError; }
    int GetLastErrorID() const { return mError.GetLastErrorID(); }
    const char *GetLastErrorString() const { return mError.GetLastErrorString(); }

private:
    KPqxError mError;
};

/// A container template's view of its file: four texts, the document last parsed and the list
/// of template files it extends. A template file is XML with the root "templates", children
/// "template", and their children "extends" naming a template each by the attribute "template";
/// the names are compared exactly. Files are parsed without network access, DTD loading or
/// entity substitution, and quietly: a file that cannot be read or parsed gives nothing.
class KPqxContainerTemplate : public KPqxObjectOf<KPqxContainerTemplate, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    using TextProperty = KPqxTypedProperty<KString, ePqxString>;

    /// "containerTemplateName", "containerTemplatePath", "containerTemplatePackageName" and
    /// "containerTemplateVersion", empty.
    bool ConstructProperties(bool pForceSet) override;

    /// Frees the document held, parses the file and keeps its document (null when the file
    /// cannot be read or parsed), then appends to the list a new string (made with `KPqxNew`,
    /// the caller ends it with `KPqxDelete`) for the "template" attribute of every "extends"
    /// of every "template" under the root "templates", in document order, empty where the
    /// attribute is absent. Nothing happens for a null path or list.
    void ParseTemplateFile(const char *pPath, KPqxArray<KString *> *pExtendsList);
    /// The document of the last parse, or null.
    xmlDocPtr GetDocument() const { return mDocument; }

    /// Appends a copy of the path; its index, -1 for null or when the list cannot grow.
    int AddExtendTemplatePath(const char *pPath);
    int GetExtendTemplateCount() const { return mExtendPaths.GetCount(); }
    /// Null outside 0 .. count - 1.
    const char *GetExtendTemplatePath(int pIndex) const;
    void ClearExtendTemplatePaths();

    /// The element's text content; empty for null.
    static KString GetNodeText(const xmlNode *pElement);
    /// The element's attribute; empty for a null element or name, or an absent attribute.
    static KString GetNodeAttribute(const xmlNode *pElement, const char *pName);

    TextProperty ContainerTemplateName;
    TextProperty ContainerTemplatePath;
    TextProperty ContainerTemplatePackageName;
    TextProperty ContainerTemplateVersion;

protected:
    /// Frees the document.
    ~KPqxContainerTemplate() override;
    /// Ends every extended path and empties the list, then the object's own clean-up.
    void Destruct(bool pRecursive, bool pDependents) override;

private:
    xmlDocPtr mDocument = nullptr;
    KPqxArray<KString *> mExtendPaths;
};

/// An object that refers to an external template file through four texts. Its construction
/// makes a template of the same name in the same manager, which the manager owns: destroying
/// the container leaves the template to the manager.
class KPqxContainer : public KPqxObjectOf<KPqxContainer, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    using TextProperty = KPqxTypedProperty<KString, ePqxString>;

    /// "templateName", "templatePath", "templateVersion" and "viewName", empty.
    bool ConstructProperties(bool pForceSet) override;
    /// The object's construction, then the template.
    bool Construct(const KPqxObject *pFrom) override;

    /// The template made with the container (null without a manager).
    KPqxContainerTemplate *GetContainerTemplate() const { return mContainerTemplate; }

    TextProperty TemplateName;
    /// The template file on disk.
    TextProperty TemplatePath;
    TextProperty TemplateVersion;
    TextProperty ViewName;

private:
    KPqxContainerTemplate *mContainerTemplate = nullptr;
};

/// A plain object carrying whatever properties a file gives it; readers make one for a class
/// they do not know, so that its properties survive.
class KPqxObjectMetaData : public KPqxObjectOf<KPqxObjectMetaData, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
