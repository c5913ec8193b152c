#include "Ptexcanvas/UVGenerator.h"
#include "Ptexcanvas/UVGeneratorNode.h"
#include "support/ExpectError.h"

#include <functional>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

TEST(UVGeneratorNode, EveryOperationRaisesTheNotOverriddenError)
{
    UVGeneratorNode cNode;
    const std::pair<const char *, std::function<void()>> aCases[] = {
        {"FaceSize", [&] { cNode.FaceSize(0); }},
        {"FaceSizeExponent", [&] { cNode.FaceSizeExponent(0); }},
        {"SetFaceSize", [&] { cNode.SetFaceSize(0, 1, 1); }},
        {"FaceOrientation", [&] { cNode.FaceOrientation(0); }},
        {"FaceUVPosition", [&] { cNode.FaceUVPosition(0); }},
        {"FaceUVSize", [&] { cNode.FaceUVSize(0); }},
        {"FaceUVArea", [&] { cNode.FaceUVArea(0); }},
        {"UVTileSize", [&] { cNode.UVTileSize(); }},
        {"SetUVTileSize", [&] { cNode.SetUVTileSize(1024); }},
        {"GenerateUVs", [&] { cNode.GenerateUVs(false, Vector(0, 0, 0), -1); }},
    };
    for (const auto &[pName, fCall] : aCases)
        ExpectError(fCall, QStringLiteral("Pure virtual function UVGeneratorNode::%1 is not overriden in derived class UVGeneratorNode")
                               .arg(QLatin1String(pName)));
}

TEST(UVGeneratorNode, FactoryMakesOneObjectBelowTwoAndAnArrayOtherwise)
{
    for (unsigned iCount : {0u, 1u})
    {
        std::unique_ptr<Node> pNode(UVGeneratorNode::CreateInstances(iCount));
        ASSERT_TRUE(dynamic_cast<UVGeneratorNode *>(pNode.get()));
        EXPECT_EQ(pNode->RuntimeClass()->Name(), QStringLiteral("UVGeneratorNode"));
    }
    auto *pArray = dynamic_cast<UVGeneratorNode *>(UVGeneratorNode::CreateInstances(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pArray[i].RuntimeClass(), UVGeneratorNode::StaticClass());
    delete[] pArray;
    EXPECT_EQ(UVGeneratorNode::StaticClass()->Parent(0), TreeNode::StaticClass());
    EXPECT_EQ(UVGenerator::StaticClass()->FileVersion(), 2);
    EXPECT_EQ(UVGenerator::StaticClass()->Parent(0), UVGeneratorNode::StaticClass());
}
