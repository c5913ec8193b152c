#pragma once
// A scene for the layer panel tests: one cube geometry with two levels, active in the
// recording interface and listed in the scene, whose material holds paint channels of the
// layer plug-in; script lines are recorded into a text the test reads.

#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"

#include "Kernel.h"
#include "MeshFreezer.h"
#include "Preferences.h"
#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "app/Interactivity.h"
#include "mesh/GeometryTestSupport.h"
#include "objectmodel/KernelState.h"
#include "support/ScriptCapture.h"
#include "support/TestMeshes.h"
#include "support/paint/LayerMask.h"
#include "support/paint/PaintTestMaterial.h"
#include "texture/KalvexTexturePool.h"

#include "gui/GuiApplication.h"

#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kalvex::test {

/// Answers every box with the given button and keeps its title and text.
class AnsweringPresenter : public detail::MessageBoxPresenter
{
public:
    explicit AnsweringPresenter(int iAnswer) : m_iAnswer(iAnswer), m_pBefore(detail::InstallMessageBoxPresenter(this)) {}
    ~AnsweringPresenter() override { detail::InstallMessageBoxPresenter(m_pBefore); }
    AnsweringPresenter(const AnsweringPresenter &) = delete;
    AnsweringPresenter &operator=(const AnsweringPresenter &) = delete;
    int Present(QMessageBox &cBox) override
    {
        m_aBoxes.push_back(cBox.windowTitle() + QStringLiteral(" | ") + cBox.text());
        return m_iAnswer;
    }

    int m_iAnswer;
    std::vector<QString> m_aBoxes;

private:
    detail::MessageBoxPresenter *m_pBefore;
};

/// A freezer that keeps the weights of each freeze by mesh, for tests that register it as the
/// preferred freezer.
class RecordingFreezer : public MeshFreezer
{
public:
    void Freeze(Mesh *pMesh, Store<float> aAmounts, bool) override
    {
        s_aFrozen[pMesh].assign(aAmounts.Items(), aAmounts.Items() + aAmounts.ItemCount());
    }
    static inline std::map<const Mesh *, std::vector<float>> s_aFrozen;
};

class LayerPanelFixture : public ::testing::Test
{
protected:
    LayerPanelFixture()
    {
        GuiApplication();
        [[maybe_unused]] const ClassDesc *volatile pPoolClass = KalvexTexturePool::StaticClass();
        if (!Kernel()->Preferences())
            new Preferences();
        Kernel()->Preferences()->showlayermask.SetValue(false, Attribute::tfSilent);
        Kernel()->Preferences()->soloLayerVisibility.SetValue(0, Attribute::tfSilent);
        m_cGeometry.Build(Cube(), 2);
        m_pGeometry = m_cGeometry.m_pGeometry;
        m_pGeometry->SetName(QStringLiteral("Body"));
        m_pGeometry->SetMaterial(&m_cMaterial);
        Services().m_cScene.m_aGeometryList << m_pGeometry;
        Services().m_cInterface.SetActiveGeometry(m_pGeometry);
        // Sculpt layer records announce their changes while layer lists exist, as in the program.
        Services().m_cLayerPanels.m_bHasLayerLists = true;
    }

    ServiceFixture &Services() { return m_cGeometry.m_cServices; }
    RecordingInterface &Interface() { return Services().m_cInterface; }

    /// A sculpt layer above the last one, named.
    Layer3D *AddSculptLayer(const QString &sName)
    {
        const unsigned n = m_pGeometry->LayerCount();
        Layer3D *pLayer = m_pGeometry->CreateSculptLayer(n ? dynamic_cast<Layer3D *>(m_pGeometry->Layer(n - 1)) : nullptr,
                                                         nullptr);
        pLayer->SetName(sName);
        return pLayer;
    }
    /// A paint channel of the material with its base layer.
    TextureChannel *AddChannel(const QString &sName)
    {
        auto *pChannel = dynamic_cast<TextureChannel *>(m_cMaterial.AddChannel(sName));
        EXPECT_TRUE(pChannel);
        if (pChannel)
            pChannel->BaseLayer()->SetName(sName + QStringLiteral(" base"));
        return pChannel;
    }
    /// A paint layer on top of the channel's stack, named.
    static TextureSet *AddPaintLayer(TextureChannel &cChannel, const QString &sName)
    {
        auto *pLayer = dynamic_cast<TextureSet *>(cChannel.CreateLayer());
        pLayer->SetName(sName);
        return pLayer;
    }
    /// A panel without parent, deleted at the end of the test.
    GUI::CombinedLayerDialog *NewPanel()
    {
        m_aPanels.push_back(std::make_unique<GUI::CombinedLayerDialog>());
        return m_aPanels.back().get();
    }
    void ClosePanel(GUI::CombinedLayerDialog *pPanel)
    {
        std::erase_if(m_aPanels, [&](const auto &p) { return p.get() == pPanel; });
    }

    /// The lines recorded since the last `ClearRecording`.
    QStringList RecordedLines()
    {
        QStringList aLines = m_cScript.Text().mid(m_iRecordedFrom).split(QLatin1Char('\n'));
        aLines.removeAll(QString());
        return aLines;
    }
    void ClearRecording() { m_iRecordedFrom = m_cScript.Text().size(); }

    /// The names of the top-level rows (and, for the paint model, of every row below, indented).
    static QStringList Rows(const LayerModel &cModel, const QModelIndex &cParent = QModelIndex(), int iDepth = 0)
    {
        QStringList aRows;
        for (int r = 0; r < cModel.rowCount(cParent); ++r)
        {
            const QModelIndex cRow = cModel.index(r, 0, cParent);
            aRows << QString(iDepth * 2, QLatin1Char(' ')) + cModel.data(cRow).toString();
            aRows << Rows(cModel, cRow, iDepth + 1);
        }
        return aRows;
    }

    GeometryFixture m_cGeometry;
    XGeometry *m_pGeometry = nullptr;
    PaintTestMaterial m_cMaterial;
    std::vector<std::unique_ptr<GUI::CombinedLayerDialog>> m_aPanels;

private:
    ScriptCapture m_cScript;
    qsizetype m_iRecordedFrom = 0;
};

} // namespace kalvex::test
