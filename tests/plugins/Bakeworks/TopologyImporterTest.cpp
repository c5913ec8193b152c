// The importer that puts a mesh of another topology in the place of the active object: its
// remembered settings, the "Import" gate (transfer, then one undoable replacement), a declined
// question and a failing transfer, and the command port's update of the active object.
#include "TransferTestSupport.h"

#include "Bakeworks/BakeworksPreferences.h"
#include "Bakeworks/TopologyImporter.h"

#include "AttributeEventbox.h"
#include "Kernel.h"
#include "Material.h"
#include "ModalDialogRunner.h"
#include "Preferences.h"
#include "Scene.h"
#include "app/ReceivedFile.h"
#include "support/ScriptCapture.h"

#include <QtCore/QDir>
#include <QtWidgets/QDialog>

#include <memory>
#include <optional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Takes its mesh by value, so the caller's copy stays as it was and the raised copy is returned.
// The 0.25 lets a test tell two otherwise equal domes apart by a vertex's z.
PlainMesh Lifted(PlainMesh m)
{
    for (Vector &p : m.m_aPositions)
        p.z += 0.25f;
    return m;
}

// A scene whose sculpted "Body" (three levels) is to be replaced by a plain mesh of its shape,
// with the importer's five remembered settings registered on a preferences node of its own.
struct Importer : testing::Test
{
    // Member initialisers run before this body, so m_sPrevious already holds the old working
    // directory when it is changed here, and the scene that m_pBody and m_pImported point into
    // exists.
    Importer()
    {
        QDir::setCurrent(m_cFolder.path());
        // A node is made only when the kernel has none; otherwise m_pPreferences stays null and
        // its reset in the destructor does nothing.
        if (!Kernel()->Preferences())
            m_pPreferences = std::make_unique<Preferences>();
        using P = BakeworksPreferences;
        const QString sCategory = QStringLiteral("VertexExtractor");
        // Fills one of the static optionals of BakeworksPreferences. The key is passed both times
        // a name is wanted, and emplace replaces a value that is already there.
        auto Bool = [&](std::optional<Preferences::Bool> &c, const char *pKey, bool bDefault) {
            c.emplace(QString::fromLatin1(pKey), sCategory, QString::fromLatin1(pKey), sCategory, bDefault);
        };
        Bool(P::s_cApplyToSculptLayer, "Apply to sculpt layer", false);
        Bool(P::s_cTransferJointWeights, "Transfer joint weights", true);
        Bool(P::s_cTransferSculptLayers, "Transfer sculpt layers", true);
        Bool(P::s_cSelectDirtyRegions, "Select dirty regions", false);
        P::s_cSearchDistance.emplace(QStringLiteral("Search distance"), sCategory, QStringLiteral("Search distance"),
                                     sCategory, 4.0f, 0.0f, 20.0f);

        m_pBody = s.m_pSource;
        m_pBody->SetName("Body");
        m_cSkin.SetName("Skin"); // undo records name nodes by name
        m_pBody->SetMaterial(&m_cSkin);
        m_pImported = s.m_pTarget;
        m_pImported->SetName("imported");
    }
    // The settings are static and would outlive the test, so they are cleared by hand, and before
    // the preferences node goes. The working directory is restored in this body because m_cFolder,
    // whose folder it is, removes that folder when the members are destroyed afterwards.
    ~Importer() override
    {
        using P = BakeworksPreferences;
        P::s_cApplyToSculptLayer.reset();
        P::s_cTransferJointWeights.reset();
        P::s_cTransferSculptLayers.reset();
        P::s_cSelectDirtyRegions.reset();
        P::s_cSearchDistance.reset();
        m_pPreferences.reset();
        QDir::setCurrent(m_sPrevious);
    }
    // The remembered settings must be registered before this is called: a new importer starts from
    // them. The source level is the body's active one, so a test that wants another must set it
    // afterwards.
    std::unique_ptr<TopologyImporter> NewImporter()
    {
        auto p = std::make_unique<TopologyImporter>();
        p->m_pSource.SetValue(m_pBody, 0);
        p->m_pTarget.SetValue(m_pImported, 0);
        p->m_iSourceLevel.SetValue(int(m_pBody->ActiveLevel()->Index()), 0);
        return p;
    }
    // Compares addresses and never looks into pGeometry, so it can also be asked about a geometry
    // that has left the scene.
    bool InScene(const Geometry *pGeometry) const
    {
        const Scene &cScene = *Kernel()->Scene();
        for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
            if (cScene.Geometry(i) == pGeometry)
                return true;
        return false;
    }

    QString m_sPrevious = QDir::currentPath();
    QTemporaryDir m_cFolder;
    std::unique_ptr<Preferences> m_pPreferences;
    ScriptedBoxes m_cBoxes;
    // The target comes first: a flat-based dome with one level, to be imported. The source is the
    // lifted dome with three levels, which plays the object to be replaced.
    TransferScene s{Dome(2), 1, Lifted(Dome(2)), 3};
    Material m_cSkin;
    XGeometry *m_pBody = nullptr;
    XGeometry *m_pImported = nullptr;
};

} // namespace

TEST_F(Importer, StartsFromTheRememberedSettingsWithTheChoicesHidden)
{
    std::unique_ptr<TopologyImporter> p = NewImporter();
    // The values expected here are the defaults the fixture registers: false, true, true, false
    // and 4.
    EXPECT_FALSE(p->m_bTransferBaseAsSculptLayer.Value());
    EXPECT_TRUE(p->m_bTransferJointWeights.Value());
    EXPECT_TRUE(p->m_bTransferSculptLayers.Value());
    EXPECT_FALSE(p->m_bSelectMissedRegions.Value());
    EXPECT_FLOAT_EQ(p->m_fSearchDistance.Value(), 4.0f);
    for (Attribute *a : std::initializer_list<Attribute *>{&p->m_pSource, &p->m_iSourceLevel, &p->m_pTarget, &p->m_pSourceMesh})
        EXPECT_FALSE(a->Visible()) << a->ID().toStdString();
    // Only the label changes to "Import"; the ID stays that of the plain transfer's gate, so a
    // lookup by ID finds both.
    EXPECT_EQ(p->m_eTransferDetails.Name(), "Import");
    EXPECT_EQ(p->m_eTransferDetails.ID(), "Transfer Details");
    EXPECT_EQ(p->Name(), QString());
}

TEST_F(Importer, ImportTransfersReplacesInOneUndoStepAndRemembers)
{
    // Both the body and the imported mesh are counted here, so replacing one by the other must
    // leave one geometry fewer.
    const unsigned iCount = Kernel()->Scene()->GeometryCount();
    {
        ScriptCapture cScript;
        std::unique_ptr<TopologyImporter> p = NewImporter();
        // Both values differ from the registered defaults (4 and true), so finding them in a later
        // importer shows that the import stored them.
        p->m_fSearchDistance.SetValue(7.5f, 0);
        p->m_bTransferJointWeights.SetValue(false, 0);
        p->m_eTransferDetails.Trigger();
        EXPECT_EQ(cScript.Text(), "attributetransfer \"\"\n");
    }
    EXPECT_EQ(m_pImported->LevelCount(), 3u) << "the detail arrived";
    EXPECT_EQ(m_pImported->Name(), "Body");
    EXPECT_EQ(m_pImported->Material(), &m_cSkin);
    EXPECT_TRUE(InScene(m_pImported));
    EXPECT_EQ(Kernel()->Scene()->GeometryCount(), iCount - 1) << "the old geometry replaced";

    // Made after the first importer is gone, so its values can come only from the remembered
    // settings.
    TopologyImporter cNext;
    EXPECT_FLOAT_EQ(cNext.m_fSearchDistance.Value(), 7.5f);
    EXPECT_FALSE(cNext.m_bTransferJointWeights.Value());

    // One undo step puts the old geometry back in the place of the new one: the old base is
    // the lifted one.
    ReplayHistory(s.m_cScene);
    const Scene &cScene = *Kernel()->Scene();
    ASSERT_EQ(cScene.GeometryCount(), iCount - 1);
    const Geometry *pBack = nullptr;
    // Old and new geometry both carry the name "Body", so the name finds the object but does not
    // tell which of the two it is; the height of vertex 0 below decides that.
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        if (cScene.Geometry(i)->Name() == QLatin1String("Body"))
            pBack = cScene.Geometry(i);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(pBack->LowestLevel()->VertexPosition(0).z, 0.25f) << "the old geometry, not the imported one";
}

TEST_F(Importer, DeclinedQuestionOrFailedTransferReplacesNothing)
{
    // "Subdivide target to" far above what the source needs asks; Cancel declines.
    {
        // Answers the question with Cancel for this block. A declined question is no error, hence
        // the check that Trigger throws nothing, while the list of boxes proves that the question
        // was asked.
        ScriptedBoxes cCancel({int(QMessageBox::Cancel)});
        std::unique_ptr<TopologyImporter> p = NewImporter();
        p->m_iSubdivideTargetTo.SetValue(6, 0);
        EXPECT_NO_THROW(p->m_eTransferDetails.Trigger());
        EXPECT_FALSE(cCancel.m_aBoxes.empty());
    }
    EXPECT_TRUE(InScene(m_pBody));
    EXPECT_TRUE(InScene(m_pImported));
    EXPECT_EQ(m_pImported->Name(), "imported");
    EXPECT_TRUE(UndoHistoryEmpty(s.m_cScene));

    // Ray casting without a search distance cannot run: the error passes, nothing is kept.
    std::unique_ptr<TopologyImporter> p = NewImporter();
    // The distance is set to 0 on the importer alone. The remembered one must still be 4
    // afterwards, which shows that a failed run does not write its settings back.
    p->m_iMethod.SetValue(1, 0);
    p->m_fSearchDistance.SetValue(0.0f, 0);
    EXPECT_NE(RaisedMessage([&] { p->m_eTransferDetails.Trigger(); }), "");
    EXPECT_TRUE(InScene(m_pBody));
    EXPECT_TRUE(InScene(m_pImported));
    EXPECT_FLOAT_EQ(*BakeworksPreferences::s_cSearchDistance, 4.0f) << "the settings are not remembered";
}

TEST_F(Importer, CommandPortUpdatesTheActiveObjectThroughTheImportButton)
{
    const QString sObj = m_cFolder.filePath(QStringLiteral("dome.obj"));
    {
        // The inner block closes the file, and so flushes it, before the importer reads it.
        QFile cFile(sObj);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        const PlainMesh m = Dome(2);
        for (const Vector &p : m.m_aPositions)
            cFile.write(QStringLiteral("v %1 %2 %3\n").arg(p.x).arg(p.y).arg(p.z).toUtf8());
        for (const std::vector<uint32_t> &aFace : m.m_aFaces)
        {
            QString sLine = QStringLiteral("f");
            // OBJ counts vertices from 1, the mesh from 0: a face 0 1 2 is written as "f 1 2 3".
            for (uint32_t c : aFace)
                sLine += QStringLiteral(" %1").arg(c + 1);
            cFile.write((sLine + QLatin1Char('\n')).toUtf8());
        }
    }
    const unsigned iCount = Kernel()->Scene()->GeometryCount();
    int iRuns = 0;
    // Stands in for the user. Without an "Import" button nothing is clicked, and result() keeps
    // the dialog's initial value, which is Rejected.
    const GUI::ModalDialogRunner fPrevious = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        ++iRuns;
        for (AttributeEventbox *pBox : cDialog.findChildren<AttributeEventbox *>())
            if (pBox->Button()->text() == QLatin1String("Import"))
                pBox->Button()->click();
        return cDialog.result();
    });
    detail::UseReceivedFile(detail::PortChoice::UpdateObject, sObj, m_pBody);
    // Put back before the checks, because the lambda refers to iRuns on this test's stack and a
    // failing ASSERT would leave the function early.
    GUI::SetModalDialogRunner(fPrevious);
    EXPECT_EQ(iRuns, 1);
    const Scene &cScene = *Kernel()->Scene();
    // Unlike in the test of the gate, the mesh is not in the scene beforehand: one comes in and
    // one goes out, so the count stays the same.
    EXPECT_EQ(cScene.GeometryCount(), iCount) << "the received mesh in the object's place";
    const Geometry *pNew = nullptr;
    for (unsigned i = 0; i < cScene.GeometryCount(); ++i)
        if (cScene.Geometry(i)->Name() == QLatin1String("Body"))
            pNew = cScene.Geometry(i);
    ASSERT_NE(pNew, nullptr);
    // The fixture's own target is still in the scene, and must not be what took the body's place.
    EXPECT_NE(pNew, m_pImported);
    // The OBJ file holds a single level, so further ones can come only from the transfer.
    EXPECT_GT(pNew->LevelCount(), 1u) << "with the detail";
}
