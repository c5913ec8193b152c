#pragma once
/// \file KPqxImplementation.h
/// How an object (typically a surface material) is rendered by an outside shading language:
/// the language and render interface, named constants, and the binding tables and operators it
/// owns as its source objects, which map the object's properties onto the shader's parameters.

#include "core/objects/KPqxObjectOf.h"

namespace pqxsdk_2012_0 {

class KPqxBindingOperator;
class KPqxBindingTable;

class KPqxImplementation : public KPqxObjectOf<KPqxImplementation, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    bool ConstructProperties(bool pForceSet) override;

    /// The compound whose children are the implementation's constants.
    KPqxProperty GetConstants() const;

    /// A new table named after the target with the next table number ("phong 1"), in the
    /// implementation's document when it has one, connected to the implementation; null when it
    /// cannot be made.
    KPqxBindingTable *AddNewTable(const char *pTargetName, const char *pTargetType);
    int GetTableCount() const;
    /// Null out of range.
    KPqxBindingTable *GetTable(int pIndex);
    const KPqxBindingTable *GetTable(int pIndex) const;
    /// The first table whose "TargetName" (or "TargetType") is the text exactly, or null.
    KPqxBindingTable *GetTableByTargetName(const char *pName);
    const KPqxBindingTable *GetTableByTargetName(const char *pName) const;
    KPqxBindingTable *GetTableByTargetType(const char *pName);
    const KPqxBindingTable *GetTableByTargetType(const char *pName) const;
    /// The table named by "RootBindingName".
    KPqxBindingTable *GetRootTable();
    const KPqxBindingTable *GetRootTable() const;

    /// A new operator named after the target with the next operator number, always in the
    /// implementation's manager, connected to the implementation; null when it cannot be made.
    KPqxBindingOperator *AddNewBindingOperator(const char *pTargetName, const char *pFunctionName);
    int GetBindingOperatorCount() const;
    /// The first operator whose "TargetName" is the text exactly, or null.
    KPqxBindingOperator *GetOperatorByTargetName(const char *pName);
    const KPqxBindingOperator *GetOperatorByTargetName(const char *pName) const;

    /// The object as a table (an operator), or null when it is not one.
    static KPqxBindingTable *AsBindingTable(KPqxObject *pObject);
    static KPqxBindingOperator *AsBindingOperator(KPqxObject *pObject);

    using Text = KPqxTypedProperty<KString, ePqxString>;
    Text ShaderLanguage;
    Text ShaderLanguageVersion;
    Text RenderAPI;
    Text RenderAPIVersion;
    Text RootBindingName;
};

} // namespace pqxsdk_2012_0
