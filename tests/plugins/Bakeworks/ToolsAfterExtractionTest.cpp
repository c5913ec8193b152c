// The tools on a source after a map extraction, as the user goes on: the occlusion map
// extracted from level 2 of a plane (onto a second plane just behind it), finished, cancelled
// from the run's window or failed, then a drag of the Faces tool over the plane with the
// pointer selects the faces under the drag.
#include "app/mainwindow/PaintOnScreenFixture.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/Utilizer.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Transformation.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

enum class End
{
    Finished,
    Cancelled,
    Failed
};

void PrintTo(End e, std::ostream *pStream)
{
    *pStream << (e == End::Finished ? "finished" : e == End::Cancelled ? "cancelled" : "failed");
}

class ToolsAfterExtraction : public PaintOnScreen, public ::testing::WithParamInterface<End>
{
protected:
    /// The occlusion map of the source onto the target, as the maps menu makes the operation.
    std::unique_ptr<Mapper> OcclusionOperation(SubdivisionLevel *pTarget, SubdivisionLevel *pSource, int iSize,
                                               const QString &sQuality)
    {
        auto *pOperation = dynamic_cast<Mapper *>(Kernel()->CreateClassInstance(ClassDesc::ByName(QStringLiteral("Mapper"))));
        if (!pOperation)
            return nullptr;
        std::unique_ptr<Mapper> pOwned(pOperation);
        pOperation->SetTargetCount(1);
        pOperation->SetTarget(0, pTarget);
        pOperation->SetSourceCount(1);
        pOperation->SetSource(0, pSource);
        pOperation->SetMapWidth(iSize);
        pOperation->SetMapHeight(iSize);
        dynamic_cast<ImageLayout *>(pOperation->Layout())->m_bShowProgressDlg.SetValue(false, Attribute::tfSilent);
        for (Component *pComponent : pOperation->m_aComponents)
            pComponent->m_bEnabled.SetValue(false, Attribute::tfSilent);
        Component *pOcclusion = pOperation->ComponentByClassName(QStringLiteral("AOBakerComponent"));
        if (!pOcclusion)
            return nullptr;
        pOcclusion->m_bEnabled.SetValue(true, Attribute::tfSilent);
        pOcclusion->AttributeByID(QStringLiteral("quality"))->SetFromString(sQuality);
        pOcclusion->m_pUtilizer->m_sFileMask.SetValue(TemporaryFolder() + QStringLiteral("/ao.tif"), Attribute::tfSilent);
        return pOwned;
    }
};

QPushButton *ShownCancel()
{
    for (QWidget *pWindow : QApplication::topLevelWidgets())
        if (pWindow->isVisible())
            if (auto *pButton = pWindow->findChild<QPushButton *>(QStringLiteral("CancelBtn")); pButton && pButton->isVisible())
                return pButton;
    return nullptr;
}

} // namespace

TEST_P(ToolsAfterExtraction, AFacesDragOnTheSourceSelectsTheFacesUnderIt)
{
    const End eEnd = GetParam();
    std::string sWhy;
    if (!StartWithPlane(16, true, sWhy))
        GTEST_SKIP() << sWhy;
    ASSERT_TRUE(m_pGeometry->SubdivideActiveLevel());
    ASSERT_TRUE(m_pGeometry->SubdivideActiveLevel());
    XSubdivisionLevel *pSource = m_pGeometry->GetActiveLevel();
    ASSERT_EQ(pSource->Index(), 2u);
    ASSERT_TRUE(pSource->FaceComponents() & Topology::compFaceID);

    // The target: a second plane just behind the source, or far away for a run whose texels
    // find no source (which fails it).
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, WritePlane(TemporaryFolder() + QStringLiteral("/target.obj"), 4)), nullptr);
    auto *pTarget = dynamic_cast<XGeometry *>(Kernel()->Scene()->Geometry(1));
    ASSERT_NE(pTarget, nullptr);
    pTarget->Transformation()->SetPosition(eEnd == End::Failed ? Vector(500.0f, 0.0f, 0.0f) : Vector(0.0f, 0.0f, -0.01f));
    m_pWindow->Interface()->SetActiveGeometry(m_pGeometry);
    QApplication::processEvents();

    // A run to cancel is long: a large map at the finest quality.
    const bool bCancel = eEnd == End::Cancelled;
    std::unique_ptr<Mapper> pOperation = OcclusionOperation(pTarget->GetLevel(0), pSource, bCancel ? 2048 : 64,
                                                            bCancel ? QStringLiteral("3") : QStringLiteral("0"));
    ASSERT_NE(pOperation, nullptr);
    bool bCancelShown = false;
    if (bCancel)
    {
        // Cancel on the run's window, at its first chance to handle events.
        QTimer::singleShot(200, [&] {
            if (QPushButton *pCancel = ShownCancel())
            {
                bCancelShown = true;
                QTest::mouseClick(pCancel, Qt::LeftButton);
            }
        });
    }
    QString sRaised;
    bool bResult = false;
    try
    {
        bResult = pOperation->Execute(eEnd == End::Cancelled);
    }
    catch (Error *pError)
    {
        sRaised = pError->Message();
        pError->Discard();
    }
    EXPECT_EQ(bResult, eEnd == End::Finished);
    EXPECT_EQ(sRaised, eEnd == End::Failed ? QStringLiteral("Map extraction failed.") : QString());
    if (eEnd == End::Cancelled)
    {
        EXPECT_TRUE(bCancelShown) << "the run was over before its Cancel was pressed";
        EXPECT_TRUE(LogText().contains(QStringLiteral("Map extraction cancelled.")));
    }
    EXPECT_TRUE(pSource->FaceComponents() & Topology::compFaceID) << "the source has its face identifiers back";

    // The Faces tool, chosen in its tray, dragged across the middle of the plane.
    GUI::MTray *pTray = TrayHolding(QStringLiteral("Faces"));
    ASSERT_NE(pTray, nullptr);
    ASSERT_TRUE(ClickTrayItem(*pTray, QStringLiteral("Faces")));
    QApplication::processEvents();
    m_pWindow->Interface()->SetBrushSize(0.1f);
    ASSERT_EQ(pSource->SelectedFaceCount(), 0u);
    PointerDrag({ViewPoint(-0.5f, 0.0f), ViewPoint(0.0f, 0.0f), ViewPoint(0.5f, 0.0f)});
    Screenshot(*m_pView, OutputFolder() + QStringLiteral("/faces-after-extraction.png"));
    unsigned iUnder = 0, iFar = 0;
    for (unsigned f = 0; f < pSource->FaceCount(); ++f)
    {
        if (!pSource->IsFaceSelected(f))
            continue;
        Vector cCentre(0.0f, 0.0f, 0.0f);
        for (unsigned k = 0; k < 4; ++k)
            cCentre += pSource->QuadVertexPosition(f, k) * 0.25f;
        // The drag's way, widened by a brush radius (the plane's default brush is 0.1 across).
        const bool bOnTheWay = std::fabs(cCentre.x) < 0.7f && std::fabs(cCentre.y) < 0.3f;
        (bOnTheWay ? iUnder : iFar) += 1;
    }
    EXPECT_GT(iUnder, 20u) << "the drag selects the faces under it";
    EXPECT_EQ(iFar, 0u) << "and only those";
}

INSTANTIATE_TEST_SUITE_P(Runs, ToolsAfterExtraction, ::testing::Values(End::Finished, End::Cancelled, End::Failed));

} // namespace kalvex::test
