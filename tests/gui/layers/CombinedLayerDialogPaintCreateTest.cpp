// A played script's new paint layer through the panel: made in the named channel beside the
// active layer, named, with its texture description, active, without a line or undo step.
#include "LayerPanelFixture.h"

#include "interaction/ScriptHost.h"

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;

// Adds nothing to the shared fixture; a type of its own gives these tests their own suite name.
class LayerPanelPaintCreate : public LayerPanelFixture
{
};

TEST_F(LayerPanelPaintCreate, TextureDescriptionNamesSizeBitsAndFormat)
{
    // The call takes size, bits and format side by side, but the text sets them apart: 2048, 16
    // and "tif" become entries one, four and five.
    EXPECT_EQ(CombinedLayerDialog::NewLayerTextureDescription(2048, 16, QStringLiteral("tif")),
              QStringLiteral("<2048,black,transparent,16,tif>"));
    EXPECT_EQ(CombinedLayerDialog::NewLayerTextureDescription(4096, 8, QStringLiteral("png")),
              QStringLiteral("<4096,black,transparent,8,png>"));
}

TEST_F(LayerPanelPaintCreate, PlayedNewPaintLayerMakesTheLayerInTheNamedChannelBesideTheActiveOne)
{
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    TextureChannel *pSpecular = AddChannel(QStringLiteral("Specular"));
    TextureSet *pDirt = AddPaintLayer(*pDiffuse, QStringLiteral("Dirt"));
    AddPaintLayer(*pDiffuse, QStringLiteral("Rust"));
    // The lower of the two painted layers is made active: with "Rust" above it, a new layer that
    // merely went on top of the stack would fail the neighbour check below.
    Interface().SetActivePaintLayer(pDirt);
    // Set to 0 so that the 1 expected later has to come from making the layer.
    pDiffuse->SetRenderMode(0);
    CombinedLayerDialog *pPanel = NewPanel();
    ClearRecording();
    // Counted once the panel exists, so that only what the played line stores would show.
    const size_t iStores = Interface().m_aStores.size();

    // The name is taken as it comes, even when a layer has it already.
    GUI::ScriptHost::Current().CreatePaintLayer(QStringLiteral("Dirt"), 8, 1024, QStringLiteral("Diffuse"),
                                                QStringLiteral("png"));
    auto *pLayer = dynamic_cast<TextureSet *>(Interface().ActivePaintLayer());
    // The cast gives null for a missing active layer as well as for one of another type; the
    // assertion stops the test before the pointer is used.
    ASSERT_NE(pLayer, nullptr);
    EXPECT_NE(pLayer, pDirt);
    EXPECT_EQ(pLayer->Name(), QStringLiteral("Dirt"));
    EXPECT_EQ(pLayer->FileName(), QStringLiteral("<1024,black,transparent,8,png>"));
    EXPECT_EQ(pLayer->Container(), pDiffuse);
    EXPECT_EQ(pPanel->PaintChannel(), pDiffuse);
    EXPECT_EQ(pDiffuse->RenderMode(), 1u);
    // Beside the active layer "Dirt": directly above it in the stack.
    const unsigned iDirt = [&] {
        for (unsigned i = 0; i < pDiffuse->LayerCount(); ++i)
            if (pDiffuse->Layer(i) == pDirt)
                return i;
        return ~0u;
    }();
    // "Dirt" must have a neighbour above it before that index is read.
    ASSERT_LT(iDirt + 1, pDiffuse->LayerCount());
    EXPECT_EQ(pDiffuse->Layer(iDirt + 1), pLayer);
    EXPECT_TRUE(RecordedLines().isEmpty()) << "a played line records nothing";
    EXPECT_EQ(Interface().m_aStores.size(), iStores) << "and stores no undo step";

    // In another channel; an unknown channel keeps the current one.
    GUI::ScriptHost::Current().CreatePaintLayer(QStringLiteral("Gloss"), 16, 512, QStringLiteral("Specular"),
                                                QStringLiteral("tif"));
    ASSERT_NE(Interface().ActivePaintLayer(), nullptr);
    EXPECT_EQ(Interface().ActivePaintLayer()->Container(), pSpecular);
    const unsigned iSpecularLayers = pSpecular->LayerCount();
    // The played line above made "Specular" current, so an unknown channel name must leave the
    // layer there and raise its count by one.
    pPanel->CreatePaintLayer(QStringLiteral("Sheen"), 8, 256, QStringLiteral("Unknown"), QStringLiteral("png"));
    EXPECT_EQ(pSpecular->LayerCount(), iSpecularLayers + 1);
}

TEST_F(LayerPanelPaintCreate, NothingWithoutAChannelOrAPanel)
{
    CombinedLayerDialog *pPanel = NewPanel();
    EXPECT_EQ(pPanel->CreatePaintLayer(QStringLiteral("Skin"), 8, 1024, QStringLiteral("Diffuse"), QStringLiteral("png")),
              nullptr);
    // The first half had a panel but no channel; from here on there is a channel but no panel, so
    // each condition is tested alone.
    ClosePanel(pPanel);
    TextureChannel *pDiffuse = AddChannel(QStringLiteral("Diffuse"));
    const unsigned iLayers = pDiffuse->LayerCount();
    GUI::ScriptHost::Current().CreatePaintLayer(QStringLiteral("Skin"), 8, 1024, QStringLiteral("Diffuse"),
                                                QStringLiteral("png"));
    EXPECT_EQ(pDiffuse->LayerCount(), iLayers);
}

} // namespace
} // namespace kalvex::test
