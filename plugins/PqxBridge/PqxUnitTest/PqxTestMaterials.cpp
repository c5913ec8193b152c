#include "PqxTestMaterials.h"

#include "ClassDesc.h"
#include "Material.h"

namespace kalvex::pqxselftest {

void ForEachMaterialClass(const std::function<void(const ClassDesc &)> &fVisit)
{
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        if (pClass != Material::StaticClass() && pClass->IsDerivedFrom(Material::StaticClass()))
            fVisit(*pClass);
}

bool IsStandardMaterialClass(const ClassDesc &cClass)
{
    return cClass.Name() == QLatin1String(s_pStandardMaterialClass);
}

Material *CreateMaterialOf(const ClassDesc &cClass)
{
    Node *pNode = cClass.CreateInstances(1);
    auto *pMaterial = dynamic_cast<Material *>(pNode);
    if (!pMaterial)
        delete pNode;
    return pMaterial;
}

Material *CreateStandardMaterial()
{
    Material *pFound = nullptr;
    ForEachMaterialClass([&](const ClassDesc &cClass) {
        if (!IsStandardMaterialClass(cClass))
            return;
        // A material made before for an earlier class of that name is given up.
        delete pFound;
        pFound = CreateMaterialOf(cClass);
    });
    return pFound;
}

} // namespace kalvex::pqxselftest
