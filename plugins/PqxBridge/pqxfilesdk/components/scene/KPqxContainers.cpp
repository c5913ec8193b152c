/*
 * Builds the objects that refer to template files and reads those files through libxml2.
 * Constructing a container also creates its template object, which can parse an XML file, keep the
 * resulting document and hand the caller the names that file extends. The template's own list of
 * extended paths is separate: parsing doesn't fill it, only AddExtendTemplatePath does. Text from
 * libxml2 passes through one helper that copies it and frees the original.
 */
#include "scene/KPqxContainers.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxDataType.h"
#include "system/KPqxXmlParsing.h"

namespace pqxsdk_2012_0 {

namespace {

// Indexed by error code, so code 0 reads "Error"; the count given to mError in the constructor has
// to match the entries here.
const char *const cGenericNodeErrors[] = {"Error"};

/// The texts of libxml2, ended here.
KString TakeXmlText(xmlChar *pText)
{
    KString lText(pText ? reinterpret_cast<const char *>(pText) : "");
    // Freed only after the copy above, which reads from this buffer. An absent text arrives as
    // null and leaves as an empty string.
    xmlFree(pText);
    return lText;
}

} // namespace

// ----- generic node -----

KPqxGenericNode::KPqxGenericNode(KPqxSdkManager *pManager, const char *pName)
    : KPqxObjectOf(pManager, pName)
    , mError(cGenericNodeErrors, 1)
{
}

KStringList KPqxGenericNode::GetTypeFlags() const
{
    KStringList lFlags;
    lFlags.Add("GenericNode");
    return lFlags;
}

// ----- container -----

bool KPqxContainer::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    TemplateName.DefineWithDefault(this, DTKString, "templateName", pForceSet, KString());
    TemplatePath.DefineWithDefault(this, DTKString, "templatePath", pForceSet, KString());
    TemplateVersion.DefineWithDefault(this, DTKString, "templateVersion", pForceSet, KString());
    ViewName.DefineWithDefault(this, DTKString, "viewName", pForceSet, KString());
    return true;
}

bool KPqxContainer::Construct(const KPqxObject *pFrom)
{
    const bool lResult = KPqxObject::Construct(pFrom);
    // Runs after the base construction and takes the name the container has at that moment. The
    // return value reports the base construction only, not whether a template was made.
    mContainerTemplate = KPqxContainerTemplate::Create(GetPqxSdkManager(), GetName());
    return lResult;
}

// ----- container template -----

KPqxContainerTemplate::~KPqxContainerTemplate()
{
    if (mDocument)
        xmlFreeDoc(mDocument);
}

void KPqxContainerTemplate::Destruct(bool pRecursive, bool pDependents)
{
    // The list holds bare pointers that it doesn't free by itself, so the strings are deleted
    // here; the document waits for the destructor.
    ClearExtendTemplatePaths();
    KPqxObject::Destruct(pRecursive, pDependents);
}

bool KPqxContainerTemplate::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    ContainerTemplateName.DefineWithDefault(this, DTKString, "containerTemplateName", pForceSet, KString());
    ContainerTemplatePath.DefineWithDefault(this, DTKString, "containerTemplatePath", pForceSet, KString());
    ContainerTemplatePackageName.DefineWithDefault(this, DTKString, "containerTemplatePackageName", pForceSet,
                                                   KString());
    ContainerTemplateVersion.DefineWithDefault(this, DTKString, "containerTemplateVersion", pForceSet, KString());
    return true;
}

// Pointers obtained earlier from GetDocument, and nodes within that document, are dead after a
// call with valid arguments. A null argument returns before that and leaves the old document in
// place.
void KPqxContainerTemplate::ParseTemplateFile(const char *pPath, KPqxArray<KString *> *pExtendsList)
{
    if (!pPath || !pExtendsList)
        return;
    if (mDocument) {
        xmlFreeDoc(mDocument);
        mDocument = nullptr;
    }
    mDocument = KPqxXmlReadFile(pPath);
    const xmlNode *lRoot = mDocument ? xmlDocGetRootElement(mDocument) : nullptr;
    if (!KPqxXmlIsElement(lRoot, "templates"))
        return;
    for (const xmlNode *lTemplate = lRoot->children; lTemplate; lTemplate = lTemplate->next) {
        // libxml2 keeps whitespace and comments between elements as sibling nodes, so both loops
        // must skip whatever isn't the wanted element.
        if (!KPqxXmlIsElement(lTemplate, "template"))
            continue;
        for (const xmlNode *lExtends = lTemplate->children; lExtends; lExtends = lExtends->next) {
            if (!KPqxXmlIsElement(lExtends, "extends"))
                continue;
            KString *lReference = KPqxNew<KString>(GetNodeAttribute(lExtends, "template"));
            // A string the list did not take has no other owner and is deleted at once.
            if (lReference && pExtendsList->Add(lReference) < 0)
                KPqxDelete(lReference);
        }
    }
}

int KPqxContainerTemplate::AddExtendTemplatePath(const char *pPath)
{
    if (!pPath)
        return -1;
    KString *lPath = KPqxNew<KString>(pPath);
    if (!lPath)
        return -1;
    const int lIndex = mExtendPaths.Add(lPath);
    if (lIndex < 0)
        KPqxDelete(lPath);
    return lIndex;
}

const char *KPqxContainerTemplate::GetExtendTemplatePath(int pIndex) const
{
    if (pIndex < 0 || pIndex >= mExtendPaths.GetCount())
        return nullptr;
    // Points into the stored string, so it is valid only until ClearExtendTemplatePaths or
    // Destruct.
    return mExtendPaths[pIndex]->BufferConst();
}

void KPqxContainerTemplate::ClearExtendTemplatePaths()
{
    for (int i = 0; i < mExtendPaths.GetCount(); ++i)
        KPqxDelete(mExtendPaths[i]);
    mExtendPaths.Clear();
}

KString KPqxContainerTemplate::GetNodeText(const xmlNode *pElement)
{
    // xmlNodeGetContent gathers the text of nested elements too and returns an allocated buffer,
    // which TakeXmlText frees.
    return pElement ? TakeXmlText(xmlNodeGetContent(pElement)) : KString();
}

KString KPqxContainerTemplate::GetNodeAttribute(const xmlNode *pElement, const char *pName)
{
    if (!pElement || !pName)
        return KString();
    return TakeXmlText(xmlGetProp(pElement, reinterpret_cast<const xmlChar *>(pName)));
}

} // namespace pqxsdk_2012_0
