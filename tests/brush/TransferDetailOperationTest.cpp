/*
 * Checks a class whose settings must be overridden before they can be used. The first test makes
 * objects through CreateInstances and compares runtime classes; the second runs a table of setters
 * and getters that must each raise the not-overridden error, then asks the same object to execute.
 * In both tests the caller owns what the factory returns.
 */
#include "TransferDetailOperation.h"
#include "support/ExpectError.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

TEST(TransferDetailOperation, FactoryMakesOneOrAnArrayOfTheInterfaceItself)
{
    EXPECT_EQ(TransferDetailOperation::StaticClass()->Name(), QStringLiteral("TransferDetailOperation"));
    EXPECT_EQ(TransferDetailOperation::StaticClass()->Parent(0), Operation::StaticClass());
    EXPECT_EQ(TransferDetailOperation::StaticClass()->FileVersion(), 0);
    // Counts 0 and 1 must both give one object that plain delete can free, since unique_ptr
    // releases it that way.
    for (unsigned iCount : {0u, 1u})
    {
        std::unique_ptr<Node> pOne(TransferDetailOperation::CreateInstances(iCount));
        EXPECT_EQ(pOne->RuntimeClass(), TransferDetailOperation::StaticClass()) << iCount;
    }
    // Indexing and delete[] need a pointer of the elements' own class; stepping through a Node
    // pointer would be undefined.
    auto *pThree = dynamic_cast<TransferDetailOperation *>(TransferDetailOperation::CreateInstances(3));
    ASSERT_NE(pThree, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pThree[i].RuntimeClass(), TransferDetailOperation::StaticClass());
    delete[] pThree;
}

TEST(TransferDetailOperation, EverySettingRefusesUntilAPlugInSuppliesIt)
{
    // Declared before the node, so the services outlive it.
    ServiceFixture cServices;
    std::unique_ptr<Node> pNode(TransferDetailOperation::CreateInstances(1));
    auto &o = dynamic_cast<TransferDetailOperation &>(*pNode);
    struct Case
    {
        // Bare method name; the loop puts the class in front, so "SearchMethod" is expected as
        // "kalvex::TransferDetailOperation::SearchMethod".
        const char *m_pOperation;
        std::function<void()> m_fCall;
    };
    // The lambdas delay each call, so nothing is raised while the table is being built.
    const Case aCases[] = {
        {"SetSourceGeometry", [&] { o.SetSourceGeometry(nullptr); }},
        {"SetTargetGeometry", [&] { o.SetTargetGeometry(nullptr); }},
        {"SetSearchDistance", [&] { o.SetSearchDistance(1.0f); }},
        {"SearchDistance", [&] { o.SearchDistance(); }},
        {"SetTransferOntoNewLayer", [&] { o.SetTransferOntoNewLayer(true); }},
        {"TransferOntoNewLayer", [&] { o.TransferOntoNewLayer(); }},
        {"SetTransferSculptLayers", [&] { o.SetTransferSculptLayers(true); }},
        {"TransferSculptLayers", [&] { o.TransferSculptLayers(); }},
        {"SetTransferJointWeights", [&] { o.SetTransferJointWeights(true); }},
        {"TransferJointWeights", [&] { o.TransferJointWeights(); }},
        {"SetSelectDirtyRegions", [&] { o.SetSelectDirtyRegions(true); }},
        {"SelectDirtyRegions", [&] { o.SelectDirtyRegions(); }},
        {"SetTestBothSides", [&] { o.SetTestBothSides(true); }},
        {"TestBothSides", [&] { o.TestBothSides(); }},
        {"SetSearchMethod", [&] { o.SetSearchMethod(2); }},
        {"SearchMethod", [&] { o.SearchMethod(); }},
        {"SetTargetSubdivisionLevel", [&] { o.SetTargetSubdivisionLevel(3); }},
        {"TargetSubdivisionLevel", [&] { o.TargetSubdivisionLevel(); }},
    };
    for (const Case &c : aCases)
        ExpectNotOverridden(c.m_fCall, QStringLiteral("kalvex::TransferDetailOperation::") + QLatin1String(c.m_pOperation),
                            QStringLiteral("TransferDetailOperation"));
    // The refused calls left the operation as it was: nothing to execute, no window.
    EXPECT_FALSE(o.ExecuteAndInvert());
    EXPECT_EQ(o.CreatePropertiesWindow(nullptr, true), nullptr);
}
