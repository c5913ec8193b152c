/*
 * Turns an XML tree into a definition object with widget objects connected below it, and can check
 * such a tree without building anything. ImportFile parses the file and hands its root to
 * ImportDocument, which creates the definition and has Import fill it; ImportWidgets then calls
 * itself for nested elements. Validate uses the same root and class lookup, but importing does not
 * call it, so a caller who wants unknown kinds refused runs it first.
 */
#include "core/documents/KPqxUIDefinitions.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/values/KPqxDataType.h"
#include "system/KPqxFileName.h"
#include "system/KPqxXmlServices.h"

#include <cstdio>

namespace pqxsdk_2012_0 {

namespace {

constexpr const char *cWidgetClassPrefix = "KPqxUIWidget";

xmlNodePtr FindUIRoot(xmlNode *pRoot)
{
    return KPqxXmlServices::GetElement(pRoot, "orvtui");
}

// An element "Button" is looked up as "KPqxUIWidgetButton". A class of that name that is not a
// widget definition gives the same invalid id as an unknown name.
KPqxClassId FindWidgetClass(const KPqxSdkManager *pManager, const xmlNode *pElement)
{
    if (!pManager)
        return KPqxClassId();
    KString lName(cWidgetClassPrefix);
    lName += KPqxXmlServices::GetName(pElement);
    const KPqxClassId lClass = pManager->FindClass(lName);
    return lClass.IsValid() && lClass.Is(KPqxUIWidgetDefinition::ClassId) ? lClass : KPqxClassId();
}

void SetText(KPqxObject *pObject, const char *pName, const KString &pText)
{
    KPqxTypedProperty<KString, ePqxString> lProperty;
    lProperty = KPqxProperty::CreateOnObject(pObject, DTKString, pName, "", true);
    lProperty.Set(pText);
}

} // namespace

// The name is registered as given, while FindWidgetClass puts "KPqxUIWidget" before the element
// name, so a kind is found only when registered with that prefix.
KPqxClassId KPqxUIWidgetDefinition::RegisterWidgetKind(KPqxSdkManager *pManager, const char *pName)
{
    return pManager ? pManager->RegisterClass(pName, ClassId, &Allocate, nullptr, pName) : KPqxClassId();
}

KPqxUIDefinition *KPqxUIImporter::ImportFile(const char *pPath, KPqxObject *pContainer)
{
    KPqxXmlServices lXml;
    xmlNodePtr lRoot = lXml.ReadFile(pPath);
    return lRoot ? ImportDocument(lRoot, pPath, pContainer) : nullptr;
}

KPqxUIDefinition *KPqxUIImporter::ImportDocument(xmlNode *pRoot, const char *pPath, KPqxObject *pContainer)
{
    if (!pRoot || !pPath)
        return nullptr;
    const KString lName = KPqxGetFileName(pPath, false);
    KPqxUIDefinition *lDefinition = pContainer ? KPqxUIDefinition::Create(pContainer, lName)
                                               : KPqxUIDefinition::Create(GetPqxSdkManager(), lName);
    // When Import answers false it has made no widgets, since they come only from "Fields", whose
    // presence makes it answer true. Destroying the definition alone is therefore enough.
    if (lDefinition && !Import(pRoot, lDefinition)) {
        lDefinition->Destroy(false, false);
        lDefinition = nullptr;
    }
    return lDefinition;
}

bool KPqxUIImporter::Import(xmlNode *pRoot, KPqxUIDefinition *pDefinition)
{
    xmlNodePtr lUIRoot = FindUIRoot(pRoot);
    if (!lUIRoot || !pDefinition)
        return false;
    xmlNodePtr lPageInfo = KPqxXmlServices::GetChildElement(lUIRoot, "PageInfo");
    if (xmlNodePtr lTitle = KPqxXmlServices::GetChildElement(lPageInfo, "Title"))
        SetText(pDefinition, "Title", KPqxXmlServices::GetText(lTitle->children).Trim(2));
    xmlNodePtr lFields = KPqxXmlServices::GetChildElement(lUIRoot, "Fields");
    if (lFields)
        ImportWidgets(lFields->children, pDefinition);
    return lPageInfo || lFields;
}

void KPqxUIImporter::ImportWidgets(xmlNode *pFirst, KPqxObject *pParent)
{
    KPqxSdkManager *lManager = GetPqxSdkManager();
    for (xmlNode *lElement = pFirst; lElement; lElement = lElement->next) {
        if (lElement->type != XML_ELEMENT_NODE)
            continue;
        const KPqxClassId lFound = FindWidgetClass(lManager, lElement);
        // An unknown kind still becomes a plain widget definition, which keeps its attributes and
        // nested widgets.
        const KPqxClassId lClass = lFound.IsValid() ? lFound : KPqxUIWidgetDefinition::ClassId;
        // Names grow with depth: id "b" inside id "a" of the definition "page" gives "page::a::b".
        // The extra byte holds the closing zero when snprintf cuts a long name.
        char lName[cWidgetNameLength + 1];
        std::snprintf(lName, sizeof(lName), "%s::%s", pParent->GetName(),
                      KPqxXmlServices::GetAttributeValue(lElement, "id").BufferConst());
        KPqxObject *lWidget = lManager ? lManager->CreateObject(lClass, lName) : nullptr;
        if (!lWidget)
            continue;
        pParent->RootProperty.ConnectSrcObject(lWidget);
        // The "id" is stored as a property as well, since no attribute is left out here.
        for (const xmlAttr *lAttribute = lElement->properties; lAttribute; lAttribute = lAttribute->next)
            if (lAttribute->name)
                SetText(lWidget, reinterpret_cast<const char *>(lAttribute->name),
                        KPqxXmlServices::GetAttributeText(lAttribute));
        ImportWidgets(lElement->children, lWidget);
    }
}

bool KPqxUIImporter::Validate(xmlNode *pRoot) const
{
    xmlNodePtr lUIRoot = FindUIRoot(pRoot);
    if (!lUIRoot)
        return false;
    xmlNodePtr lFields = KPqxXmlServices::GetChildElement(lUIRoot, "Fields");
    // A root without "Fields" is valid even when it also lacks "PageInfo", a case Import answers
    // with false.
    return !lFields || ValidateWidgets(lFields->children);
}

bool KPqxUIImporter::ValidateWidgets(xmlNode *pFirst) const
{
    for (xmlNode *lElement = pFirst; lElement; lElement = lElement->next) {
        if (lElement->type != XML_ELEMENT_NODE)
            continue;
        if (!FindWidgetClass(GetPqxSdkManager(), lElement).IsValid())
            return false;
        // The nested widgets are walked as well, but what they answer is not part of the
        // answer: a page stays valid when only a nested element names an unknown kind.
        if (lElement->children)
            (void)ValidateWidgets(lElement->children);
    }
    return true;
}

} // namespace pqxsdk_2012_0
