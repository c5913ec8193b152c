// What ships with the program, seen through a main window that runs from a copy of the
// build's program folder: the class templates behind the property pages, the base meshes of
// Create > Mesh and the welcome window, the items of the image and preset trays, and the
// pictures of the tool buttons.

#include "MainWindowFixture.h"

#include "Attribute.h"
#include "AttributeEnumeration.h"
#include "AttributeFloatRange.h"
#include "ClassDesc.h"
#include "Kernel.h"
#include "Light.h"
#include "Node.h"
#include "Scene.h"
#include "Template.h"
#include "app/TrayFilling.h"
#include "brush/Brush.h"
#include "gui/dialogs/WelcomeDialog.h"
#include "gui/widgets/LightingItem.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/RenderItem.h"
#include "gui/widgets/StencilItem.h"
#include "gui/widgets/TrayItem.h"
#include "mesh/XGeometry.h"
#include "render/SceneView.h"
#include "scene/XRef.h"
#include "scene/XScene.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

const QStringList s_aBaseMeshes = {QStringLiteral("Sphere"), QStringLiteral("Cube"), QStringLiteral("Plane"),
                                   QStringLiteral("Cylinder"), QStringLiteral("Torus")};

// A raw key shown as a label: the label is the identifier and the identifier is written in
// lower case only ("orienttosurface"); capitalised keys such as "Intensity" read as labels.
bool IsRawKey(const QString &sID, const QString &sLabel)
{
    return !sID.isEmpty() && sLabel == sID && sID == sID.toLower() && sID.contains(QRegularExpression(QStringLiteral("[a-z]")));
}

// The program folder of the build, linked entry by entry into a folder of the test's own,
// so that nothing the window writes lands in the build's folders; "Templates" is a copy.
class ShippedContent : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        const QDir cBuilt(QStringLiteral(KALVEX_PROGRAM_FOLDER));
        const QString sFolder = TemporaryFolder() + QStringLiteral("/program");
        ASSERT_TRUE(QDir().mkpath(sFolder + QStringLiteral("/Templates")));
        for (const QFileInfo &cEntry : cBuilt.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        {
            const QString sName = cEntry.fileName();
            if (sName == QLatin1String("Templates") || sName == QLatin1String("tests") || sName == QLatin1String("CMakeFiles"))
                continue;
            ASSERT_TRUE(QFile::link(cEntry.absoluteFilePath(), sFolder + QLatin1Char('/') + sName)) << sName.toStdString();
        }
        for (const QFileInfo &cTemplate : QDir(cBuilt.filePath(QStringLiteral("Templates"))).entryInfoList(QDir::Files))
            ASSERT_TRUE(QFile::copy(cTemplate.absoluteFilePath(), sFolder + QStringLiteral("/Templates/") + cTemplate.fileName()));
        QDir::setCurrent(sFolder);
        // As start-up does once it has settled the working folder.
        Template::SetFolderSettled(true);
    }

    void TearDown() override
    {
        MainWindowFixture::TearDown();
        Template::SetFolderSettled(false);
    }

    // The registered class whose class template is the file, or null.
    static const ClassDesc *ClassOfTemplate(const QString &sFile)
    {
        for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
            if (pClass->ClassTemplate() && pClass->ClassTemplate()->FileName() == sFile)
                return pClass;
        return nullptr;
    }

    // The names of the tray's items whose file lies in the shipped folder.
    static QStringList ShippedItems(const GUI::MTray &cTray, const QString &sFolder)
    {
        QStringList aNames;
        for (const GUI::TrayItem *pItem : cTray.Items())
            if (pItem->Name().contains(sFolder))
                aNames << pItem->Name();
        return aNames;
    }

    // Creates the shipped base mesh as Create > Mesh does; false when it is not listed.
    bool CreateBaseMesh(const QString &sMesh)
    {
        for (QAction *pAction : Kalvex::CreateMeshMenu()->actions())
            if (pAction->text() == sMesh)
            {
                m_pWindow->OnCreate(pAction);
                QApplication::processEvents();
                return true;
            }
        return false;
    }

    // The window shown with a base mesh and the tray filled as the window fills its own: the
    // program looks for its shipped folders beside itself, and this test program lives
    // elsewhere, so the program folder is named as one more place to look.
    void ShowWithSphere()
    {
        m_pWindow->resize(1000, 800);
        m_pWindow->show();
        Kernel()->XRef()->AddAbsoluteUrl(QDir::currentPath());
        ASSERT_TRUE(CreateBaseMesh(QStringLiteral("Sphere")));
    }

    // Fills and shows the preset tray as the window fills its own; answers its presets' names, sorted.
    static QStringList FilledPresetTray(GUI::MTray &cTray, bool bLighting)
    {
        detail::FillPresetTray(cTray, bLighting);
        cTray.show();
        QStringList aNames;
        for (const GUI::TrayItem *pItem : cTray.Items())
            aNames << QFileInfo(pItem->Name()).fileName();
        aNames.sort();
        return aNames;
    }

    // The view's picture after the tray's item of the preset was clicked.
    QImage AfterChoosing(GUI::MTray &cTray, const QString &sPreset, const QString &sPicture)
    {
        QString sItem;
        for (const GUI::TrayItem *pItem : cTray.Items())
            if (QFileInfo(pItem->Name()).fileName() == sPreset)
                sItem = pItem->Name();
        EXPECT_TRUE(ClickTrayItem(cTray, sItem)) << sPreset.toStdString();
        QApplication::processEvents();
        return KeptPicture(*m_pWindow->View3D(), OutputFolder() + QLatin1Char('/') + sPicture + QStringLiteral(".png"));
    }

    static std::unique_ptr<Node> Instance(const QString &sClass)
    {
        const ClassDesc *pClass = ClassDesc::ByName(sClass);
        return std::unique_ptr<Node>(pClass ? pClass->CreateInstances(1) : nullptr);
    }
};

TEST_F(ShippedContent, EveryTemplateParsesAndNamesOnlyAttributesOfItsClass)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    const QFileInfoList aFiles = QDir(QStringLiteral("Templates")).entryInfoList({QStringLiteral("*.xml")}, QDir::Files);
    ASSERT_GT(aFiles.size(), 40);
    int iChecked = 0;
    for (const QFileInfo &cFile : aFiles)
    {
        const QString sFile = QStringLiteral("Templates/") + cFile.fileName();
        SCOPED_TRACE(sFile.toStdString());
        Template cTemplate(QString(), false);
        ASSERT_TRUE(cTemplate.Load(sFile)) << "not well formed";
        for (uint32_t i = 0; i < cTemplate.ItemCount(); ++i)
        {
            const TemplateAttribute &cRecord = cTemplate[i];
            for (uint32_t k = 0; k < cRecord.ItemCount(); ++k)
            {
                if (cRecord[k].m_sName == QLatin1String("name"))
                {
                    EXPECT_FALSE(IsRawKey(cRecord.m_sID, cRecord[k].m_sValue)) << "raw key as label: " << cRecord.m_sID.toStdString();
                }
            }
        }
        const ClassDesc *pClass = ClassOfTemplate(sFile);
        // Templates of classes that a plug-in this build leaves out (or a setting) register later.
        if (!pClass)
            continue;
        std::unique_ptr<Node> pNode(pClass->CreateInstances(1));
        if (!pNode)
            continue; // an abstract class: its attributes are checked through its descendants
        ++iChecked;
        for (uint32_t i = 0; i < cTemplate.ItemCount(); ++i)
            EXPECT_NE(pNode->AttributeByID(cTemplate[i].m_sID), nullptr)
                << pClass->Name().toStdString() << " has no attribute " << cTemplate[i].m_sID.toStdString();
    }
    // The classes of the property pages are among those checked against an instance.
    EXPECT_GE(iChecked, 30) << "of " << aFiles.size();
}

TEST_F(ShippedContent, BrushCameraLightAndMaterialPagesShowLabels)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    for (const char *pClass : {"Briskcarve", "Pigmentstroke", "Colorsip", "XCamera", "DirectionalLight", "PointLight",
                               "IBLLight", "KVStandardMaterial"})
    {
        SCOPED_TRACE(pClass);
        std::unique_ptr<Node> pNode = Instance(QLatin1String(pClass));
        ASSERT_NE(pNode, nullptr);
        int iShown = 0;
        for (unsigned i = 0; i < pNode->AttributeCount(); ++i)
        {
            const Attribute *pAttribute = pNode->AttributeByIndex(int(i));
            if (!pAttribute || pAttribute->Name() == QLatin1String("THIS") || pAttribute->ID().isEmpty())
                continue;
            ++iShown;
            EXPECT_FALSE(IsRawKey(pAttribute->ID(), pAttribute->Name())) << pAttribute->ID().toStdString();
            if (pAttribute->Visible())
            {
                EXPECT_FALSE(pAttribute->ToolTip().isEmpty()) << "no tool tip: " << pAttribute->ID().toStdString();
            }
        }
        EXPECT_GT(iShown, 0);
    }

    std::unique_ptr<Node> pBrush = Instance(QStringLiteral("Briskcarve"));
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->AttributeByID(QStringLiteral("orienttosurface"))->Name(), "Orient to Surface");
    EXPECT_EQ(pBrush->AttributeByID(QStringLiteral("normalbrushsize"))->Name(), "Size");
    auto *pDirection = dynamic_cast<AttributeEnumeration *>(pBrush->AttributeByID(QStringLiteral("direction")));
    ASSERT_NE(pDirection, nullptr);
    ASSERT_EQ(pDirection->ItemCount(), 9u);
    EXPECT_EQ(pDirection->Item(0), "Center Normal");
    EXPECT_EQ(pDirection->Item(8), "Camera");
    // The strengths the tools start with (2, 15 and 100) lie within the slider's range.
    auto *pStrength = dynamic_cast<AttributeFloatRange *>(pBrush->AttributeByID(QStringLiteral("normalbrushstrength")));
    ASSERT_NE(pStrength, nullptr);
    EXPECT_FLOAT_EQ(pStrength->Min(), 0.0f);
    EXPECT_FLOAT_EQ(pStrength->Max(), 100.0f);
}

TEST_F(ShippedContent, CreateMeshListsTheBaseMeshesAndEachGivesQuadsWithUVs)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QStringList aListed;
    for (const QAction *pAction : Kalvex::CreateMeshMenu()->actions())
        aListed << pAction->text();
    for (const QString &sMesh : s_aBaseMeshes)
    {
        SCOPED_TRACE(sMesh.toStdString());
        Scene *pScene = Kernel()->Scene();
        const unsigned iBefore = pScene->GeometryCount();
        ASSERT_TRUE(CreateBaseMesh(sMesh)) << "listed: " << aListed.join(QLatin1Char(',')).toStdString();
        ASSERT_GT(pScene->GeometryCount(), iBefore);
        auto *pGeometry = dynamic_cast<XGeometry *>(pScene->Geometry(pScene->GeometryCount() - 1));
        ASSERT_NE(pGeometry, nullptr);
        XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
        ASSERT_NE(pLevel, nullptr);
        EXPECT_EQ(pLevel->Type(), Topology::typeQuad);
        EXPECT_GE(pLevel->FaceCount(), 24u);
        EXPECT_TRUE(pLevel->HasTC());
        // About 2 units across, centred on the origin.
        const AxisAlignedBoundingBox cBox = pLevel->BoundingBox();
        EXPECT_NEAR(cBox.high.x - cBox.low.x, 2.0f, 0.05f);
        EXPECT_NEAR(cBox.high.x + cBox.low.x, 0.0f, 0.05f);
    }
}

TEST_F(ShippedContent, CreateCurvesListsTheShippedCurvesAndEachAddsOne)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    QMenu *pCreate = nullptr;
    for (QMenu *pMenu : Kalvex::TopMenus())
        if (pMenu->title() == QLatin1String("Create"))
            pCreate = pMenu;
    ASSERT_NE(pCreate, nullptr);
    QMenu *pCurves = nullptr;
    for (QAction *pAction : pCreate->actions())
        if (pAction->text() == QLatin1String("Curves"))
            pCurves = pAction->menu();
    ASSERT_NE(pCurves, nullptr);
    QStringList aListed;
    for (const QAction *pAction : pCurves->actions())
        aListed << pAction->text();
    aListed.sort();
    EXPECT_EQ(aListed, QStringList({"Circle", "Line", "Spiral", "Wave"}));
    auto *pScene = dynamic_cast<XScene *>(Kernel()->Scene());
    ASSERT_NE(pScene, nullptr);
    for (QAction *pAction : pCurves->actions())
    {
        SCOPED_TRACE(pAction->text().toStdString());
        const unsigned iBefore = pScene->CurveCount();
        m_pWindow->OnCreate(pAction);
        QApplication::processEvents();
        EXPECT_EQ(pScene->CurveCount(), iBefore + 1);
    }
}

TEST_F(ShippedContent, WelcomeWindowOffersTheBaseMeshesAsStartingPoints)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    GUI::ShowWelcomeDialog(false);
    GUI::WelcomeDialog *pWelcome = GUI::WelcomeDialog::Instance();
    ASSERT_NE(pWelcome, nullptr);
    QStringList aButtons;
    for (const QPushButton *pButton : pWelcome->findChildren<QPushButton *>())
        aButtons << pButton->text().trimmed();
    for (const QString &sMesh : s_aBaseMeshes)
        EXPECT_TRUE(aButtons.contains(sMesh)) << sMesh.toStdString() << " in " << aButtons.join(QLatin1Char(',')).toStdString();
    pWelcome->close();
}

TEST_F(ShippedContent, StencilTrayHoldsTheShippedStencilsAndOneShowsOverTheView)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->resize(1000, 800);
    m_pWindow->show();
    // The program looks for its shipped folders beside itself, and this test program lives
    // elsewhere: the tray is filled as the window fills its own, over the program folder.
    Kernel()->XRef()->AddAbsoluteUrl(QDir::currentPath());
    GUI::MTray cTray(nullptr, QStringLiteral("Stencil"), GUI::StencilItem::s_sType);
    detail::FillImageTray(cTray, detail::ImageTrayKind::Stencil);
    cTray.show();
    GUI::MTray *pTray = &cTray;
    const QStringList aStencils = ShippedItems(*pTray, QStringLiteral("Stencils/"));
    for (const char *pName : {"Dots.png", "Stripes.png", "Weave.png", "Clouds.png"})
        EXPECT_EQ(aStencils.filter(QLatin1String(pName)).size(), 1) << pName;
    ASSERT_FALSE(aStencils.isEmpty());
    SceneView *pView = m_pWindow->View3D();
    ASSERT_NE(pView, nullptr);
    QApplication::processEvents();
    const QImage cBefore = KeptPicture(*pView, OutputFolder() + QStringLiteral("/stencil-before.png"));
    ASSERT_TRUE(ClickTrayItem(*pTray, aStencils.filter(QStringLiteral("Dots.png")).value(0)));
    QApplication::processEvents();
    const QImage cAfter = KeptPicture(*pView, OutputFolder() + QStringLiteral("/stencil-dots.png"));
    const QRect cChanged = ChangedPixels(cBefore, cAfter, 8);
    EXPECT_GT(cChanged.width() * cChanged.height(), cBefore.width() * cBefore.height() / 4)
        << "the stencil should cover much of the view\n" << LogText().toStdString();
}

TEST_F(ShippedContent, MaterialPresetsChangeHowTheMeshShows)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    ShowWithSphere();
    GUI::MTray cTray(nullptr, QStringLiteral("MaterialPresets"), GUI::RenderItem::s_sType);
    EXPECT_EQ(FilledPresetTray(cTray, false), QStringList({"Clay", "Flat", "Glass"}));
    const QImage cClay = AfterChoosing(cTray, QStringLiteral("Clay"), QStringLiteral("material-clay"));
    // Glass lets the floor grid show through the sphere; Flat draws it without shading.
    for (const char *pPreset : {"Glass", "Flat"})
    {
        SCOPED_TRACE(pPreset);
        const QImage cAfter = AfterChoosing(cTray, QLatin1String(pPreset), QStringLiteral("material-%1").arg(QLatin1String(pPreset)));
        const QRect cChanged = ChangedPixels(cClay, cAfter, 12);
        EXPECT_GT(cChanged.width() * cChanged.height(), 2000) << "the preset changed nothing on screen";
        AfterChoosing(cTray, QStringLiteral("Clay"), QStringLiteral("material-clay-again"));
    }
}

TEST_F(ShippedContent, LightingPresetsChangeTheLightOnTheMesh)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    ShowWithSphere();
    GUI::MTray cTray(nullptr, QStringLiteral("LightingPresets"), GUI::LightingItem::s_sType);
    EXPECT_EQ(FilledPresetTray(cTray, true), QStringList({"Cool", "Daylight", "Two Lights", "Warm"}));
    const QImage cDaylight = AfterChoosing(cTray, QStringLiteral("Daylight"), QStringLiteral("lighting-daylight"));
    ASSERT_NE(Kernel()->Scene()->Light(0), nullptr);
    EXPECT_EQ(Kernel()->Scene()->Light(0)->Name(), "Sun");
    const QImage cWarm = AfterChoosing(cTray, QStringLiteral("Warm"), QStringLiteral("lighting-warm"));
    ASSERT_NE(Kernel()->Scene()->Light(0), nullptr);
    EXPECT_EQ(Kernel()->Scene()->Light(0)->Name(), "Lamp");
    const QRect cChanged = ChangedPixels(cDaylight, cWarm, 12);
    EXPECT_GT(cChanged.width() * cChanged.height(), 2000) << "the lights' colour did not reach the mesh";
    AfterChoosing(cTray, QStringLiteral("Two Lights"), QStringLiteral("lighting-two"));
    QStringList aLights;
    for (unsigned i = 0; i < Kernel()->Scene()->LightCount(); ++i)
        aLights << (Kernel()->Scene()->Light(i) ? Kernel()->Scene()->Light(i)->Name() : QStringLiteral("(none)"));
    EXPECT_EQ(aLights, QStringList({"Key", "Rim"}));
}

TEST_F(ShippedContent, EveryToolButtonShowsAPicture)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    int iTools = 0;
    for (const GUI::MTray *pTray : m_pWindow->findChildren<GUI::MTray *>())
    {
        if (pTray->Kind() != QLatin1String("Tool"))
            continue;
        for (const GUI::QTrayItem *pButton : pTray->findChildren<GUI::QTrayItem *>())
        {
            ++iTools;
            EXPECT_FALSE(pButton->icon().pixmap(40, 40).isNull()) << "no picture: " << pButton->objectName().toStdString();
        }
    }
    EXPECT_GT(iTools, 20);
    for (const Brush *pEntry : Brush::List())
    {
        if (pEntry->m_iOperationType == Brush::s_iClassBrushType)
        {
            EXPECT_NE(pEntry->IconFile().toStdString(), "Icons/Brush/Generic.png")
                << "no picture of its own: " << pEntry->Name().toStdString();
        }
    }
}

} // namespace
} // namespace kalvex::test
