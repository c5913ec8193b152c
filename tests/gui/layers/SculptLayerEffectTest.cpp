// What the sculpt page's commands do to the surface: after each command the active level's
// positions are the base positions plus each remaining visible layer's offsets times its
// strength, one undo brings the positions back, the view is redrawn, and the neighbouring
// level takes the change over when the user steps to it.
#include "LayerPanelFixture.h"

#include "MeshChange.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "support/ClassRegistryScope.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/SymmetryFixtures.h"

#include <QtCore/QItemSelectionModel>
#include <QtGui/QAction>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>

#include <functional>
#include <vector>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;
using Positions = std::vector<Vector>;

Positions PositionsOf(const XSubdivisionLevel &cLevel)
{
    Positions a(cLevel.VertexCount());
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        a[v] = cLevel.VertexPosition(v);
    return a;
}

/// The first vertex where the two differ by more than the tolerance, as a message.
testing::AssertionResult Same(const Positions &aActual, const Positions &aExpected, float fTolerance = 1e-4f)
{
    if (aActual.size() != aExpected.size())
        return testing::AssertionFailure() << aActual.size() << " vertices, not " << aExpected.size();
    for (size_t v = 0; v < aActual.size(); ++v)
        if ((aActual[v] - aExpected[v]).Length() > fTolerance)
            return testing::AssertionFailure() << "vertex " << v << " is at (" << aActual[v].x << ", " << aActual[v].y
                                               << ", " << aActual[v].z << "), not (" << aExpected[v].x << ", "
                                               << aExpected[v].y << ", " << aExpected[v].z << ")";
    return testing::AssertionSuccess();
}

/// A cube with levels 0 to 2 and the sculpting level active, the panel over it; layers A and
/// B sculpted on that level (B on top, active and current in the panel), their strokes
/// overlapping on a few vertices.
class SculptLayerEffect : public LayerPanelFixture
{
public:
    SculptLayerEffect() { m_pPanel = NewPanel(); }
    ~SculptLayerEffect() override { Dismantle(); }

    /// The mesh subdivided twice; the user steps from the finest level to the given one.
    void Build(unsigned iLevel, const PlainMesh &cMesh = Cube())
    {
        Dismantle();
        m_pOwn = std::make_unique<XGeometry>();
        m_pOwn->AddLevel(MakeLevel(cMesh).release(), false);
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(m_pOwn->GetHighestLevel()->MapNextLevel(true));
        m_pKept = m_pGeometry;
        m_pGeometry = m_pOwn.get();
        Services().m_cScene.m_aGeometryList << m_pGeometry;
        // The scene knows the levels by number, as undo steps name them.
        for (XSubdivisionLevel *p = m_pGeometry->GetLowestLevel(); p; p = p->NextLevel(false))
        {
            m_aLevelIDs.push_back(s_iNextLevelID++);
            Services().m_cScene.AddLevel(p, m_aLevelIDs.back());
        }
        Interface().SetActiveGeometry(m_pGeometry);
        m_pLevel = LevelOf(*m_pGeometry, iLevel);
        m_pGeometry->SetActiveLevel(m_pGeometry->GetHighestLevel());
        EXPECT_TRUE(m_pGeometry->ChangeActiveLevel(m_pLevel));
        m_aBase = PositionsOf(*m_pLevel);
        m_aBelow = PositionsOf(m_pLevel->LevelBelow() ? *m_pLevel->LevelBelow() : *m_pLevel);

        m_pA = AddSculptLayer(QStringLiteral("A"));
        m_pB = AddSculptLayer(QStringLiteral("B"));
        m_aOffsetA = Sculpt(*m_pA, 0, Vector(0.0f, 0.0f, 0.25f));
        m_aOffsetB = Sculpt(*m_pB, 2, Vector(0.125f, 0.0f, 0.0f));
        m_pGeometry->SetActiveLayer(m_pB);
        CombinedLayerDialog::RefreshAll(0);
        m_pPanel->SwitchToSystem(0);
        MakeCurrent(m_pB);
    }
    void Dismantle()
    {
        if (!m_pOwn)
            return;
        Interface().ClearUndoHistory();
        Interface().SetActiveGeometry(m_pKept);
        Services().m_cScene.m_aGeometryList.removeAll(m_pOwn.get());
        for (const int iID : m_aLevelIDs)
            Services().m_cScene.AddLevel(nullptr, iID);
        m_aLevelIDs.clear();
        m_pGeometry = m_pKept;
        CombinedLayerDialog::RefreshAll(0);
        m_pOwn.reset();
    }
    static XSubdivisionLevel *LevelOf(const XGeometry &cGeometry, unsigned i)
    {
        XSubdivisionLevel *p = cGeometry.GetLowestLevel();
        while (p && i-- > 0)
            p = p->NextLevel(false);
        return p;
    }
    /// A stroke on the layer as the brush makes it: the stroke's start locks the layer to the
    /// level, four vertices from the first one move by the offset through the layer's records
    /// of the open change, and the change's end stores its undo step. The offsets the layer
    /// now holds, per vertex of the level.
    Positions Sculpt(Layer3D &cLayer, unsigned iFirst, const Vector &cOffset)
    {
        EXPECT_TRUE(cLayer.LockToLevel(m_pLevel));
        m_pGeometry->SetActiveSculptLayer(&cLayer);
        LayerLevel *pData = cLayer.FindLayerLevel(m_pLevel);
        Positions aOffsets(m_pLevel->VertexCount());
        std::unique_ptr<MeshChange> pChange(m_pLevel->StartChange());
        for (unsigned v = iFirst; v < iFirst + 4; ++v)
        {
            const unsigned i = pChange->Add(v, 0, true).m_iLayerVertex;
            pData->SetVertexDelta(i, v, pData->VertexDelta(i) + cOffset, true);
            aOffsets[v] = cOffset;
        }
        pChange->Finish(true, false);
        return aOffsets;
    }
    void MakeCurrent(const Layer3D *pLayer)
    {
        const LayerModel &m = *m_pPanel->SculptModel();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.layer(m.index(r, 0)) == pLayer)
            {
                m_pPanel->SculptView()->setCurrentIndex(m.index(r, 0));
                m_pPanel->SculptView()->selectionModel()->select(
                    m.index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
    }
    /// Clicks the eye of the layer's row as the view does: the cell first takes the new value.
    void ClickEye(const Layer3D *pLayer, bool bVisible)
    {
        LayerModel &m = *m_pPanel->SculptModel();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.layer(m.index(r, 0)) == pLayer)
            {
                m.setData(m.index(r, 2), int(bVisible), Qt::EditRole);
                m_pPanel->Clicked(m.index(r, 2));
                return;
            }
        ADD_FAILURE() << "no row for the layer";
    }
    void Undo()
    {
        detail::UndoBuffers cBuffers{&Interface().Undo(), &Interface().Redo()};
        detail::ReplayOperations(cBuffers, Interface().Undo());
    }
    /// Base positions plus factor × offsets of each of the two strokes.
    Positions Expected(float fA, float fB) const
    {
        Positions a = m_aBase;
        for (size_t v = 0; v < a.size(); ++v)
            a[v] = a[v] + m_aOffsetA[v] * fA + m_aOffsetB[v] * fB;
        return a;
    }
    /// The positions the layers' records give: base plus, for each visible layer locked to
    /// the level, strength × mask × offset of its records.
    Positions FromRecords() const
    {
        Positions a = m_aBase;
        for (unsigned i = 0; i < m_pGeometry->LayerCount(); ++i)
        {
            const auto *pLayer = dynamic_cast<const Layer3D *>(m_pGeometry->Layer(i));
            if (!pLayer || !pLayer->Visible() || pLayer->m_pLock.Value() != m_pLevel)
                continue;
            const LayerLevel *pData = pLayer->FindLayerLevel(m_pLevel);
            for (uint32_t r = 0; pData && r < pData->m_iRecordCount; ++r)
            {
                const LayerLevel::VertexData &cRecord = pData->m_aRecords[r];
                a[cRecord.m_iVertex] = a[cRecord.m_iVertex] + cRecord.m_vDelta * (cRecord.m_fMask * pLayer->Transparency());
            }
        }
        return a;
    }
    QStringList Names() const
    {
        QStringList a;
        for (unsigned i = 0; i < m_pGeometry->LayerCount(); ++i)
            a << m_pGeometry->Layer(i)->Name();
        return a;
    }

    CombinedLayerDialog *m_pPanel = nullptr;
    std::unique_ptr<XGeometry> m_pOwn;
    XGeometry *m_pKept = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    Layer3D *m_pA = nullptr;
    Layer3D *m_pB = nullptr;
    Positions m_aBase, m_aBelow, m_aOffsetA, m_aOffsetB;
    std::vector<int> m_aLevelIDs;
    static inline int s_iNextLevelID = 7000;
};

TEST_F(SculptLayerEffect, EachCommandMovesTheActiveLevelAsTheRecordsSayAndUndoesInOneStep)
{
    struct Case
    {
        const char *m_pName;
        std::function<void(SculptLayerEffect &)> m_fCommand;
        float m_fA, m_fB;   ///< the strokes' share of the surface afterwards
        bool m_bRedraws;    ///< the surface changes, so the view must be redrawn
    };
    const auto Strength = [](float fPercent) {
        return [fPercent](SculptLayerEffect &t) { t.m_pPanel->OnOpacityChangedSculpt(fPercent); };
    };
    const Case aCases[] = {
        {"strength 0", Strength(0.0f), 1.0f, 0.0f, true},
        {"strength 0.5", Strength(50.0f), 1.0f, 0.5f, true},
        {"strength 0, then 1",
         [](SculptLayerEffect &t) {
             t.m_pPanel->OnOpacityChangedSculpt(0.0f);
             t.m_pPanel->OnOpacityChangedSculpt(100.0f);
         },
         1.0f, 1.0f, true},
        {"eye off", [](SculptLayerEffect &t) { t.ClickEye(t.m_pB, false); }, 1.0f, 0.0f, true},
        {"eye off, then on",
         [](SculptLayerEffect &t) {
             t.ClickEye(t.m_pB, false);
             t.ClickEye(t.m_pB, true);
         },
         1.0f, 1.0f, true},
        {"delete", [](SculptLayerEffect &t) { t.m_pPanel->OnDeleteItemSculpt(); }, 1.0f, 0.0f, true},
        {"duplicate", [](SculptLayerEffect &t) { t.m_pPanel->OnDuplicateSculpt(); }, 1.0f, 2.0f, true},
        {"half strength, then merge visible",
         [](SculptLayerEffect &t) {
             t.m_pPanel->OnOpacityChangedSculpt(50.0f);
             t.m_pPanel->OnMergeVisibleSculpt();
         },
         1.0f, 0.5f, false},
        {"flatten", [](SculptLayerEffect &t) { t.m_pPanel->OnFlattenSculpt(); }, 1.0f, 1.0f, false},
    };
    for (const unsigned iLevel : {0u, 2u})
        for (const Case &c : aCases)
        {
            SCOPED_TRACE(testing::Message() << c.m_pName << " at level " << iLevel);
            Build(iLevel);
            ASSERT_TRUE(Same(PositionsOf(*m_pLevel), Expected(1.0f, 1.0f))) << "the strokes";

            const size_t iRedraws = Services().m_cScene.m_aRedrawModes.size();
            const size_t iStores = Interface().m_aStores.size();
            c.m_fCommand(*this);
            ASSERT_GT(Interface().m_aStores.size(), iStores) << "the command stored its step";

            EXPECT_TRUE(Same(PositionsOf(*m_pLevel), Expected(c.m_fA, c.m_fB)));
            if (m_pGeometry->LayerCount() != 0)
            {
                EXPECT_TRUE(Same(PositionsOf(*m_pLevel), FromRecords())) << "the records say otherwise";
            }
            if (c.m_bRedraws)
            {
                EXPECT_GT(Services().m_cScene.m_aRedrawModes.size(), iRedraws) << "the view is redrawn";
            }
        }
}

TEST_F(SculptLayerEffect, UndoOfEachSurfaceChangeBringsThePositionsBack)
{
    struct Case
    {
        const char *m_pName;
        std::function<void(SculptLayerEffect &)> m_fCommand;
    };
    const Case aCases[] = {
        {"strength 0", [](SculptLayerEffect &t) { t.m_pPanel->OnOpacityChangedSculpt(0.0f); }},
        {"eye off", [](SculptLayerEffect &t) { t.ClickEye(t.m_pB, false); }},
        {"delete", [](SculptLayerEffect &t) { t.m_pPanel->OnDeleteItemSculpt(); }},
        {"duplicate", [](SculptLayerEffect &t) { t.m_pPanel->OnDuplicateSculpt(); }},
        {"merge visible", [](SculptLayerEffect &t) { t.m_pPanel->OnMergeVisibleSculpt(); }},
        {"flatten", [](SculptLayerEffect &t) { t.m_pPanel->OnFlattenSculpt(); }},
    };
    for (const unsigned iLevel : {0u, 2u})
        for (const Case &c : aCases)
        {
            SCOPED_TRACE(testing::Message() << c.m_pName << " at level " << iLevel);
            Build(iLevel);
            const QStringList aNames = Names();
            c.m_fCommand(*this);
            Undo();
            EXPECT_TRUE(Same(PositionsOf(*m_pLevel), Expected(1.0f, 1.0f)));
            EXPECT_EQ(Names(), aNames);
            EXPECT_TRUE(Same(PositionsOf(*m_pLevel), FromRecords())) << "the restored records say otherwise";
        }
}

TEST_F(SculptLayerEffect, FlipAndMirrorMoveTheSurfaceWithTheMovedRecords)
{
    QAction cX(QStringLiteral("X"));
    cX.setData(0);
    for (const unsigned iLevel : {0u, 2u})
        for (const bool bMirror : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (bMirror ? "mirror" : "flip") << " at level " << iLevel);
            Build(iLevel, CentredGrid(4, 4));
            // The topological axis is set on the lowest level; the finer ones derive theirs.
            XSubdivisionLevel *pLowest = m_pGeometry->GetLowestLevel();
            const auto [a, b] = SeedsAcross(*pLowest, 0);
            ASSERT_TRUE(pLowest->InitSymmetry(a, b));
            // The mirror copies the side of the selected faces (x below 0) onto the other one.
            for (unsigned f = 0; bMirror && f < m_pLevel->FaceCount(); ++f)
                if (FaceCentroid(*m_pLevel, f).x < 0.0f)
                    m_pLevel->SetFaceSelected(f, true, false, false);
            const Positions aBefore = PositionsOf(*m_pLevel);
            const size_t iStores = Interface().m_aStores.size();
            if (bMirror)
                m_pPanel->OnMirrorSculpt(&cX);
            else
                m_pPanel->OnFlipSculpt(&cX);
            ASSERT_EQ(Interface().m_aStores.size(), iStores + 1)
                << "one step; the status line says: "
                << (Services().m_cApplication.m_aStatus.empty() ? std::string() : Services().m_cApplication.m_aStatus.back().m_sText.toStdString());
            EXPECT_FALSE(Same(PositionsOf(*m_pLevel), aBefore)) << "the surface changed";
            EXPECT_TRUE(Same(PositionsOf(*m_pLevel), FromRecords()));
            Undo();
            EXPECT_TRUE(Same(PositionsOf(*m_pLevel), aBefore));
            EXPECT_TRUE(Same(PositionsOf(*m_pLevel), FromRecords()));
        }
}

TEST_F(SculptLayerEffect, FreezeFromTheActiveLayerLeavesTheSurfaceAndFreezesItsStrokes)
{
    ClassRegistryScope cScope;
    new ClassDesc(MeshFreezer::StaticClass(), MeshFreezer::StaticClass(), QStringLiteral("RecordingFreezer"),
                  QStringLiteral("Recording Freezer"), &CreateInstancesOf<RecordingFreezer>, 1000, 0);
    // The dialog answered with a straight curve: contrast 0.5, midpoint 0.5.
    const GUI::ModalDialogRunner fBefore = GUI::SetModalDialogRunner([](QDialog &cDialog) {
        for (QLineEdit *pEdit : cDialog.findChildren<QLineEdit *>())
            pEdit->setText(QStringLiteral("0.5"));
        return int(QDialog::Accepted);
    });
    for (const unsigned iLevel : {0u, 2u})
    {
        SCOPED_TRACE(testing::Message() << "level " << iLevel);
        Build(iLevel);
        RecordingFreezer::s_aFrozen.clear();
        m_pPanel->OnFreezeFromSculpt();
        EXPECT_TRUE(Same(PositionsOf(*m_pLevel), Expected(1.0f, 1.0f)));
        // B's strokes all have the same length: with a straight curve each weighs 1.
        const std::vector<float> &aFrozen = RecordingFreezer::s_aFrozen[m_pLevel];
        ASSERT_EQ(aFrozen.size(), size_t(m_pLevel->VertexCount()));
        for (unsigned v = 0; v < aFrozen.size(); ++v)
            EXPECT_EQ(aFrozen[v], m_aOffsetB[v].Length() > 0.0f ? 1.0f : 0.0f) << "vertex " << v;
    }
    GUI::SetModalDialogRunner(fBefore);
}

TEST_F(SculptLayerEffect, TheNextLevelTakesTheChangeOver)
{
    // Level 0 at strength 0 is the base again, so the level above must be its own base too;
    // at 0.5 the level above follows by the subdivision of the half offsets, which a second
    // cube whose level 0 was moved by hand shows.
    for (const float fStrength : {0.0f, 0.5f})
    {
        SCOPED_TRACE(testing::Message() << "strength " << fStrength);
        Build(0);
        XSubdivisionLevel *pAbove = LevelOf(*m_pGeometry, 1);
        m_pPanel->OnOpacityChangedSculpt(fStrength * 100.0f);

        XGeometry cHand;
        cHand.AddLevel(MakeLevel(Cube()).release(), false);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(cHand.GetHighestLevel()->MapNextLevel(true));
        cHand.SetActiveLevel(cHand.GetLowestLevel());
        const Positions aMoved = Expected(1.0f, fStrength);
        for (unsigned v = 0; v < aMoved.size(); ++v)
            cHand.GetLowestLevel()->VertexPosition(v) = aMoved[v];
        cHand.GetLowestLevel()->ApplyChanges(false);

        ASSERT_TRUE(m_pGeometry->ChangeActiveLevel(pAbove));
        EXPECT_TRUE(Same(PositionsOf(*pAbove), PositionsOf(*LevelOf(cHand, 1))));
    }
}

TEST_F(SculptLayerEffect, TheLevelBelowTakesTheFadedVerticesOver)
{
    Build(2);
    XSubdivisionLevel *pBelow = m_pLevel->LevelBelow();
    m_pPanel->OnOpacityChangedSculpt(50.0f);
    const Positions aFine = PositionsOf(*m_pLevel);
    ASSERT_TRUE(m_pGeometry->ChangeActiveLevel(pBelow));
    // The vertices the fade moved carry their new place down; those no layer moved keep theirs.
    const Positions aCoarse = PositionsOf(*pBelow);
    for (unsigned v = 0; v < aCoarse.size(); ++v)
    {
        if (m_aOffsetB[v].Length() > 0.0f)
        {
            EXPECT_TRUE(Same({aCoarse[v]}, {aFine[v]})) << "faded vertex " << v;
        }
        else if (m_aOffsetA[v].Length() == 0.0f)
        {
            EXPECT_TRUE(Same({aCoarse[v]}, {m_aBelow[v]})) << "vertex " << v;
        }
    }
}

TEST_F(SculptLayerEffect, DuplicateAndNewLayerAreNamedAlike)
{
    Build(0);
    m_pA->SetName(QStringLiteral("Sculpt Layer 1"));
    m_pB->SetName(QStringLiteral("Sculpt Layer 2"));
    m_pPanel->OnDuplicateSculpt();
    m_pPanel->OnNewLayerSculpt();
    QStringList aNames = Names();
    aNames.sort();
    EXPECT_EQ(aNames, (QStringList{"Sculpt Layer 1", "Sculpt Layer 2", "Sculpt Layer 3", "Sculpt Layer 4"}));
}

TEST_F(SculptLayerEffect, TheLevelColumnShowsTheLock)
{
    Build(2);
    AddSculptLayer(QStringLiteral("Free"));
    CombinedLayerDialog::RefreshAll(0);
    const LayerModel &m = *m_pPanel->SculptModel();
    QStringList aLevels;
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.layer(m.index(r, 0)))
            aLevels << m.layer(m.index(r, 0))->Name() + QLatin1Char('=') + m.data(m.index(r, 4)).toString();
    EXPECT_EQ(aLevels, (QStringList{"Free=", "B=2", "A=2"}));
    EXPECT_EQ(m.headerData(4, Qt::Horizontal).toString(), QStringLiteral("L"));
}

TEST_F(SculptLayerEffect, ALockRefusalLeavesTheStatusLineWithItsCause)
{
    const auto Shown = [this] {
        const auto &aStatus = Services().m_cApplication.m_aStatus;
        return aStatus.empty() ? QString() : QStringLiteral("%1 %2").arg(aStatus.back().m_iType).arg(aStatus.back().m_sText);
    };
    // Merging while another level is active is refused; back on the locked level it is not.
    Build(2);
    m_pGeometry->SetActiveLevel(LevelOf(*m_pGeometry, 0));
    m_pPanel->OnMergeVisibleSculpt();
    EXPECT_EQ(Shown(), QStringLiteral("2 Locked layers can be adjusted on the active level only!"));
    CombinedLayerDialog::RefreshAll(0);
    EXPECT_EQ(Shown(), QStringLiteral("2 Locked layers can be adjusted on the active level only!")) << "the cause holds";
    m_pGeometry->SetActiveLevel(m_pLevel);
    CombinedLayerDialog::RefreshAll(0);
    EXPECT_EQ(Shown(), QStringLiteral("0 "));

    // Mirroring an unlocked layer is refused until the layer is locked to the active level;
    // a message that replaced the refusal stays.
    Layer3D *pFree = AddSculptLayer(QStringLiteral("Free"));
    m_pGeometry->SetActiveLayer(pFree);
    m_pPanel->OnMirrorSculpt(nullptr);
    EXPECT_EQ(Shown(), QStringLiteral("2 Layer must be locked to the active level for Mirroring."));
    ASSERT_TRUE(pFree->LockToLevel(m_pLevel));
    CombinedLayerDialog::RefreshAll(0);
    EXPECT_EQ(Shown(), QStringLiteral("0 "));
    m_pGeometry->SetActiveLevel(LevelOf(*m_pGeometry, 0));
    m_pPanel->OnMirrorSculpt(nullptr);
    Services().m_cApplication.SetStatus(QStringLiteral("done"), 0);
    m_pGeometry->SetActiveLevel(m_pLevel);
    CombinedLayerDialog::RefreshAll(0);
    EXPECT_EQ(Shown(), QStringLiteral("0 done"));
}

} // namespace
} // namespace kalvex::test
