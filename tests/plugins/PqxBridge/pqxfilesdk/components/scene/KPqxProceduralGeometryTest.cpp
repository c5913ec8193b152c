// Procedural geometries: a plain geometry of type 0, also under its run-time class.
#include "scene/KPqxProceduralGeometry.h"

#include "PropertyTable.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_procedural_geometry_test {

// Compares the property names of a procedural geometry with those of one plain geometry: first for
// the built-in class, then for an object of a class registered at run time, so neither may add a
// property of its own.
class PqxProceduralGeometry : public ManagedObjects
{
};

TEST_F(PqxProceduralGeometry, AGeometryWithNothingOfItsOwn)
{
    KPqxProceduralGeometry *lProcedural = KPqxProceduralGeometry::Create(mManager, "procedural");
    ASSERT_NE(lProcedural, nullptr);
    EXPECT_EQ(lProcedural->GetAttributeType(), 0);
    KPqxObject *lGeometry = mManager->CreateObject(KPqxGeometry::ClassId, "geometry");
    ASSERT_NE(lGeometry, nullptr);
    EXPECT_EQ(PropertyNames(lProcedural), PropertyNames(lGeometry));

    // The new class names the procedural geometry as its parent and uses its Allocate. The object
    // is therefore of that C++ type while it reports the new id, and Is() must still find the
    // geometry class among its parents.
    const KPqxClassId lRuntime = mManager->RegisterClass(
        "ORVTProceduralGeometryDefinition", KPqxProceduralGeometry::ClassId, &KPqxProceduralGeometry::Allocate);
    KPqxObject *lDefinition = mManager->CreateObject(lRuntime, "definition");
    ASSERT_NE(dynamic_cast<KPqxProceduralGeometry *>(lDefinition), nullptr);
    EXPECT_EQ(lDefinition->GetRuntimeClassId(), lRuntime);
    EXPECT_TRUE(lDefinition->Is(KPqxGeometry::ClassId));
    EXPECT_EQ(PropertyNames(lDefinition), PropertyNames(lGeometry));
}

} // namespace pqx_procedural_geometry_test
