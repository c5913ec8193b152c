// The file name rows and the attribute editor in real, shown windows: a floating properties
// panel of a material, its texture menu opened on screen, and the attribute editor reached
// through a connection sign. With KALVEX_SCREENSHOTS naming a folder the windows are saved
// there as pictures for a person to look at.
#include "AttributeCheckbox.h"
#include "AttributeFilename.h"
#include "AttributeFilenamebox.h"
#include "AttributeSign.h"
#include "AttributeTextureFilenamebox.h"
#include "Material.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/AttributeEditor.h"
#include "gui/dialogs/FloatingPanel.h"
#include "gui/dialogs/MenuRunner.h"

#include "gui/boxes/BoxFixture.h"
#include "gui/boxes/FileChoosers.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

using namespace kalvex;

namespace {

// A material with a texture file name and an image file name, as a user meets them.
class ScreenMaterial : public Material
{
public:
    // The attributes declared below are already built when this body runs, so the filter can be
    // set here.
    ScreenMaterial()
    {
        SetName(QStringLiteral("Skin"));
        m_sImage.SetFilter(QStringLiteral("Images (*.png *.tif)"));
    }
    AttributeTextureFilename m_sColor{this, QStringLiteral("color"), true};
    AttributeFilename m_sImage{this, QStringLiteral("reference"), true};
};

// Does nothing unless the variable names a folder, and the result of saving is not checked, so
// pictures never decide whether a test passes.
void Save(const QPixmap &cPicture, const char *pName)
{
    const QString sFolder = qEnvironmentVariable("KALVEX_SCREENSHOTS");
    if (!sFolder.isEmpty())
        cPicture.save(QDir(sFolder).filePath(QString::fromLatin1(pName)));
}

// Finds the row that already shows this very attribute, at any depth in the panel, by comparing
// addresses. The helper of the same name in the box fixture makes a new row instead. Null when the
// panel has no such row of this class.
template <class Row> Row *RowOf(QWidget &cPanel, const Attribute &cAttribute)
{
    for (Row *pRow : cPanel.findChildren<Row *>())
        if (pRow->GetAttribute() == &cAttribute)
            return pRow;
    return nullptr;
}

// Runs in the program's own folder, so rows and signs show their real pictures.
struct ProgramFolder
{
    // The current folder belongs to the whole process, so it is remembered before the change and
    // put back at the end for the tests that follow.
    ProgramFolder() : m_sPrevious(QDir::currentPath()) { QDir::setCurrent(QStringLiteral(KALVEX_LAUNCHER_DIR)); }
    ~ProgramFolder() { QDir::setCurrent(m_sPrevious); }
    QString m_sPrevious;
};
} // namespace

TEST(FileRowsOnScreen, TheTextureMenuAndTheBrowseButtonInAShownPanel)
{
    test::BoxScope s;
    ProgramFolder cFolder;
    ScreenMaterial cMaterial;
    // The panel has no parent and is deleted after it closes. The QPointer turns null at that
    // moment, which the last check relies on.
    QPointer<GUI::FloatingPanel> pPanel = new GUI::FloatingPanel(nullptr, &cMaterial, false);
    pPanel->move(40, 40);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pPanel));
    auto *pTexture = RowOf<AttributeTextureFilenamebox>(*pPanel, cMaterial.m_sColor);
    auto *pImage = RowOf<AttributeFilenamebox>(*pPanel, cMaterial.m_sImage);
    ASSERT_NE(pTexture, nullptr);
    ASSERT_NE(pImage, nullptr);

    // The menu really shows: "New" opens its sizes, the screen is taken, "1024x1024" is chosen.
    const GUI::MenuRunner fPrevious = GUI::SetMenuRunner([](QMenu &cMenu, const QPoint &cAt) -> QAction * {
        // popup returns at once, unlike exec, so the runner can go on to open the submenu itself.
        cMenu.popup(cAt);
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a lambda
        // returning an action cannot do.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&cMenu));
        QAction *pNew = cMenu.actions().at(0);
        cMenu.setActiveAction(pNew);
        QMenu *pSizes = pNew->menu();
        // Opened by hand at the right edge of its entry, as highlighting the entry alone need not
        // show the submenu at once.
        pSizes->popup(cMenu.mapToGlobal(cMenu.actionGeometry(pNew).topRight()));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pSizes));
        // Leaves the event loop time to paint both menus before the screen is grabbed.
        QTest::qWait(50);
        Save(QGuiApplication::primaryScreen()->grabWindow(0), "texture-menu-open.png");
        QAction *pChosen = pSizes->actions().at(2);
        // Hiding does not delete the submenu, so the chosen action is still valid when it is
        // returned.
        pSizes->hide();
        cMenu.hide();
        return pChosen;
    });
    // The click is handled before this call returns, so the runner has answered by then and the
    // previous one can be put back.
    QTest::mouseClick(pTexture->Button(), Qt::LeftButton);
    GUI::SetMenuRunner(fPrevious);
    // The chosen size is stored as a short mark in the file name's place, and the field shows it
    // unchanged.
    EXPECT_EQ(cMaterial.m_sColor.Value(), QStringLiteral("<1024>"));
    EXPECT_EQ(pTexture->LineEdit()->text(), QStringLiteral("<1024>"));

    test::RecordingChoosers cChoosers;
    // Set ahead of the click, because the chooser answers while the click is being handled.
    cChoosers.m_sAnswer = QStringLiteral("/data/reference/front.png");
    QTest::mouseClick(pImage->Button(), Qt::LeftButton);
    EXPECT_EQ(pImage->LineEdit()->text(), QStringLiteral("/data/reference/front.png"));
    QTest::qWait(50);
    Save(pPanel->grab(), "texture-menu-after.png");
    pPanel->close();
    // No event loop is running here to carry out the deferred deletion, so it is asked for
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pPanel.isNull());
}

TEST(FileRowsOnScreen, EditGuiFromASignBesideARowOfAShownPanel)
{
    test::BoxScope s;
    ProgramFolder cFolder;
    detail::StartupOptions cOptions = detail::CurrentStartupOptions();
    // Copied before the flag changes. The options are shared by the whole process and go back as
    // soon as the click on the sign has returned.
    const detail::StartupOptions cSaved = cOptions;
    cOptions.editGui = true;
    detail::SetStartupOptions(cOptions);
    ScreenMaterial cMaterial;
    QPointer<GUI::FloatingPanel> pPanel = new GUI::FloatingPanel(nullptr, &cMaterial, false);
    pPanel->move(40, 40);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pPanel));
    auto *pRow = RowOf<AttributeFilenamebox>(*pPanel, cMaterial.m_sImage);
    ASSERT_NE(pRow, nullptr);
    // The row owns the sign and deletes it. A child added to a row that is already visible stays
    // hidden until shown, and raising it keeps it above the row's other widgets, so that the click
    // finds it.
    auto *pSign = new AttributeSign(pRow);
    pSign->move(0, 2);
    pSign->show();
    pSign->raise();

    test::PickingMenus cMenus;
    // Must be set before the click, as the menu is answered from this path while the click is
    // handled.
    cMenus.m_aPath = {QStringLiteral("Edit GUI")};
    QTest::mouseClick(pSign, Qt::RightButton, {}, QPoint(8, 8));
    detail::SetStartupOptions(cSaved);
    GUI::FloatingPanel *pEditorPanel = nullptr;
    // The click hands back no pointer to the window it opened, so the test looks for a visible
    // floating panel other than its own.
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (auto *pEach = dynamic_cast<GUI::FloatingPanel *>(pWidget); pEach && pEach != pPanel && pEach->isVisible())
            pEditorPanel = pEach;
    ASSERT_NE(pEditorPanel, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pEditorPanel));
    pEditorPanel->move(380, 40);
    auto *pEditor = dynamic_cast<AttributeEditor *>(pEditorPanel->ShownNode());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditorPanel->windowTitle(), QStringLiteral("Editing attribute: reference"));
    // The editor is itself a node with parameters, so its panel has ordinary rows and the same
    // lookup works on it.
    auto *pVisible = RowOf<AttributeCheckbox>(*pEditorPanel, *pEditor->Parameter(QStringLiteral("visible")));
    ASSERT_NE(pVisible, nullptr);
    EXPECT_TRUE(pVisible->CheckBox()->isChecked());
    // Aims near the left edge, at the check mark: the middle of a wide check box can lie outside
    // the part that reacts to clicks.
    QTest::mouseClick(pVisible->CheckBox(), Qt::LeftButton, {}, QPoint(6, pVisible->CheckBox()->height() / 2));
    // The editor writes through to the attribute it edits, with no separate step to apply the
    // change.
    EXPECT_FALSE(cMaterial.m_sImage.Visible());
    QTest::qWait(100);
    Save(pPanel->grab(), "edit-gui-properties.png");
    Save(pEditorPanel->grab(), "edit-gui-editor.png");
    Save(QGuiApplication::primaryScreen()->grabWindow(0), "edit-gui-screen.png");

    // Watches the editor's panel through its deletion, since the plain pointer would not show it.
    // Both panels are closed while the material they show is still alive.
    QPointer<GUI::FloatingPanel> pWatched = pEditorPanel;
    pEditorPanel->close();
    pPanel->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pWatched.isNull());
}
