/*
 * Calls each operation of the base node class expecting an error, then checks what its factory
 * returns for different counts, the parents of the class descriptions, and the plug-in's
 * preferences. The preference test registers first and then searches the registered variables, so
 * it depends on the Preferences object existing before the registration call. Both the key a
 * variable is stored under and the label it is shown with are compared.
 */
#include "AttributeInstance.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"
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
    // The class name stands on both sides of the expected text because the object is of the base
    // class itself, so the declaring class and the derived class are the same.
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
    // The cast comes before the indexing because pArray[i] steps by the size of the pointer's own
    // type, and delete[] needs that type to be the one the array was made with.
    auto *pArray = dynamic_cast<UVGeneratorNode *>(UVGeneratorNode::CreateInstances(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pArray[i].RuntimeClass(), UVGeneratorNode::StaticClass());
    delete[] pArray;
    EXPECT_EQ(UVGeneratorNode::StaticClass()->Parent(0), TreeNode::StaticClass());
    EXPECT_EQ(UVGenerator::StaticClass()->FileVersion(), 2);
    EXPECT_EQ(UVGenerator::StaticClass()->Parent(0), UVGeneratorNode::StaticClass());
}

TEST(PtexcanvasPreferences, RegisteredWithTheirDefaults)
{
    // Reuses the kernel's preferences when they exist. The static keeps the object for the rest of
    // the run.
    static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
    ptexcanvas::RegisterPreferences();
    // The second call must not add entries again: duplicates would be counted below and take
    // iFound from 5 to 10.
    ptexcanvas::RegisterPreferences();
    struct Case
    {
        const char *m_pKey;
        const char *m_pCategory;
        const char *m_pLabel;
        const char *m_pShownCategory;
        int m_iDefault;
    };
    const Case aCases[] = {
        {"Do not show PTEX Help", "", "Do not show PTEX Help", "", 0},
        {"Create UVs bias", "Paint", "Create UVs bias", "Paint", 0},
        {"Max UV grid dimension", "Paint", "Max grid dimension", "Paint", 7},
        {"Use BSP Tree For PTEX UVs", "Paint", "Use BSP Tree For PTEX UVs", "Paint", 1},
        {"PTEX Tile size", "Paint", "PTEX Tile size", "Paint", 2048},
    };
    int iFound = 0;
    for (const Attribute *pAttribute : s_pPreferences->RegisteredVariables())
        for (const Case &c : aCases)
            if (const auto *pRecord = dynamic_cast<const RegisteredAttribute *>(pAttribute);
                pRecord && pRecord->VariableName() == QLatin1String(c.m_pKey))
            {
                ++iFound;
                EXPECT_EQ(pRecord->VariableCategory(), QLatin1String(c.m_pCategory)) << c.m_pKey;
                EXPECT_EQ(pAttribute->Name(), QLatin1String(c.m_pLabel)) << c.m_pKey;
                EXPECT_EQ(pAttribute->Category(), QLatin1String(c.m_pShownCategory)) << c.m_pKey;
                const auto *pBool = dynamic_cast<const AttributeInstance<bool> *>(pAttribute);
                const auto *pInt = dynamic_cast<const AttributeInstance<int> *>(pAttribute);
                ASSERT_TRUE(pBool || pInt) << c.m_pKey;
                // A bool is compared as 0 or 1, so one integer column serves both kinds of
                // variable.
                EXPECT_EQ(pBool ? int(pBool->Value()) : pInt->Value(), c.m_iDefault) << c.m_pKey;
            }
    EXPECT_EQ(iFound, 5);
    EXPECT_EQ(ptexcanvas::BaseFaceExponent, 6);
}
