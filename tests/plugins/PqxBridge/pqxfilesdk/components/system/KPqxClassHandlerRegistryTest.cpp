// Handlers by class: the front, the back and an index, removal, and look-ups that fall back to
// the parent classes' lists.
#include "system/KPqxClassHandlerRegistry.h"

#include "core/manager/KPqxSdkManager.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxNodeAttribute.h"

#include "../../ManagedObjects.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pqxsdk_2012_0;
using namespace pqxsdk_2012_0::test;

namespace pqx_class_handler_registry_test {

// Drives the SDK manager's handler registry through one list and then through a derived class. The
// fixture lends addresses of its own ints as handlers, and the tests compare them as bare
// pointers. The insertions build up a single list that the look-ups and the removal afterwards
// depend on, so their order matters.
class KPqxClassHandlerRegistry : public ManagedObjects
{
protected:
    // Reads indices 0 to pCount - 1; asking for one more than there are shows the null past the
    // end.
    std::vector<void *> Handlers(const KPqxClassId &pClass, int pCount) const
    {
        std::vector<void *> lHandlers;
        for (int i = 0; i < pCount; ++i)
            lHandlers.push_back(mManager->GetClassHandlerRegistry()->GetHandler(pClass, i));
        return lHandlers;
    }
    int mHandlers[6] = {};
};

TEST_F(KPqxClassHandlerRegistry, InsertsAtFrontBackAndIndexAndFallsBackToParents)
{
    pqxsdk_2012_0::KPqxClassHandlerRegistry &lRegistry = *mManager->GetClassHandlerRegistry();
    void *a = &mHandlers[0], *b = &mHandlers[1], *c = &mHandlers[2], *d = &mHandlers[3], *e = &mHandlers[4];
    // The list grows as a, then b a (-3 puts b in front), then b c a (index 1), then b c a d
    // (index 3).
    EXPECT_TRUE(lRegistry.AddHandler(KPqxNodeAttribute::ClassId, a, -2));
    EXPECT_TRUE(lRegistry.AddHandler(KPqxNodeAttribute::ClassId, b, -3));
    EXPECT_TRUE(lRegistry.AddHandler(KPqxNodeAttribute::ClassId, c, 1));
    EXPECT_TRUE(lRegistry.AddHandler(KPqxNodeAttribute::ClassId, d, 3)) << "one past the end appends";
    // With four handlers in the list, 9 leaves a gap and -1 names no position, so both are
    // refused.
    EXPECT_FALSE(lRegistry.AddHandler(KPqxNodeAttribute::ClassId, e, 9));
    EXPECT_FALSE(lRegistry.AddHandler(KPqxNodeAttribute::ClassId, e, -1));
    EXPECT_FALSE(lRegistry.AddHandler(KPqxClassId(), e, -2));
    EXPECT_FALSE(lRegistry.AddHandler(KPqxNodeAttribute::ClassId, nullptr, -2));
    EXPECT_EQ(Handlers(KPqxNodeAttribute::ClassId, 5), (std::vector<void *>{b, c, a, d, nullptr}));

    // A mesh derives from the node attribute through the geometry.
    EXPECT_TRUE(lRegistry.AddHandler(KPqxGeometry::ClassId, e, -2));
    // The count covers the class's own list, although GetHandler finds inherited handlers.
    EXPECT_EQ(lRegistry.GetHandlerCount(KPqxMesh::ClassId), 0);
    // Index 0 is met by e in the geometry's list, which hides b; indices 1 to 3 come from the node
    // attribute's list at the same index.
    EXPECT_EQ(Handlers(KPqxMesh::ClassId, 5), (std::vector<void *>{e, c, a, d, nullptr}))
        << "an index the class's list lacks is looked for further up";
    EXPECT_EQ(lRegistry.GetHandler(KPqxMesh::ClassId, -1), nullptr);

    EXPECT_TRUE(lRegistry.RemoveHandler(KPqxNodeAttribute::ClassId, c));
    // The first removal closed the gap, so a and d moved down by one and c is no longer found.
    EXPECT_FALSE(lRegistry.RemoveHandler(KPqxNodeAttribute::ClassId, c));
    EXPECT_EQ(Handlers(KPqxNodeAttribute::ClassId, 4), (std::vector<void *>{b, a, d, nullptr}));
}

} // namespace pqx_class_handler_registry_test
