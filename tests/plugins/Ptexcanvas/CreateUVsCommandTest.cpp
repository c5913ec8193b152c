// "Create UVs...": the checks and their messages, the question about existing UVs, the tile
// count offered, the tile size search on a scratch copy and the layout it leaves.
#include "PtexcanvasTestSupport.h"

#include "Ptexcanvas/CreateUVsCommand.h"
#include "app/Interactivity.h"
#include "scene/SceneTestSupport.h"
#include "support/paint/LayoutValidator.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Keeps title, text and the Ok button's text of every box and gives the set answer.
class RecordingBoxes : public detail::MessageBoxPresenter
{
public:
    // Installing hands back the presenter that was active before, and the destructor puts it back,
    // so these objects have to be destroyed in the reverse order of their creation.
    RecordingBoxes() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~RecordingBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }
    // The installed presenter is this object's address and its destructor undoes the installation,
    // so a copy would undo it a second time.
    RecordingBoxes(const RecordingBoxes &) = delete;
    RecordingBoxes &operator=(const RecordingBoxes &) = delete;
    int Present(QMessageBox &cBox) override
    {
        // The button is null when the box has no Ok button; the entry then ends with an empty
        // third field.
        const QAbstractButton *pOk = cBox.button(QMessageBox::Ok);
        m_aBoxes << cBox.windowTitle() + QLatin1Char('|') + cBox.text() + QLatin1Char('|') + (pOk ? pOk->text() : QString());
        // The answer is returned without running the box, so a test never waits for a user.
        return m_iAnswer;
    }
    QStringList m_aBoxes;
    int m_iAnswer = QMessageBox::Ok;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

/// A scene with one geometry made active, a recording tile count question and boxes.
struct CreateUVs
{
    // The geometry is made active here because the command takes no arguments and finds its model
    // through the scene. The question installed below captures `this`, which is why the struct
    // can't be copied.
    explicit CreateUVs(const PlainMesh &cMesh, unsigned iLevels = 1)
    {
        m_pGeometry = m_cScene.AddGeometry(cMesh, iLevels);
        m_cScene.m_pScene->SetActiveGeometry(m_pGeometry);
        m_fBefore = ptexcanvas::InstallTileCountQuestion([this](int iMaximum, int &outTiles) {
            m_aMaxima.push_back(iMaximum);
            // Recorded at the moment of asking, so that a test can tell a value set for the
            // duration of the command from the one left afterwards.
            m_aExponentsWhileAsked.push_back(ptexcanvas::BaseFaceExponent);
            outTiles = m_iTiles;
            // False stands for a cancelled question; the tile count has been filled in by then
            // either way.
            return m_bConfirm;
        });
    }
    ~CreateUVs() { ptexcanvas::InstallTileCountQuestion(std::move(m_fBefore)); }
    CreateUVs(const CreateUVs &) = delete;
    CreateUVs &operator=(const CreateUVs &) = delete;

    XSubdivisionLevel &Level0() const { return *m_pGeometry->GetLowestLevel(); }
    // Takes the first text of each message in the order shown, so comparing with a one-element
    // list also proves that nothing else was reported.
    QStringList Messages() const
    {
        QStringList a;
        for (const auto &c : m_cScene.m_cServices.m_cInterface.m_aHUDMessages)
            a << c.m_aTexts[0];
        return a;
    }
    // Returns copies, which stay comparable after the command has changed the level.
    std::vector<TC> TCs() const
    {
        std::vector<TC> a;
        for (unsigned t = 0; t < Level0().TCCount(); ++t)
            a.push_back(Level0().VertexTC(t));
        return a;
    }
    /// Gives level 0 one texture coordinate per vertex, its position scaled down.
    void GiveUVs() const { MapTCsFromPositions(Level0(), 0.01f); }

    // Members are built in this order and destroyed in reverse, so the previous box presenter is
    // back before the scene goes away.
    PtexcanvasSettings m_cSettings;
    SceneFixture m_cScene;
    RecordingBoxes m_cBoxes;
    XGeometry *m_pGeometry = nullptr;
    ptexcanvas::TileCountQuestion m_fBefore;
    // One entry per question asked; an empty list proves that the command ended before reaching
    // it.
    std::vector<int> m_aMaxima;
    std::vector<int> m_aExponentsWhileAsked;
    int m_iTiles = 1;
    bool m_bConfirm = true;
};

// Compared character for character with the message shown, markup and spelling included.
const QString s_sFailed =
    QStringLiteral("An error occured and UVs were not generated. <br> Please try creating UVs with different parameters");

} // namespace

TEST(CreateUVsCommand, FaceCountAndFirstTileSize)
{
    // 500 quads stored as triangle pairs count as 500 faces.
    std::unique_ptr<XMesh> pPairs = MakeXMesh(TriangleGrid(25, 20));
    // Marks the second triangle of each pair, f = 1, 3, 5 and so on. The 25 × 20 cells give 1000
    // triangles, and the 500 marked ones drop out of the count.
    for (unsigned f = 1; f < pPairs->FaceCount(); f += 2)
        pPairs->SetFakeTriangle(f, true);
    EXPECT_EQ(ptexcanvas::RealFaceCount(*pPairs), 500u);
    // Quads carry no such mark, so the 6 × 5 cells count as they are stored.
    EXPECT_EQ(ptexcanvas::RealFaceCount(*MakeXMesh(Grid(6, 5))), 30u);
    EXPECT_EQ(ptexcanvas::FirstTileSize(1000, 2), 1717);
}

// Each check runs in a scope of its own, so the scene, the question and the boxes of one are gone
// before the next installs its own.
TEST(CreateUVsCommand, ChecksEndTheCommandWithTheirMessages)
{
    {
        CreateUVs r(Grid(3, 2));
        r.m_cScene.m_pScene->SetActiveGeometry(nullptr);
        // The interface keeps an active geometry apart from the scene's, so both are cleared to
        // leave the command without a model.
        r.m_cScene.m_cServices.m_cInterface.SetActiveGeometry(nullptr);
        CreateUVsCommand();
        EXPECT_EQ(r.Messages(), QStringList{QStringLiteral("Please select a model")});
    }
    {
        CreateUVs r(Grid(3, 2));
        r.m_pGeometry->SetLocked(true);
        CreateUVsCommand();
        EXPECT_EQ(r.Messages(),
                  QStringList{QStringLiteral("The current model is locked. Please unlock it before creating UVs.")});
    }
    {
        CreateUVs r(Grid(3, 2), 2);
        // The geometry has two levels here; making the upper one active is what brings up this
        // message.
        r.m_pGeometry->SetActiveLevel(r.m_pGeometry->GetHighestLevel());
        CreateUVsCommand();
        EXPECT_EQ(r.Messages(), QStringList{QStringLiteral("Please step down to level 0 before creating UVs")});
    }
    {
        CreateUVs r(Grid(3, 2));
        r.Level0().SetPtexcanvasStatus(2);
        CreateUVsCommand();
        EXPECT_EQ(r.Messages(), QStringList{QStringLiteral("The current model is set up for PTEX painting and<br>cannot "
                                                           "have automatically generated UVs.<br>")});
        // The refusal comes before the tile count question, so no maximum was recorded.
        EXPECT_TRUE(r.m_aMaxima.empty());
    }
    {
        // Declining to replace existing UVs keeps them and asks nothing more.
        CreateUVs r(Grid(3, 2));
        r.GiveUVs();
        const std::vector<TC> aBefore = r.TCs();
        r.m_cBoxes.m_iAnswer = QMessageBox::Cancel;
        CreateUVsCommand();
        // The third field shows that the Ok button is relabelled to say what accepting does.
        EXPECT_EQ(r.m_cBoxes.m_aBoxes,
                  QStringList{QStringLiteral("Replace UVs?|The current model already has UVs. This operation will replace "
                                             "them with new ones.|Replace Existing UVs")});
        EXPECT_TRUE(r.Messages().isEmpty());
        EXPECT_TRUE(r.m_aMaxima.empty());
        EXPECT_EQ(r.TCs().size(), aBefore.size());
    }
}

TEST(CreateUVsCommand, LaysOutLevelZeroAtTheBestTileSize)
{
    CreateUVs r(Grid(6, 5));
    // Existing coordinates bring up the replace question, which the recorder accepts by default;
    // hence the single box expected below.
    r.GiveUVs();
    r.m_iTiles = 2;
    // Differs from the 6 expected while the question is open, so the test sees both the change and
    // the return to the old value.
    ptexcanvas::BaseFaceExponent = 4;
    const unsigned iGeometries = r.m_cScene.m_pScene->GeometryCount();
    CreateUVsCommand();
    EXPECT_EQ(r.m_cBoxes.m_aBoxes.size(), 1);
    // The largest count offered equals the face count: 6 × 5 = 30 quads, at least one for each
    // tile.
    EXPECT_EQ(r.m_aMaxima, std::vector<int>{30});
    EXPECT_EQ(r.m_aExponentsWhileAsked, std::vector<int>{6});
    EXPECT_EQ(ptexcanvas::BaseFaceExponent, 4);
    EXPECT_EQ(r.Messages(), QStringList{QStringLiteral("UVs have been created successfully")});
    EXPECT_EQ(r.m_cScene.m_pScene->GeometryCount(), iGeometries) << "the scratch copy is gone";
    ASSERT_TRUE(r.Level0().HasTC());
    // The validator gets no recorded positions, as the generator that would hold them is not left
    // under the level, and a border of 0.
    EXPECT_EQ(ValidateLayout(r.Level0(), 4096, 0, {}), QString());
    float fHighU = 0.0f;
    // Tiles lie side by side along u, the first covering 0 to 1, so a coordinate beyond 1 belongs
    // to the second.
    for (const TC &t : r.TCs())
        fHighU = std::max(fHighU, t.u);
    EXPECT_GT(fHighU, 1.0f) << "laid out into two tiles";
    // A layout run by itself sets this attribute to "true"; the command's result must not keep
    // that mark.
    EXPECT_NE(r.Level0().AttributeValue(QStringLiteral("isptexuvlayout")), QStringLiteral("true"));
    for (TreeNode *p = r.Level0().FirstChild(); p; p = p->NextSibling())
        EXPECT_EQ(dynamic_cast<UVGenerator *>(p), nullptr) << "no generator stays under the level";
}

// Covers two ways out after the replace question was accepted: the tile count question is
// cancelled, which is silent, or the search finds no size, which is reported.
TEST(CreateUVsCommand, CancelAndFailureKeepTheOldUVs)
{
    struct Case
    {
        const char *m_pName;
        bool m_bConfirm;
        int m_iTiles;
        QStringList m_aMessages;
    };
    // Every attempt fails when there are more tiles than faces: a count the dialog does not
    // offer, handed in to reach the path where no tile size is found.
    const Case aCases[] = {
        {"cancelled", false, 1, {}},
        {"never packed", true, 5, {s_sFailed}},
    };
    for (const Case &c : aCases)
    {
        // Four faces, so the 5 tiles of the second case can't each receive one.
        CreateUVs r(Grid(2, 2));
        r.GiveUVs();
        const std::vector<TC> aBefore = r.TCs();
        r.m_bConfirm = c.m_bConfirm;
        r.m_iTiles = c.m_iTiles;
        // Again a value other than the 6 used while asking, so that a missing restore would show
        // on both paths.
        ptexcanvas::BaseFaceExponent = 5;
        const unsigned iGeometries = r.m_cScene.m_pScene->GeometryCount();
        CreateUVsCommand();
        // Joined into plain strings so that a failure prints readable text; an empty list becomes
        // an empty string, which proves silence.
        EXPECT_EQ(r.Messages().join(QLatin1Char('\n')).toStdString(), c.m_aMessages.join(QLatin1Char('\n')).toStdString())
            << c.m_pName;
        EXPECT_EQ(ptexcanvas::BaseFaceExponent, 5) << c.m_pName;
        EXPECT_EQ(r.m_cScene.m_pScene->GeometryCount(), iGeometries) << c.m_pName;
        const std::vector<TC> aAfter = r.TCs();
        // Stops here on a difference, because the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(aAfter.size(), aBefore.size()) << c.m_pName;
        // Compared without tolerance: the old coordinates must be untouched, not merely recomputed
        // to something close.
        for (size_t t = 0; t < aAfter.size(); ++t)
            EXPECT_TRUE(aAfter[t].u == aBefore[t].u && aAfter[t].v == aBefore[t].v) << c.m_pName << " " << t;
    }
}
