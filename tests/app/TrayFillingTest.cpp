// What fills the main window's trays: stamp and stencil images of the data folders (and what
// a community browser adds), "OFF" put back into saved trays, falloff curves, preset folders,
// tool entries by category, custom trays of the settings folder and category tabs. Runs in a
// process of its own: the community browser it registers stays registered.
#include "Kernel.h"
#include "app/Interactivity.h"
#include "app/RecordingBoxes.h"
#include "app/TrayFilling.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "NURBSCurve.h"
#include "gui/GuiApplication.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"
#include "scene/XRef.h"
#include "support/ServiceFixture.h"
#include "support/StubBrowser.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// A community browser that adds one file of its own to every list it is handed.
class AddingBrowser : public test::StubBrowser
{
public:
    // Appends to the list it is handed, so its file comes after those already found.
    void AddFiles(int iKind, QList<QFileInfo> &aFiles, const QString &sFilter) override
    {
        // The size is taken before the append below, so it tells how many files the caller had
        // found itself.
        m_aCalls << QStringLiteral("%1 %2 [%3]").arg(iKind).arg(aFiles.size()).arg(sFilter);
        aFiles << QFileInfo(QStringLiteral("/community/downloaded.png"));
    }

    // One line per call: kind, number of files so far, and the filter in brackets.
    QStringList m_aCalls;
};

// Creates the missing folders, and replaces the text of a file that exists, as WriteOnly
// truncates. A failed ASSERT leaves just this function; the test that called it goes on.
void Touch(const QString &sPath, const QByteArray &aText = QByteArray())
{
    QDir().mkpath(QFileInfo(sPath).path());
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aText);
}

// Two data folders registered as file-reference roots (the second registered is searched
// first), a main window, the boxes recorded, and the tool entries of the test.
struct TrayFilling : testing::Test
{
    // The members are already built here, so m_cPreviousReferences holds the references from
    // before the two folders are added.
    TrayFilling()
    {
        Kernel()->XRef()->AddAbsoluteUrl(m_cApplicationFolder.path());
        Kernel()->XRef()->AddAbsoluteUrl(m_cDataFolder.path());
        detail::SetMainWindow(&m_cMainWindow);
        // The tool list is shared by the whole process. Its pointers are set aside and the list
        // emptied, so that a test sees just the entries it adds.
        m_aPreviousEntries = Brush::List();
        Brush::List().clear();
    }
    ~TrayFilling() override
    {
        // Has to come before the saved list is put back: at this point the list holds the test's
        // own entries, afterwards it would hold the ones to keep.
        Brush::DeleteAll();
        Brush::List() = m_aPreviousEntries;
        // Members are destroyed after this body, so the pointer is cleared while the window still
        // exists.
        detail::SetMainWindow(nullptr);
        *Kernel()->XRef() = m_cPreviousReferences;
    }

    QString Data(const char *pPath) const { return m_cDataFolder.filePath(QLatin1String(pPath)); }
    QString Application(const char *pPath) const { return m_cApplicationFolder.filePath(QLatin1String(pPath)); }
    // Names in tray order, so that comparisons check the arrangement too.
    static QStringList Names(const GUI::MTray &cTray)
    {
        QStringList aNames;
        for (const GUI::TrayItem *pItem : cTray.Items())
            aNames << pItem->Name();
        return aNames;
    }
    // Label and tip are derived from the name: "Mask" gives "Shown Mask" and "Tip Mask", which
    // lets a test tell the three apart. The destructor's DeleteAll disposes of the entry.
    static void AddEntry(const char *pName, const char *pCategory, int iType = 0, const char *pDisplayCategory = "")
    {
        Brush::List() << new Brush(QLatin1String(pName), QStringLiteral("Shown %1").arg(QLatin1String(pName)), iType,
                                   QLatin1String(pCategory), QLatin1String(pDisplayCategory), 0,
                                   QStringLiteral("Tip %1").arg(QLatin1String(pName)));
    }

    // Declared first because members are built in this order and Qt needs the application before
    // the first QWidget, here m_cMainWindow.
    QApplication &m_cApplication = test::GuiApplication();
    test::ServiceFixture m_cServices;
    // A copy, not a reference: the destructor assigns it back over the changed object.
    XRef m_cPreviousReferences = *Kernel()->XRef();
    QTemporaryDir m_cApplicationFolder;
    QTemporaryDir m_cDataFolder;
    QWidget m_cMainWindow;
    test::RecordingBoxes m_cBoxes;
    QList<Brush *> m_aPreviousEntries;
};

} // namespace

TEST_F(TrayFilling, NoStampsFolderGivesOnlyTheOffItem)
{
    GUI::MTray cTray(&m_cMainWindow, QStringLiteral("Stamp"), QStringLiteral("Stamp"));
    detail::FillImageTray(cTray, detail::ImageTrayKind::Stamp);
    // An ASSERT, because the next line indexes the first item.
    ASSERT_EQ(cTray.Items().size(), 1);
    const GUI::TrayItem &cOff = *cTray.Items()[0];
    EXPECT_EQ(cOff.Name(), "OFF");
    EXPECT_EQ(cOff.ImagePath(), "Icons/off.png");
    EXPECT_EQ(cOff.ToolTip(), "Turn off stamp");
    EXPECT_EQ(cOff.Label(), "");
    EXPECT_EQ(cOff.Kind(), "Stamp");
}

// The files of every folder, latest root first, with the community browser's own after them.
TEST_F(TrayFilling, ImagesOfEveryFolderAndWhatTheBrowserAdds)
{
    // One image per root shows the order of the roots: the data folder, registered second, has to
    // come first although "a" sorts before "b".
    Touch(Data("Stencils/b.png"));
    Touch(Application("Stencils/a.png"));
    static AddingBrowser s_cBrowser; // registered plug-ins outlive the registry
    Kernel()->RegisterWindowPlugin(&s_cBrowser);
    s_cBrowser.m_bAvailable = true;

    GUI::MTray cTray(&m_cMainWindow, QStringLiteral("Stencil"), QStringLiteral("Stencil"));
    detail::FillImageTray(cTray, detail::ImageTrayKind::Stencil);
    // Switched off again straight after the fill, because the browser stays registered for the
    // tests that run later in this process.
    s_cBrowser.m_bAvailable = false;
    // A single call: kind 1, the two files from the folders already in the list, and an empty
    // filter.
    EXPECT_EQ(s_cBrowser.m_aCalls, QStringList({"1 2 []"}));
    EXPECT_EQ(Names(cTray), QStringList({"OFF", Data("Stencils/b.png"), Application("Stencils/a.png"),
                                         "/community/downloaded.png"}));
    EXPECT_EQ(cTray.Items()[0]->ToolTip(), "Turn off stencil");
    // The thumbnail path is the image's folder plus "thumbnails" plus the same file name. No such
    // file is created here, so the path is expected whether or not the thumbnail exists.
    EXPECT_EQ(cTray.Items()[1]->ImagePath(), Data("Stencils/thumbnails/b.png"));
    EXPECT_EQ(cTray.Items()[3]->ImagePath(), "/community/thumbnails/downloaded.png");
    EXPECT_EQ(cTray.Items()[1]->Kind(), "Stencil");
    EXPECT_EQ(cTray.Items()[1]->ToolTip(), "");
}

// A saved tray keeps its arrangement: "OFF" comes back first when missing, and only then.
TEST_F(TrayFilling, SavedStampTrayGetsOffBackFirst)
{
    // An image the saved tray does not list. It must not turn up below, which shows that a saved
    // tray is not topped up from the folders.
    Touch(Data("Stamps/new.png"));
    Touch(Data("Trays/Stamp.txt"), "Stamp;/s/a.png;/s/thumbnails/a.png;;;0\nStamp;/s/b.png;/s/thumbnails/b.png;Mine;;1\n");
    GUI::MTray cSaved(&m_cMainWindow, QStringLiteral("Stamp"), QString());
    ASSERT_EQ(cSaved.Kind(), "Stamp") << "a kind name is the kind of a tray made without one";
    detail::FillImageTray(cSaved, detail::ImageTrayKind::Stamp);
    EXPECT_EQ(Names(cSaved), QStringList({"OFF", "/s/a.png", "/s/b.png"}));
    EXPECT_EQ(cSaved.Items()[2]->Label(), "Mine");

    // Here "OFF" stands second. It is expected to stay there, neither moved to the front nor added
    // again.
    Touch(Data("Trays/Stamp.txt"), "Stamp;/s/a.png;;;;0\nStamp;OFF;Icons/off.png;;;0\n");
    GUI::MTray cWithOff(&m_cMainWindow, QStringLiteral("Stamp"), QStringLiteral("Stamp"));
    detail::FillImageTray(cWithOff, detail::ImageTrayKind::Stamp);
    EXPECT_EQ(Names(cWithOff), QStringList({"/s/a.png", "OFF"}));
}

TEST_F(TrayFilling, FalloffTrayGainsOnlyTheMissingCurves)
{
    // Five saved items against six curves: just "5" is missing, and it is expected at the end with
    // its number as label and no image.
    Touch(Data("Trays/Falloff.txt"), "Falloff;0;;;;0\nFalloff;1;;;;0\nFalloff;2;;;;0\nFalloff;3;;;;0\nFalloff;4;;;;0\n");
    GUI::MTray cShort(&m_cMainWindow, QStringLiteral("Falloff"), QStringLiteral("Falloff"));
    detail::FillFalloffTray(cShort, 6);
    EXPECT_EQ(Names(cShort), QStringList({"0", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(cShort.Items()[5]->Label(), "5");
    EXPECT_EQ(cShort.Items()[5]->ImagePath(), "");
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());

    // As many items as curves, or more, even with other names: left alone.
    Touch(Data("Trays/Falloff.txt"), "Falloff;0;;;;0\nFalloff;7;;;;0\nFalloff;9;;;;0\n");
    // Three items for three curves. The count decides and not the names, so "1" and "2" are not
    // added although they are missing.
    GUI::MTray cFull(&m_cMainWindow, QStringLiteral("Falloff"), QStringLiteral("Falloff"));
    detail::FillFalloffTray(cFull, 3);
    EXPECT_EQ(Names(cFull), QStringList({"0", "7", "9"}));
    // The tray takes another name because a saved file exists for "Falloff"; without a file it
    // starts empty and gets all eight.
    GUI::MTray cEmpty(&m_cMainWindow, QStringLiteral("EmptyFalloff"), QStringLiteral("Falloff"));
    detail::FillFalloffTray(cEmpty, 8);
    EXPECT_EQ(cEmpty.Items().size(), 8);
}

TEST_F(TrayFilling, PresetFoldersWithTheirPreviewOrTheGenericImage)
{
    // The four files cover the cases: a folder with a preview, a folder without one, a loose file
    // that must give no item, and a lights folder that must stay out of the materials tray.
    Touch(Data("Presets/materials/Clay/Preview.png"));
    Touch(Data("Presets/materials/Chrome/settings.txt"));
    Touch(Data("Presets/materials/loose-file.txt"));
    Touch(Data("Presets/lights/Studio/Preview.png"));
    GUI::MTray cMaterials(&m_cMainWindow, QStringLiteral("MaterialPresets"), QStringLiteral("Material Preset"));
    detail::FillPresetTray(cMaterials, false);
    // Collected in a map so that the comparison does not depend on the order in which the folders
    // are listed.
    QMap<QString, QString> aImages;
    for (const GUI::TrayItem *pItem : cMaterials.Items())
        aImages.insert(pItem->Name(), pItem->ImagePath());
    // Items are named by the absolute path of their folder, not by the bare folder name.
    const QString sClay = QDir(Data("Presets/materials/Clay")).absolutePath();
    const QString sChrome = QDir(Data("Presets/materials/Chrome")).absolutePath();
    EXPECT_EQ(aImages, (QMap<QString, QString>{{sClay, sClay + "/Preview.png"}, {sChrome, "Icons/tool_render.png"}}));
    EXPECT_EQ(cMaterials.Items()[0]->Kind(), "Material Preset");

    GUI::MTray cLights(&m_cMainWindow, QStringLiteral("LightingPresets"), QStringLiteral("Lighting Preset"));
    detail::FillPresetTray(cLights, true);
    ASSERT_EQ(cLights.Items().size(), 1);
    EXPECT_EQ(cLights.Items()[0]->Kind(), "Lighting Preset");
    EXPECT_EQ(cLights.Items()[0]->ImagePath(), QDir(Data("Presets/lights/Studio")).absolutePath() + "/Preview.png");
}

TEST_F(TrayFilling, ToolTraysByCategory)
{
    // Four categories belong to the sculpt tray: "sculpting", "deform", "propPaint" and "Sculpt
    // Tools". "texturing" goes to the paint tray, and "selection" to neither.
    AddEntry("Sculpt", "sculpting");
    AddEntry("Grab", "deform");
    AddEntry("Sculpt", "sculpting"); // a second entry of one name gives one item
    AddEntry("Mask", "propPaint");
    AddEntry("Voxel", "Sculpt Tools");
    AddEntry("Paint", "texturing");
    AddEntry("Move", "selection");
    // "Grab" is already saved in the tray, so it keeps its first place and is not added twice; the
    // others follow in the order of the tool list.
    Touch(Data("Trays/SculptTools.txt"), "Tool;Grab;Icons/grab.png;;;0\n");
    GUI::MTray cSculpt(&m_cMainWindow, QStringLiteral("SculptTools"), QStringLiteral("Tool"));
    detail::FillSculptToolsTray(cSculpt);
    EXPECT_EQ(Names(cSculpt), QStringList({"Grab", "Sculpt", "Mask", "Voxel"}));
    const GUI::TrayItem &cMask = *cSculpt.Items()[2];
    EXPECT_EQ(cMask.Label(), "Shown Mask");
    EXPECT_EQ(cMask.ToolTip(), "Tip Mask");
    // Index 3 is "Mask", since the repeated "Sculpt" has an index of its own in the list.
    EXPECT_EQ(cMask.ImagePath(), Brush::List()[3]->IconFile());
    EXPECT_EQ(cMask.Kind(), "Tool");

    GUI::MTray cPaint(&m_cMainWindow, QStringLiteral("PaintTools"), QStringLiteral("Tool"));
    detail::FillPaintToolsTray(cPaint);
    EXPECT_EQ(Names(cPaint), QStringList({"Paint"}));
    // "Smear" would fit the category, but the paint tray already holds "Paint". The sculpt tray
    // above differs: it is completed even when its file has filled it.
    AddEntry("Smear", "texturing");
    detail::FillPaintToolsTray(cPaint);
    EXPECT_EQ(Names(cPaint), QStringList({"Paint"})) << "a tray with items is left alone";
}

TEST_F(TrayFilling, CustomTraysOfTheSettingsFolder)
{
    // Makes "Pose Tools" a tool category, so that the file of that name below counts as a
    // category's tray and not as a custom one.
    AddEntry("Pose", "Pose Tools", Brush::s_iClassBrushType, "Posing");
    QTemporaryDir cSettings;
    // Two of the six files are custom trays. "Other.backup.txt" gives "Other", so the name ends at
    // the first dot.
    for (const char *pFile : {"Trays/SelectMoveTools.txt", "Trays/Stamp.txt", "Trays/Camera Bookmarks.txt",
                              "Trays/My Tray.txt", "Trays/Other.backup.txt", "Trays/Pose Tools.txt"})
        Touch(cSettings.filePath(QLatin1String(pFile)));
    // A folder inside Trays must not be taken for a tray.
    QDir().mkpath(cSettings.filePath(QStringLiteral("Trays/Folder")));
    QStringList aNames = detail::CustomTrayNames(cSettings.path());
    // Sorted because the order of the names is not part of what is checked.
    aNames.sort();
    EXPECT_EQ(aNames, QStringList({"My Tray", "Other"}));
    EXPECT_EQ(detail::CustomTrayNames(cSettings.filePath(QStringLiteral("missing"))), QStringList());
}

// Brush-class tools outside "Sculpt Tools" go to the tab of their category: one new tab per
// category, or the tab that exists.
TEST_F(TrayFilling, CategoryTraysCollectTheirTools)
{
    // Of the six entries, "Voxel" is left out for its category and "Old" for its type 3, and the
    // second "Pose" must not give a second item. That leaves "Pose" and "Twist" for a new tab and
    // "Blur" for the existing one.
    AddEntry("Pose", "Pose Tools", Brush::s_iClassBrushType, "Posing");
    AddEntry("Voxel", "Sculpt Tools", Brush::s_iClassBrushType, "Sculpting");
    AddEntry("Twist", "Pose Tools", Brush::s_iClassBrushType, "Posing");
    AddEntry("Blur", "Paint Tools", Brush::s_iClassBrushType, "Painting");
    AddEntry("Old", "Pose Tools", 3, "Posing");
    AddEntry("Pose", "Pose Tools", Brush::s_iClassBrushType, "Posing");
    QMap<QString, QWidget *> aTabs;
    QStringList aAdded;
    auto *pPaint = new GUI::MTray(&m_cMainWindow, QStringLiteral("PaintTools"), QStringLiteral("Tool"));
    // The tab is registered as "Paint Tools" while the tray itself is named "PaintTools": the
    // lookup goes by the tab's name, which is the category.
    aTabs.insert(QStringLiteral("Paint Tools"), pPaint);
    // Stands in for the window's tabs with a map. An unknown name gives a null pointer, the sign
    // that there is no such tab yet.
    detail::TrayTabs cTabs{[&](const QString &sName) { return aTabs.value(sName); },
                           [&](QWidget *pWidget, const QString &sName, const QString &sTitle) {
                               // The new tab goes into the map at once, so that a lookup for
                               // "Twist" finds the tab made for "Pose".
                               aTabs.insert(sName, pWidget);
                               aAdded << sName + "/" + sTitle;
                           }};
    detail::AddCategoryTrays(&m_cMainWindow, cTabs);
    // The tab is named by the category and titled by the display category, and it is added once
    // for both tools.
    EXPECT_EQ(aAdded, QStringList({"Pose Tools/Posing"}));
    auto *pPose = dynamic_cast<GUI::MTray *>(aTabs.value("Pose Tools"));
    ASSERT_NE(pPose, nullptr);
    EXPECT_EQ(pPose->objectName(), "Pose Tools");
    EXPECT_EQ(pPose->Kind(), "Tool");
    EXPECT_EQ(Names(*pPose), QStringList({"Pose", "Twist"}));
    EXPECT_EQ(Names(*pPaint), QStringList({"Blur"}));
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());
}

namespace {

// A tray opened from the Windows menu starts as the main window's tray of its kind; one that
// its file filled, and one of bookmarks, is left as it is.
TEST_F(TrayFilling, TrayOpenedFromTheMenuStartsLikeTheMainWindowsOfItsKind)
{
    Touch(Data("Stamps/a.png"));
    GUI::MTray cStamps(&m_cMainWindow, QStringLiteral("Stamp"), QString());
    detail::FillOpenedTray(cStamps);
    EXPECT_EQ(Names(cStamps), QStringList({"OFF", Data("Stamps/a.png")}));

    detail::FalloffCurveList &aCurves = detail::SharedFalloffCurves();
    // The curve list is shared by the process, so its length is kept to take the two added curves
    // off again.
    const size_t iBefore = aCurves.size();
    aCurves.push_back(Brush::MakeFalloffPreset(0));
    aCurves.push_back(Brush::MakeFalloffPreset(1));
    GUI::MTray cFalloffs(&m_cMainWindow, QStringLiteral("OpenedFalloff"), QStringLiteral("Falloff"));
    detail::FillOpenedTray(cFalloffs);
    // Compared with the whole list and not with 2, as other curves may already be in it. This has
    // to come before the resize, which changes the number.
    EXPECT_EQ(cFalloffs.Items().size(), qsizetype(aCurves.size()));
    aCurves.resize(iBefore);

    // The file is named after the tray. No "OFF" is expected in front, unlike with FillImageTray,
    // which puts it back into a saved tray.
    Touch(Data("Trays/Kept.txt"), "Stamp;/s/mine.png;;;;0\n");
    GUI::MTray cKept(&m_cMainWindow, QStringLiteral("Kept"), QStringLiteral("Stamp"));
    detail::FillOpenedTray(cKept);
    EXPECT_EQ(Names(cKept), QStringList({"/s/mine.png"}));
    // No file exists for this tray and its kind gets no starting items, so it stays empty.
    GUI::MTray cViews(&m_cMainWindow, QStringLiteral("Camera Bookmarks"), QStringLiteral("Camera Bookmark"));
    detail::FillOpenedTray(cViews);
    EXPECT_TRUE(cViews.Items().isEmpty());
}

} // namespace
