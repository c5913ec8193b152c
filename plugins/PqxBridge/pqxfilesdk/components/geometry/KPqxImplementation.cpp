// Shading implementations: their properties, and the tables and operators they own.
#include "geometry/KPqxImplementation.h"

#include "core/documents/KPqxDocument.h"
#include "core/values/KPqxDataType.h"
#include "geometry/KPqxBindings.h"

namespace pqxsdk_2012_0 {

namespace {

/// Process-wide, never reset: the numbers that make the names of new tables and operators unique.
int s_iNextTableNumber = 1;
// Counted apart from the tables, so a table and an operator for the same target can both be called
// "phong 1".
int s_iNextOperatorNumber = 1;

// Joins target name, space and number, then advances the caller's counter: "phong" with the
// counter at 3 gives "phong 3" and leaves 4. The number is taken before the object is created, so
// a failed creation still uses it up.
KString NumberedName(const char *pTargetName, int &pCounter)
{
    KString lName(pTargetName);
    lName += ' ';
    lName += pCounter++;
    return lName;
}

// The shared search behind the lookups by target name and type. The member pointer selects which
// text property is compared, so the numbered object name plays no part. With duplicates the
// earliest connected source in index order wins.
template <typename T>
T *FirstSourceWithText(const KPqxProperty &pRoot, KPqxTypedProperty<KString, ePqxString> T::*pMember,
                       const char *pName)
{
    const KString lName(pName);
    const int lCount = pRoot.GetSrcObjectCountOfClass(T::ClassId);
    for (int i = 0; i < lCount; ++i) {
        T *lObject = KPqxCast<T>(pRoot.GetSrcObjectOfClass(T::ClassId, i));
        if (lObject && (lObject->*pMember).Get() == lName)
            return lObject;
    }
    return nullptr;
}

} // namespace

bool KPqxImplementation::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    const KString lEmpty;
    ShaderLanguage.DefineWithDefault(this, DTKString, "ShaderLanguage", pForceSet, KString("MentalRaySL"));
    ShaderLanguageVersion.DefineWithDefault(this, DTKString, "ShaderLanguageVersion", pForceSet, lEmpty);
    RenderAPI.DefineWithDefault(this, DTKString, "RenderAPI", pForceSet, KString("MentalRay"));
    RenderAPIVersion.DefineWithDefault(this, DTKString, "RenderAPIVersion", pForceSet, lEmpty);
    RootBindingName.DefineWithDefault(this, DTKString, "RootBindingName", pForceSet, lEmpty);
    // Unlike the properties above, this one has no member variable; `GetConstants` finds it again
    // by its name, so the two strings must stay equal.
    KPqxProperty::CreateOnObject(this, DTCompound, "Constants", "", true);
    return true;
}

KPqxProperty KPqxImplementation::GetConstants() const
{
    return FindProperty("Constants", true);
}

// Creates the table, fills in its target texts and connects it last. `RootBindingName` is not
// touched, so a caller who wants this table as the root has to set that property to the target
// name.
KPqxBindingTable *KPqxImplementation::AddNewTable(const char *pTargetName, const char *pTargetType)
{
    const KString lName = NumberedName(pTargetName, s_iNextTableNumber);
    KPqxDocument *lDocument = GetDocument();
    KPqxBindingTable *lTable = lDocument ? KPqxBindingTable::Create(lDocument, lName.BufferConst())
                                         : KPqxBindingTable::Create(GetPqxSdkManager(), lName.BufferConst());
    if (!lTable)
        return nullptr;
    lTable->TargetName.Set(KString(pTargetName));
    lTable->TargetType.Set(KString(pTargetType));
    // The connection is what makes the table visible to the count and to every getter here, since
    // they search only the sources of `RootProperty`.
    RootProperty.ConnectSrcObject(lTable);
    return lTable;
}

int KPqxImplementation::GetTableCount() const
{
    return RootProperty.GetSrcObjectCountOfClass(KPqxBindingTable::ClassId);
}

KPqxBindingTable *KPqxImplementation::GetTable(int pIndex)
{
    // The index runs over tables alone: with a table, an operator and a table connected, index 1
    // is the second table.
    return KPqxCast<KPqxBindingTable>(RootProperty.GetSrcObjectOfClass(KPqxBindingTable::ClassId, pIndex));
}

const KPqxBindingTable *KPqxImplementation::GetTable(int pIndex) const
{
    // Casting away const is acceptable because the lookup only reads; the const return type puts
    // the restriction back for the caller. The other const overloads work the same way.
    return const_cast<KPqxImplementation *>(this)->GetTable(pIndex);
}

KPqxBindingTable *KPqxImplementation::GetTableByTargetName(const char *pName)
{
    return FirstSourceWithText(RootProperty, &KPqxBindingTable::TargetName, pName);
}

const KPqxBindingTable *KPqxImplementation::GetTableByTargetName(const char *pName) const
{
    return const_cast<KPqxImplementation *>(this)->GetTableByTargetName(pName);
}

KPqxBindingTable *KPqxImplementation::GetTableByTargetType(const char *pName)
{
    return FirstSourceWithText(RootProperty, &KPqxBindingTable::TargetType, pName);
}

const KPqxBindingTable *KPqxImplementation::GetTableByTargetType(const char *pName) const
{
    return const_cast<KPqxImplementation *>(this)->GetTableByTargetType(pName);
}

KPqxBindingTable *KPqxImplementation::GetRootTable()
{
    // Matched against each table's "TargetName", not its object name: the root text must be
    // "phong", not "phong 1".
    return GetTableByTargetName(RootBindingName.Get().BufferConst());
}

const KPqxBindingTable *KPqxImplementation::GetRootTable() const
{
    return const_cast<KPqxImplementation *>(this)->GetRootTable();
}

KPqxBindingOperator *KPqxImplementation::AddNewBindingOperator(const char *pTargetName, const char *pFunctionName)
{
    const KString lName = NumberedName(pTargetName, s_iNextOperatorNumber);
    KPqxBindingOperator *lOperator = KPqxBindingOperator::Create(GetPqxSdkManager(), lName.BufferConst());
    if (!lOperator)
        return nullptr;
    // Both texts are set before the operator is connected, so a lookup by target name finds it
    // complete.
    lOperator->FunctionName.Set(KString(pFunctionName));
    lOperator->TargetName.Set(KString(pTargetName));
    RootProperty.ConnectSrcObject(lOperator);
    return lOperator;
}

int KPqxImplementation::GetBindingOperatorCount() const
{
    // Tables are sources of the same root property; the class filter keeps them out of this count.
    return RootProperty.GetSrcObjectCountOfClass(KPqxBindingOperator::ClassId);
}

KPqxBindingOperator *KPqxImplementation::GetOperatorByTargetName(const char *pName)
{
    return FirstSourceWithText(RootProperty, &KPqxBindingOperator::TargetName, pName);
}

const KPqxBindingOperator *KPqxImplementation::GetOperatorByTargetName(const char *pName) const
{
    return const_cast<KPqxImplementation *>(this)->GetOperatorByTargetName(pName);
}

KPqxBindingTable *KPqxImplementation::AsBindingTable(KPqxObject *pObject)
{
    return KPqxCast<KPqxBindingTable>(pObject);
}

KPqxBindingOperator *KPqxImplementation::AsBindingOperator(KPqxObject *pObject)
{
    return KPqxCast<KPqxBindingOperator>(pObject);
}

} // namespace pqxsdk_2012_0
