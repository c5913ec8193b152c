// The ten mesh service bases that plug-ins implement: their registration, their factories,
// their default bodies and the choice of the preferred implementation.
#include "Error.h"
#include "Kernel.h"
#include "Latticer.h"
#include "MeshFreezer.h"
#include "MeshRenderer.h"
#include "MeshSelector.h"
#include "Picker.h"
#include "ScreenSpacePicker.h"
#include "ShaderProgram.h"
#include "SurfaceSmoother.h"
#include "TangentGenerator.h"
#include "VertexDataProvider.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;
using kalvex::test::ExpectNotOverridden;

namespace {

/// A grid class that counts the initialisations of its objects.
class CountingLatticer : public Latticer
{
    // Has to supply both s_cMyClass and CreateInstances, because the descriptor definition and the
    // array test below use them and the class body declares neither itself.
    KALVEX_DECLARE_CLASS(CountingLatticer)

public:
    // Counts rather than sets a flag, so that a second initialisation of the same object shows as
    // 2 and a skipped one as 0.
    void Initialize() override { ++m_iInitialized; }
    int m_iInitialized = 0;
};

/// A selector class registered under the base with the priority; stays for the process.
const ClassDesc *RegisterSelector(const char *pName, int iVersion)
{
    // Constructing the descriptor is what registers it, which is why one caller can ignore the
    // returned pointer. Nothing deletes it, so the registry never holds a dangling entry. The
    // factory is that of the base, so a selector made through this descriptor is a plain
    // MeshSelector.
    return new ClassDesc(MeshSelector::StaticClass(), MeshSelector::StaticClass(), pName, pName,
                         &MeshSelector::CreateInstances, iVersion, 0);
}

} // namespace

// Version -1 lies below the 0 of Latticer itself, so under the highest-version rule this helper
// does not displace the base as the preferred grid class for other tests in the process.
ClassDesc CountingLatticer::s_cMyClass(Latticer::StaticClass(), Latticer::StaticClass(), "CountingLatticer",
                                       "Counting Latticer", &CountingLatticer::CreateInstances, -1, 0);

TEST(MeshServiceBase, RegisteredAsTheFrameworkLists)
{
    const struct
    {
        const ClassDesc *m_pClass;
        // The registered name, which need not be the bare C++ name: Picker is registered with its
        // namespace, the other nine without.
        const char *m_pName;
        const char *m_pDisplayName;
        const ClassDesc *m_pParent;
        // Whether TreeNode is among the ancestors. Here it agrees with the parent column, since
        // the parent is either TreeNode or Node.
        bool m_bTreeNode;
    } aCases[] = {
        {MeshRenderer::StaticClass(), "MeshRenderer", "Mesh Renderer", Node::StaticClass(), false},
        {VertexDataProvider::StaticClass(), "VertexDataProvider", "VertexDataProvider", TreeNode::StaticClass(), true},
        {TangentGenerator::StaticClass(), "TangentGenerator", "Tangent Generator", Node::StaticClass(), false},
        {Latticer::StaticClass(), "Latticer", "Latticer", TreeNode::StaticClass(), true},
        {SurfaceSmoother::StaticClass(), "SurfaceSmoother", "Surface Smoother", TreeNode::StaticClass(), true},
        {MeshFreezer::StaticClass(), "MeshFreezer", "MeshFreezer", Node::StaticClass(), false},
        {MeshSelector::StaticClass(), "MeshSelector", "MeshSelector", Node::StaticClass(), false},
        {Picker::StaticClass(), "kalvex::Picker", "Picker", Node::StaticClass(), false},
        {ScreenSpacePicker::StaticClass(), "ScreenSpacePicker", "Screen Space Picker", Node::StaticClass(), false},
        {ShaderProgram::StaticClass(), "ShaderProgram", "ShaderProgram", Node::StaticClass(), false},
    };
    for (const auto &c : aCases)
    {
        // Compares addresses, so the lookup by name has to give the very descriptor that
        // StaticClass returns and not an equal one.
        EXPECT_EQ(ClassDesc::ByName(QLatin1String(c.m_pName)), c.m_pClass) << c.m_pName;
        EXPECT_EQ(c.m_pClass->DisplayName(), QLatin1String(c.m_pDisplayName)) << c.m_pName;
        EXPECT_EQ(c.m_pClass->Parent(0), c.m_pParent) << c.m_pName;
        // A null second parent shows that the class has a single registered parent.
        EXPECT_EQ(c.m_pClass->Parent(1), nullptr) << c.m_pName;
        EXPECT_EQ(c.m_pClass->Version(), 0) << c.m_pName;
        EXPECT_EQ(c.m_pClass->FileVersion(), 0) << c.m_pName;
        EXPECT_EQ(c.m_pClass->IsDerivedFrom(TreeNode::StaticClass()), c.m_bTreeNode) << c.m_pName;

        // Every factory makes an object of its own class, one for 0 as for 1.
        for (int iCount : {0, 1})
        {
            // The smart pointer releases with plain delete, so for 0 and 1 the factory must use
            // plain new. An array of one would be released the wrong way.
            std::unique_ptr<Node> pNode(c.m_pClass->CreateInstances(iCount));
            ASSERT_NE(pNode, nullptr) << c.m_pName;
            EXPECT_EQ(pNode->RuntimeClass(), c.m_pClass) << c.m_pName;
        }
    }
}

TEST(MeshServiceBase, ArrayFactoryInitialisesEveryObjectOnce)
{
    Node *pFirst = CountingLatticer::CreateInstances(3);
    // The cast back to the concrete type is needed before indexing: stepping a Node pointer would
    // advance by the size of Node, and delete[] through a base pointer is undefined.
    auto *pLatticers = dynamic_cast<CountingLatticer *>(pFirst);
    ASSERT_NE(pLatticers, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pLatticers[i].m_iInitialized, 1) << i;
    delete[] pLatticers;

    std::unique_ptr<Node> pOne(CountingLatticer::CreateInstances(0));
    // The reference form of the cast throws on a wrong type, so no separate null check is needed.
    EXPECT_EQ(dynamic_cast<CountingLatticer &>(*pOne).m_iInitialized, 1);
}

TEST(MeshServiceBase, WithoutPluginTheBaseIsCreatedAndRaises)
{
    // With no registered descendant to prefer, the kernel falls back to the requested base class
    // itself instead of returning null.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(MeshFreezer::StaticClass()));
    auto *pFreezer = dynamic_cast<MeshFreezer *>(pNode.get());
    ASSERT_NE(pFreezer, nullptr);
    EXPECT_EQ(pFreezer->RuntimeClass(), MeshFreezer::StaticClass());
    ExpectNotOverridden([&] { pFreezer->Freeze(nullptr, Store<float>("test amounts"), false); }, "kalvex::MeshFreezer::Freeze",
                        "MeshFreezer");

    // The bases added with the grid and the pickers.
    Latticer cLatticer;
    Picker cPicker;
    ScreenSpacePicker cScreenPicker;
    alignas(16) unsigned char aResult[256] = {};
    SurfacePoint &cResult = *reinterpret_cast<SurfacePoint *>(aResult);
    const struct
    {
        // A std::function gives lambdas of different types one column. They capture the locals by
        // reference, so the table must not outlive this test.
        std::function<void()> m_fCall;
        const char *m_pOperation;
        // The registered name of the class, hence the namespace for Picker only.
        const char *m_pClassName;
    } aCases[] = {
        {[&] { cLatticer.LatticerCount(); }, "kalvex::Latticer::LatticerCount", "Latticer"},
        {[&] { cLatticer.LatticerLevel(0); }, "kalvex::Latticer::LatticerLevel", "Latticer"},
        {[&] { cLatticer.LatticerFaceIndex(0, 1, 2); }, "kalvex::Latticer::LatticerFaceIndex", "Latticer"},
        {[&] { cLatticer.LatticerVertexIndex(0, 1, 2); }, "kalvex::Latticer::LatticerVertexIndex", "Latticer"},
        {[&] { cLatticer.LatticerTCIndex(0, 1, 2); }, "kalvex::Latticer::LatticerTCIndex", "Latticer"},
        {[&] { cLatticer.LatticerIndexByFaceIndex(3); }, "kalvex::Latticer::LatticerIndexByFaceIndex", "Latticer"},
        {[&] { cPicker.SetMesh(nullptr); }, "kalvex::Picker::SetMesh", "kalvex::Picker"},
        {[&] { cPicker.Pick(Vector(), Vector(), false, cResult, 1.0f); }, "kalvex::Picker::Pick", "kalvex::Picker"},
        {[&] { cScreenPicker.SetFramebufferSize(64, 64); }, "kalvex::ScreenSpacePicker::SetFramebufferSize",
         "ScreenSpacePicker"},
        {[&] { cScreenPicker.Pick(nullptr, 1.0f, 2.0f, cResult); }, "kalvex::ScreenSpacePicker::Pick", "ScreenSpacePicker"},
    };
    for (const auto &c : aCases)
        ExpectNotOverridden(c.m_fCall, c.m_pOperation, c.m_pClassName);

    // The harmless defaults.
    MeshRenderer cRenderer;
    EXPECT_NO_THROW(cRenderer.Initialize());
    EXPECT_NO_THROW(cRenderer.OnVertexPositionChange(1, 2));
    EXPECT_NO_THROW(cRenderer.OnVertexStateChange(1, 2));
    EXPECT_NO_THROW(cRenderer.OnMeshChange());
    EXPECT_TRUE(cRenderer.ReadyForClientRender());
    ShaderProgram cProgram;
    // The base accepts the call without opening anything that could fail: a file that does not
    // exist and a null argument raise nothing, and the program number stays 0.
    EXPECT_NO_THROW(cProgram.CreateFromFile(QStringLiteral("missing.glsl"), ShaderProgram::Stage::Fragment, nullptr));
    EXPECT_EQ(cProgram.Program(), 0u);
    cProgram.SetName(QStringLiteral("toon"));
    ShaderProgram cCopy(cProgram);
    EXPECT_EQ(cCopy.Name(), QStringLiteral("toon"));
    // A copy takes over the name but receives an identity of its own.
    EXPECT_NE(cCopy.ID(), cProgram.ID());
}

TEST(MeshServiceBase, PreferredSelectorIsTheNewestOfTheHighestVersion)
{
    // Relative to what the process registered so far (the base, when this runs alone).
    const int iTop = PreferredDescendant(MeshSelector::StaticClass())->Version();
    // Ties with the current top. With iTop 0, the versions registered here are 0, 0, 1 and 0 in
    // turn, and the preferred class moves from first to second to higher, then stays.
    const ClassDesc *pFirst = RegisterSelector("FirstSelector", iTop);
    EXPECT_EQ(PreferredDescendant(MeshSelector::StaticClass()), pFirst);
    const ClassDesc *pSecond = RegisterSelector("SecondSelector", iTop);
    EXPECT_EQ(PreferredDescendant(MeshSelector::StaticClass()), pSecond);
    const ClassDesc *pHigher = RegisterSelector("HigherSelector", iTop + 1);
    // Registered last but with the lower version, so it shows that the version decides first and
    // the order of registration only breaks ties.
    RegisterSelector("LaterLowerSelector", iTop);
    EXPECT_EQ(PreferredDescendant(MeshSelector::StaticClass()), pHigher);
    // The kernel's method has to agree with the free function.
    EXPECT_EQ(Kernel()->PreferredDescendant(MeshSelector::StaticClass()), pHigher);
    std::unique_ptr<MeshSelector> pSelector(MeshSelector::CreateInstance());
    ASSERT_NE(pSelector, nullptr);
}
