// A Sculpt stroke as the program makes one: the built plug-in loaded by the plug-in loader,
// its Sculpt tool selected, dabs placed by the ray-casting picker and handed on through the
// brush framework's BeginStroke, MouseMove and EndStroke, then one undo through the undo
// buffers and the operation factory. This program does not link the plug-in.
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Plugin.h"
#include "Preferences.h"
#include "SurfacePoint.h"
#include "app/PluginLoader.h"
#include "brush/Operations/OperationFactory.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/SceneTestSupport.h"
#include "support/RayCastPicker.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kalvex::test {

// Control runs from the loader to the registered tool, then through twelve dabs and a single
// replay of the undo buffer. The positions copied before the stroke serve twice: to measure what
// moved, and to prove that the replay brought everything back.
TEST(BriskcarveStroke, LoadedSculptToolRaisesATriangleSphereAndOneUndoRestoresIt)
{
    SceneFixture f;
    auto pPreferences = std::make_unique<Preferences>();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    ASSERT_TRUE(
        QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/Briskcarve.kvp"), cFolder.filePath(QStringLiteral("Briskcarve.kvp"))));
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("Briskcarve")), nullptr) << "the test must not link the plug-in";
    detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')});
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("Briskcarve"));
    ASSERT_NE(pClass, nullptr);
    // Without a matching record nothing is initialised here, and the search below then ends at the
    // null check on pSculpt.
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Brisk Carve"))
            cPlugin.m_pInitialize();
    BrushConfiguration *pSculpt = nullptr;
    // The tool is searched by class and identifier, not by index, because its place depends on
    // what was registered before it. Identifier 0 is Sculpt.
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
        if (BrushOperation::Configuration(i)->OperationClass() == pClass && BrushOperation::Configuration(i)->ID() == 0)
            pSculpt = BrushOperation::Configuration(i);
    ASSERT_NE(pSculpt, nullptr);
    std::unique_ptr<BrushOperation> pBrush(dynamic_cast<BrushOperation *>(pClass->CreateInstances(1)));
    ASSERT_NE(pBrush, nullptr);
    pBrush->SetActiveConfiguration(pSculpt);

    Mesh *pLevel = f.AddGeometry(TriangleSphere(24, 48))->GetHighestLevel();
    pLevel->RecalculateNormals(true);
    // These are copies, so the stroke cannot change them along with the mesh.
    std::vector<Vector> aBefore;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        aBefore.push_back(pLevel->VertexPosition(v));

    RayCastPicker cPicker;
    pBrush->BeginStroke(pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    // The angle runs from 0.05 to 0.05 + 0.08 * 11 = 0.93 radians, so the dabs follow an arc
    // instead of piling up on one spot.
    for (int i = 0; i < 12; ++i)
    {
        // Rays from outside towards a point near the centre, in no coordinate plane.
        const float fAngle = 0.05f + 0.08f * float(i);
        SurfacePoint cPoint;
        ASSERT_TRUE(cPicker.PickSegment(Vector(3.0f * std::cos(fAngle), 3.0f * std::sin(fAngle), 0.5f),
                                        Vector(0.01f, -0.02f, 0.15f), cPoint));
        BrushOperation::StrokeSample &cSample = BrushOperation::CurrentSample();
        // The sample is shared state reached by reference. Resetting it first keeps values of the
        // previous dab from leaking into this one.
        cSample = BrushOperation::StrokeSample();
        cSample.m_pSurfacePoint = &cPoint;
        cSample.m_cPosition = cPoint.WorldPosition();
        cSample.m_fSize = 0.3f;
        cSample.m_fRawStrength = 1.0f;
        cSample.m_fStrengthFactor = 0.05f;
        // A new box for each dab, so the check below shows that this dab filled it and not an
        // earlier one.
        AxisAlignedBoundingBox cDirty;
        pBrush->MouseMove(0.0f, 0.0f, 1.0f, 0.0f, cDirty);
        // cPoint ends with this pass of the loop, so the shared sample must not keep its address.
        cSample.m_pSurfacePoint = nullptr;
        EXPECT_LT(cDirty.low.x, cDirty.high.x) << "dab " << i << " reports its region";
    }
    pBrush->EndStroke();

    unsigned iMoved = 0;
    double fOutward = 0.0;
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
    {
        const Vector &p = pLevel->VertexPosition(v);
        // Checked before the sums, as a single NaN would spoil fOutward for the whole mesh.
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (p != aBefore[v])
        {
            ++iMoved;
            // The change in distance from the origin is positive for a vertex pushed outwards:
            // from 1.00 to 1.02 adds 0.02.
            fOutward += p.Length() - aBefore[v].Length();
        }
    }
    EXPECT_GT(iMoved, 10u);
    // With no moved vertex this is 0.0 / 0.0, a NaN, and the comparison fails as well.
    EXPECT_GT(fOutward / double(iMoved), 0.0) << "Sculpt raises the surface";

    OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
    detail::UndoBuffers cBuffers{&f.m_cServices.m_cInterface.Undo(), &f.m_cServices.m_cInterface.Redo()};
    // One replay has to take back all twelve dabs, so the stroke must have been recorded as one
    // step.
    detail::ReplayOperations(cBuffers, f.m_cServices.m_cInterface.Undo());
    for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
        EXPECT_EQ(pLevel->VertexPosition(v), aBefore[v]) << "vertex " << v;
    // The sample outlives this test, so it is left in its starting state.
    BrushOperation::CurrentSample() = BrushOperation::StrokeSample();
}

} // namespace kalvex::test
