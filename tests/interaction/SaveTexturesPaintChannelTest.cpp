// "Save textures" over a real paint channel: each layer with pixels is written into the
// project folder under "<material>_<layer>".
#include "InterfaceFixture.h"

#include "Stratasheet/TextureChannel.h"
#include "Stratasheet/TextureSet.h"
#include "texture/KalvexTexturePool.h"

#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "app/KernelFolders.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "support/paint/PaintTestMaterial.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

// Runs the "Save textures" menu function on a material whose paint channel has two layers and
// expects one file per layer in the project folder. The fixture swaps its own file-name routes in
// for the installed ones, so the test decides which scene file name they report. That name and the
// project directory derived from it are both set before the menu event is dispatched.
class NamedRoutes : public GUI::FileWindowRoutes
{
public:
    QString CurrentFileName() override { return m_sFile; }
    QString m_sFile;
};

class SaveTexturesPaintChannel : public test::ControllerEnvironment
{
protected:
    SaveTexturesPaintChannel()
    {
        Make();
        m_pPreviousRoutes = GUI::FileWindowRoutes::Install(&m_cRoutes);
    }
    ~SaveTexturesPaintChannel() override
    {
        // The old routes go back while m_cRoutes still exists. It is a member, destroyed after
        // this body, and the installed pointer would otherwise outlive it.
        GUI::FileWindowRoutes::Install(m_pPreviousRoutes);
        m_pInterface.reset();
    }

    NamedRoutes m_cRoutes;
    GUI::FileWindowRoutes *m_pPreviousRoutes = nullptr;
};

// Unit square at (u, v) with no depth: Cell(0, 0) runs from (0, 0, 0) to (1, 1, 0).
AxisAlignedBoundingBox Cell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 0.0f));
}

} // namespace

TEST_F(SaveTexturesPaintChannel, EveryLayerWithPixelsIsWrittenUnderItsMaterialName)
{
    // The concrete image and the texture pool are linked, not loaded: naming them keeps them.
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    // The pointer itself is volatile, so its initialisation may not be dropped although nothing
    // reads it.
    [[maybe_unused]] const ClassDesc *volatile pPoolClass = KalvexTexturePool::StaticClass();
    test::PaintTestMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Skin"));
    auto *pChannel = dynamic_cast<TextureChannel *>(cMaterial.AddChannel(QStringLiteral("Color")));
    ASSERT_TRUE(pChannel);
    pChannel->BaseLayer()->SetName(QStringLiteral("Base"));
    auto *pPaint = dynamic_cast<TextureSet *>(pChannel->CreateLayer());
    pPaint->SetName(QStringLiteral("Paint"));
    for (TextureSet *pLayer : {dynamic_cast<TextureSet *>(pChannel->BaseLayer()), pPaint})
    {
        pLayer->OwnPool()->SetFileName(QStringLiteral("<4,gray,opaque,8>"));
        // A layer without pixels has no file to expect, so a missing tile ends the test here and
        // not at the counts below.
        ASSERT_TRUE(pLayer->Tile(Cell(0, 0), false));
    }

    const QString sScene = QDir(m_cFolder.path()).filePath(QStringLiteral("skin.kvx"));
    m_cRoutes.m_sFile = sScene;
    detail::SetProjectFilesDirectory(sScene);
    m_pInterface->Events().Dispatch(GUI::FunctionEvent::Menu, QStringLiteral("Save textures"));
    const QDir cFolder(detail::ProjectFilesFolderOf(sScene));
    QStringList aWritten = cFolder.entryList(QDir::Files);
    // The directory is set through a free function and would stay set for later tests. The file
    // list is already taken, so clearing it here does not affect the checks.
    detail::SetProjectFilesDirectory(QString());
    // filter() keeps names that contain the text, so an extension or suffix does not matter, but a
    // second file for the same layer would fail.
    EXPECT_EQ(aWritten.filter(QStringLiteral("Skin_Base")).size(), 1) << aWritten.join(' ').toStdString();
    EXPECT_EQ(aWritten.filter(QStringLiteral("Skin_Paint")).size(), 1) << aWritten.join(' ').toStdString();
}
