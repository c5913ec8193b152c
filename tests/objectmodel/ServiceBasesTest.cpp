// The bases that plug-ins implement: what each operation does when a derived class did not
// supply it, and how the framework obtains an implementation.
#include "Error.h"
#include "MeshFreezer.h"
#include "MeshRenderer.h"
#include "MeshSelector.h"
#include "Selector.h"
#include "SurfaceSmoother.h"
#include "TangentGenerator.h"
#include "TextureUnprojector.h"
#include "Transformation.h"
#include "TransformationPalette.h"
#include "VertexDataProvider.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;
using kalvex::test::ExpectNotOverridden;

namespace {

// The interface itself, as a derived class that supplies nothing would leave it.
struct BareTransformation : Transformation
{
};

// A plug-in's freezer that registers under its own name and supplies nothing.
class ProbeFreezer : public MeshFreezer
{
    // Declares the static descriptor s_cMyClass, which is defined below the namespace. The table
    // in the first test expects errors from this class to carry its own name.
    KALVEX_DECLARE_CLASS(ProbeFreezer)
};

// A plug-in's selector, registered by the test that needs it.
struct ProbeSelector : MeshSelector
{
};

} // namespace

// A static object, so this descriptor is constructed during static initialization. The one for
// ProbeSelector is created inside its test instead, because that test first needs to see the state
// without it.
ClassDesc ProbeFreezer::s_cMyClass(MeshFreezer::StaticClass(), MeshFreezer::StaticClass(), "ProbeFreezer", "Probe Freezer",
                                   &ProbeFreezer::CreateInstances, 0, 0);

// Each case calls one operation on an object whose class does not supply it. ExpectNotOverridden
// is given two names for the error: the qualified operation, which names the class that declares
// it, and the class name of the object the call was made on.
TEST(ServiceBases, OperationsToSupplyRaiseTheNotOverriddenError)
{
    MeshRenderer cRenderer;
    VertexDataProvider cProvider;
    TangentGenerator cGenerator;
    SurfaceSmoother cSmoother;
    MeshFreezer cFreezer;
    // The one object here whose class name differs from the class in the operation: Freeze is
    // inherited, so the operation stays kalvex::MeshFreezer::Freeze while the class name is
    // ProbeFreezer.
    ProbeFreezer cProbeFreezer;
    MeshSelector cSelector;
    TextureUnprojector cUnprojector;
    // BareTransformation declares no descriptor of its own, so its cases expect the name of its
    // base, Transformation.
    BareTransformation cTransformation;
    TransformationPalette cPalette;
    // This and the following values only fill argument lists. Each call in the table is expected
    // to raise an error, so nothing is read back from them.
    unsigned iA = 0, iB = 0;
    const Vector cV;
    const Matrix cM;
    AxisAlignedBoundingBox cBox;
    Store<unsigned int> aFaces("test faces");

    struct Case
    {
        // The lambdas capture the objects above by reference, so a case may only be run while
        // those locals exist, as the loop below does.
        std::function<void()> m_fCall;
        // Holds namespace, class and operation but no argument types, so both SetRotation cases
        // expect the same string, and so do both AddRotation cases.
        const char *m_pOperation;
        // Given without the namespace, unlike the operation.
        const char *m_pClassName;
    };
    // The argument types matter where an operation is listed twice: a Matrix or a Vector selects
    // the SetRotation to call, and 1.0f or true the AddRotation. The null pointers and zero
    // indices are enough because the error is expected in place of any work on them. A new
    // operation that derived classes have to supply needs a line of its own here, since nothing
    // collects them automatically.
    const Case aCases[] = {
        {[&] { cRenderer.SetMesh(nullptr); }, "kalvex::MeshRenderer::SetMesh", "MeshRenderer"},
        {[&] { cRenderer.Render(nullptr, false, nullptr, cBox); }, "kalvex::MeshRenderer::Render", "MeshRenderer"},
        {[&] { cRenderer.RenderData(nullptr, 1, nullptr); }, "kalvex::MeshRenderer::RenderData", "MeshRenderer"},
        {[&] { cRenderer.DecodeData(1, iA, iB); }, "kalvex::MeshRenderer::DecodeData", "MeshRenderer"},
        {[&] { cRenderer.SetLODLevel(1.0f); }, "kalvex::MeshRenderer::SetLODLevel", "MeshRenderer"},
        {[&] { cRenderer.LODLevel(); }, "kalvex::MeshRenderer::LODLevel", "MeshRenderer"},
        {[&] { cRenderer.ActiveUVArea(); }, "kalvex::MeshRenderer::ActiveUVArea", "MeshRenderer"},
        {[&] { cRenderer.SetWireFrameMode(true); }, "kalvex::MeshRenderer::SetWireFrameMode", "MeshRenderer"},
        {[&] { cRenderer.WireFrameMode(); }, "kalvex::MeshRenderer::WireFrameMode", "MeshRenderer"},
        {[&] { cRenderer.SetColorMode(true); }, "kalvex::MeshRenderer::SetColorMode", "MeshRenderer"},
        {[&] { cRenderer.ColorMode(); }, "kalvex::MeshRenderer::ColorMode", "MeshRenderer"},
        {[&] { cRenderer.SetWireLevel(1); }, "kalvex::MeshRenderer::SetWireLevel", "MeshRenderer"},
        {[&] { cRenderer.WireLevel(); }, "kalvex::MeshRenderer::WireLevel", "MeshRenderer"},
        {[&] { cRenderer.SetTextureCoordinateMode(true); }, "kalvex::MeshRenderer::SetTextureCoordinateMode", "MeshRenderer"},
        {[&] { cRenderer.TextureCoordinateMode(); }, "kalvex::MeshRenderer::TextureCoordinateMode", "MeshRenderer"},
        {[&] { cRenderer.SetTangentMode(true); }, "kalvex::MeshRenderer::SetTangentMode", "MeshRenderer"},
        {[&] { cRenderer.TangentMode(); }, "kalvex::MeshRenderer::TangentMode", "MeshRenderer"},
        {[&] { cRenderer.SetFacetedMode(true); }, "kalvex::MeshRenderer::SetFacetedMode", "MeshRenderer"},
        {[&] { cRenderer.FacetedMode(); }, "kalvex::MeshRenderer::FacetedMode", "MeshRenderer"},
        {[&] { cProvider.ComponentCount(); }, "kalvex::VertexDataProvider::ComponentCount", "VertexDataProvider"},
        {[&] { cProvider.Component(0); }, "kalvex::VertexDataProvider::Component", "VertexDataProvider"},
        {[&] { cProvider.VertexData(0, 0); }, "kalvex::VertexDataProvider::VertexData", "VertexDataProvider"},
        {[&] { cProvider.SetVertexData(0, 0, 0, nullptr); }, "kalvex::VertexDataProvider::SetVertexData", "VertexDataProvider"},
        {[&] { cProvider.DirtyVertexList(); }, "kalvex::VertexDataProvider::DirtyVertexList", "VertexDataProvider"},
        {[&] { cGenerator.ConvertToTangent(0, cV); }, "kalvex::TangentGenerator::ConvertToTangent", "TangentGenerator"},
        {[&] { cGenerator.ConvertToObject(0, cV); }, "kalvex::TangentGenerator::ConvertToObject", "TangentGenerator"},
        {[&] { cGenerator.LocalBase(0, 0); }, "kalvex::TangentGenerator::LocalBase", "TangentGenerator"},
        {[&] { cGenerator.SetNormalization(true); }, "kalvex::TangentGenerator::SetNormalization", "TangentGenerator"},
        {[&] { cSmoother.SmoothPosition(0, 0.5, 0.5); }, "kalvex::SurfaceSmoother::SmoothPosition", "SurfaceSmoother"},
        {[&] { cSmoother.SmoothNormal(0, 0.5, 0.5); }, "kalvex::SurfaceSmoother::SmoothNormal", "SurfaceSmoother"},
        {[&] { cSmoother.SmoothTextureCoordinate(0, 0.5, 0.5); }, "kalvex::SurfaceSmoother::SmoothTextureCoordinate", "SurfaceSmoother"},
        {[&] { cSmoother.SmoothTangent(0, 0.5, 0.5); }, "kalvex::SurfaceSmoother::SmoothTangent", "SurfaceSmoother"},
        {[&] { cFreezer.Freeze(nullptr, Store<float>("test amounts"), false); }, "kalvex::MeshFreezer::Freeze", "MeshFreezer"},
        {[&] { cProbeFreezer.Freeze(nullptr, Store<float>("test amounts"), false); }, "kalvex::MeshFreezer::Freeze", "ProbeFreezer"},
        {[&] { cSelector.Select(nullptr, true, aFaces, false); }, "kalvex::MeshSelector::Select", "MeshSelector"},
        {[&] { cUnprojector.DoUnproject(16, 16, false); }, "kalvex::TextureUnprojector::DoUnproject", "TextureUnprojector"},
        {[&] { cTransformation.TransformToWorld(cV, 1.0f); }, "kalvex::Transformation::TransformToWorld", "Transformation"},
        {[&] { cTransformation.TransformToLocal(cV, 1.0f); }, "kalvex::Transformation::TransformToLocal", "Transformation"},
        {[&] { cTransformation.LocalToWorldMatrix(); }, "kalvex::Transformation::LocalToWorldMatrix", "Transformation"},
        {[&] { cTransformation.WorldToLocalMatrix(); }, "kalvex::Transformation::WorldToLocalMatrix", "Transformation"},
        {[&] { cTransformation.SetLocalToWorldMatrix(cM); }, "kalvex::Transformation::SetLocalToWorldMatrix", "Transformation"},
        {[&] { cTransformation.Rotation(); }, "kalvex::Transformation::Rotation", "Transformation"},
        {[&] { cTransformation.SetRotation(cM); }, "kalvex::Transformation::SetRotation", "Transformation"},
        {[&] { cTransformation.SetRotation(cV); }, "kalvex::Transformation::SetRotation", "Transformation"},
        {[&] { cTransformation.AddRotation(cV, 1.0f); }, "kalvex::Transformation::AddRotation", "Transformation"},
        {[&] { cTransformation.AddRotation(cV, true); }, "kalvex::Transformation::AddRotation", "Transformation"},
        {[&] { cTransformation.Position(); }, "kalvex::Transformation::Position", "Transformation"},
        {[&] { cTransformation.SetPosition(cV); }, "kalvex::Transformation::SetPosition", "Transformation"},
        {[&] { cTransformation.Scale(); }, "kalvex::Transformation::Scale", "Transformation"},
        {[&] { cTransformation.SetScale(cV); }, "kalvex::Transformation::SetScale", "Transformation"},
        {[&] { cTransformation.Pivot(); }, "kalvex::Transformation::Pivot", "Transformation"},
        {[&] { cTransformation.SetPivot(cV); }, "kalvex::Transformation::SetPivot", "Transformation"},
        {[&] { cPalette.TransformationCount(); }, "kalvex::TransformationPalette::TransformationCount", "TransformationPalette"},
        {[&] { cPalette.Type(); }, "kalvex::TransformationPalette::Type", "TransformationPalette"},
        {[&] { cPalette.AsMatrix(0); }, "kalvex::TransformationPalette::AsMatrix", "TransformationPalette"},
        {[&] { cPalette.AsDualQuaternion(0); }, "kalvex::TransformationPalette::AsDualQuaternion", "TransformationPalette"},
    };
    for (const Case &cCase : aCases)
        ExpectNotOverridden(cCase.m_fCall, QString::fromLatin1(cCase.m_pOperation), QString::fromLatin1(cCase.m_pClassName));

    // The notifications and hooks that an implementation may leave out.
    EXPECT_NO_THROW(cRenderer.Initialize());
    // SetMesh raised an error above, so cRenderer has no mesh at this point. The base has to
    // accept these notifications, vertex numbers included, without one.
    EXPECT_NO_THROW(cRenderer.OnVertexPositionChange(3, 4));
    EXPECT_NO_THROW(cRenderer.OnVertexStateChange(3, 4));
    EXPECT_NO_THROW(cRenderer.OnMeshChange());
    // A renderer that does not override this counts as ready, so one that needs preparation first
    // has to override it and return false until then.
    EXPECT_TRUE(cRenderer.ReadyForClientRender());
    // The palette cannot even tell its TransformationCount, as the table shows, so the base
    // versions of both hooks must get by without it.
    EXPECT_NO_THROW(cPalette.SetupVertexProcessing());
    EXPECT_NO_THROW(cPalette.RestoreVertexProcessing());
}

// Follows one service from creation to use: the first request creates the child, the second finds
// it again, and calling it raises the error of the base. A plain TreeNode is enough to play the
// mesh, as the lookup works on tree nodes.
TEST(ServiceBases, MeshServicesAreCreatedAsChildrenOnDemand)
{
    // With no plug-in's generator registered, the mesh's child is the base, which cannot
    // produce a frame.
    TreeNode cMesh;
    // The argument true asks for the child to be created when there is none, which is the case for
    // a new cMesh. The cast gives null both for a missing child and for one of an unrelated class,
    // so the assertion below covers both.
    auto *pGenerator = dynamic_cast<TangentGenerator *>(cMesh.ChildByClass(TangentGenerator::StaticClass(), true));
    ASSERT_NE(pGenerator, nullptr);
    // Checks for exactly this class. An object of a derived generator would pass the cast above
    // but is not what is expected here.
    EXPECT_EQ(pGenerator->RuntimeClass(), TangentGenerator::StaticClass());
    // The same request must return the child that is already there. A second generator in the tree
    // would show up as a different address.
    EXPECT_EQ(cMesh.ChildByClass(TangentGenerator::StaticClass(), true), pGenerator);
    // The base behaves the same whether it was created by the tree or declared as a local, as in
    // the first test.
    ExpectNotOverridden([&] { pGenerator->LocalBase(2, 0); }, "kalvex::TangentGenerator::LocalBase", "TangentGenerator");
}

// The order of the steps is essential: the base has to be created before the descriptor of
// ProbeSelector exists, because the registration is not undone and affects every later
// CreateInstance in this process.
TEST(ServiceBases, MeshSelectorCreatesThePreferredSelector)
{
    // CreateInstance hands out a plain pointer and the caller owns the object, hence the
    // unique_ptr.
    std::unique_ptr<MeshSelector> pBase(MeshSelector::CreateInstance());
    ASSERT_NE(pBase, nullptr);
    // Nothing more specific is expected to be registered yet, so the base class itself is what
    // gets created.
    EXPECT_EQ(pBase->RuntimeClass(), MeshSelector::StaticClass());

    // A plug-in's selector registered later wins. Descriptors stay registered for the process.
    static const ClassDesc *s_pProbe =
        new ClassDesc(MeshSelector::StaticClass(), MeshSelector::StaticClass(), "ProbeSelector", "Probe Selector",
                      [](unsigned) -> Node * { return new ProbeSelector; }, 0, 0);
    // The descriptor above is held by a function-local static, which is initialized once, so
    // running this body again in the same process does not register a second one. The assertion
    // comes before the creation so that a wrong choice of class is told apart from a failed
    // creation.
    ASSERT_EQ(PreferredDescendant(MeshSelector::StaticClass()), s_pProbe);
    // The same call as at the start of the test; only the registration in between accounts for the
    // different result.
    std::unique_ptr<MeshSelector> pPreferred(MeshSelector::CreateInstance());
    // Asks for the C++ type because ProbeSelector declares no descriptor of its own, so
    // RuntimeClass() would not tell it from the base.
    EXPECT_NE(dynamic_cast<ProbeSelector *>(pPreferred.get()), nullptr);
}
