// The seven kinds of tray item: what the factory makes of each kind text, the falloff item's
// curve, the tool item that finds or makes its tool, what picking each kind asks of the
// controller, and a label the user gives.
#include "BrushConfiguration.h"
#include "CurveEditor.h"
#include "NURBSCurve.h"
#include "brush/FalloffCurves.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/LightingItem.h"
#include "gui/widgets/RenderItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "TrayController.h"

#include <QtCore/QTemporaryFile>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;

namespace {

// Gives each test a recording controller, its services and a way to register tools. The destructor
// body runs before the fixture base is torn down, so the tools are deleted while the controller
// and services still exist.
class TrayItemKinds : public ::testing::Test, protected test::TrayControllerFixture
{
protected:
    ~TrayItemKinds() override
    {
        // The global list outlives the test, so each tool leaves it before being deleted, or later
        // lookups would meet dead pointers. For a tool that a test already took out of the list
        // this does nothing.
        for (::Brush *pTool : m_aTools)
            ::Brush::List().removeOne(pTool);
        qDeleteAll(m_aTools);
    }
    /// A tool in the global list, removed with the test.
    ::Brush *Tool(const QString &sName, const QString &sDisplayName, int iType = 1)
    {
        // The help text is built from the name, so tests can predict the tooltip: a tool called
        // Grab gives "Help of Grab".
        auto *pTool = new ::Brush(sName, sDisplayName, iType, QStringLiteral("sculpting"));
        pTool->m_sHelp = QStringLiteral("Help of %1").arg(sName);
        ::Brush::List().append(pTool);
        m_aTools.append(pTool);
        return pTool;
    }
    /// The tool of the name the test made through an item, taken over for removal.
    ::Brush *MadeTool(const QString &sName)
    {
        ::Brush *pTool = ::Brush::ByName(sName);
        // A name without a tool returns null and is not recorded. The check for a known tool
        // matters because a pointer recorded twice would be deleted twice in the destructor.
        if (pTool && !m_aTools.contains(pTool))
            m_aTools.append(pTool);
        return pTool;
    }
    // Wraps the factory's result so that the caller owns it. For a kind the factory does not know
    // the pointer is null, which the tests compare directly. No temporary file is passed.
    static std::unique_ptr<GUI::TrayItem> Create(const char *pKind, const QString &sName, const QString &sImage = QString(),
                                                 const QString &sLabel = QString())
    {
        return std::unique_ptr<GUI::TrayItem>(
            GUI::CreateTrayItem(QLatin1String(pKind), sName, sImage, nullptr, sLabel));
    }

    // The tools this test must remove and delete, both those from Tool and those that MadeTool
    // took over.
    QList<::Brush *> m_aTools;
};

TEST_F(TrayItemKinds, FactoryMakesTheClassOfEachKindText)
{
    ::Brush *pCurrent = Tool(QStringLiteral("Current"), QStringLiteral("Current"));
    // This icon is the expected image of the tool item created without one: the item falls back to
    // the current tool's icon, not to that of Grab.
    pCurrent->m_sIconFile = QStringLiteral("Icons/current.png");
    m_cController.SetCurrentBrush(pCurrent);
    Tool(QStringLiteral("Grab"), QStringLiteral("Grab tool"));
    using IsClass = std::function<bool(const GUI::TrayItem *)>;
    // One row per creation: the arguments, the class expected, and the image, label and tooltip
    // the item should report. The expected image differs from the given one where a kind replaces
    // or drops it, as the falloff row does with "ignored.png".
    const struct
    {
        const char *m_pKind;
        const char *m_pName;
        const char *m_pImage;
        // The lambdas return the result of a dynamic_cast, which converts to true when it is not
        // null. A null item therefore fails this check too.
        IsClass m_fIsClass;
        const char *m_pImageExpected;
        const char *m_pLabel;
        // Presets and bookmarks show their picture and the last part of their name, so "/p/Clay"
        // reads Clay. Stamps and stencils have a text only for OFF.
        const char *m_pToolTip;
    } aCases[] = {
        {"Stamp", "OFF", "Icons/off.png", [](auto p) { return dynamic_cast<const GUI::StampItem *>(p); }, "Icons/off.png",
         "", "Turn off stamp"},
        {"Stamp", "/s/rock.png", "/s/t/rock.png", [](auto p) { return dynamic_cast<const GUI::StampItem *>(p); },
         "/s/t/rock.png", "", ""},
        {"Stencil", "OFF", "", [](auto p) { return dynamic_cast<const GUI::StencilItem *>(p); }, "", "",
         "Turn off stencil"},
        {"Tool", "Grab", "", [](auto p) { return dynamic_cast<const GUI::BrushItem *>(p); }, "Icons/current.png",
         "Grab tool", "Help of Grab"},
        {"Tool", "Grab", "Icons/g.png", [](auto p) { return dynamic_cast<const GUI::BrushItem *>(p); }, "Icons/g.png",
         "Grab tool", "Help of Grab"},
        {"Falloff", "2", "ignored.png", [](auto p) { return dynamic_cast<const GUI::FalloffItem *>(p); }, "", "2", ""},
        {"Material Preset", "/p/Clay", "", [](auto p) { return dynamic_cast<const GUI::RenderItem *>(p); },
         "Icons/tool_render.png", "", "<body><img src=\"Icons/tool_render.png\" width=\"256\" height=\"256\"><br><font size=\"+2\">Clay</font></body>"},
        {"Lighting Preset", "/p/Sun", "", [](auto p) { return dynamic_cast<const GUI::LightingItem *>(p); },
         "Icons/tool_render.png", "", "<body><img src=\"Icons/tool_render.png\" width=\"256\" height=\"256\"><br><font size=\"+2\">Sun</font></body>"},
        {"Lighting Preset", "/p/Sun", "/p/Sun/Preview.png", [](auto p) { return dynamic_cast<const GUI::LightingItem *>(p); },
         "/p/Sun/Preview.png", "", "<body><img src=\"/p/Sun/Preview.png\" width=\"256\" height=\"256\"><br><font size=\"+2\">Sun</font></body>"},
        {"Camera Bookmark", "Front", "/b/f.png", [](auto p) { return dynamic_cast<const GUI::BookmarkItem *>(p); },
         "/b/f.png", "", "<body><img src=\"/b/f.png\" width=\"256\" height=\"256\"><br><font size=\"+2\">Front</font></body>"},
    };
    for (const auto &cCase : aCases)
    {
        // Each row is created with the label "Given", which shows the kinds that ignore it: stamps
        // keep an empty label and the tool item takes its tool's display name.
        const auto pItem = Create(cCase.m_pKind, QLatin1String(cCase.m_pName), QLatin1String(cCase.m_pImage),
                                  QStringLiteral("Given"));
        // Stops the test on a wrong or null item, because the lines below dereference it.
        ASSERT_TRUE(cCase.m_fIsClass(pItem.get())) << cCase.m_pKind;
        EXPECT_EQ(pItem->Kind(), QLatin1String(cCase.m_pKind));
        EXPECT_EQ(pItem->Name(), QLatin1String(cCase.m_pName));
        EXPECT_EQ(pItem->ImagePath(), QLatin1String(cCase.m_pImageExpected)) << cCase.m_pKind;
        const QString sLabel = QLatin1String(cCase.m_pLabel);
        // The falloff item keeps the label given; the table lists what it has without one.
        if (pItem->Kind() != "Falloff")
        {
            EXPECT_EQ(pItem->Label(), sLabel) << cCase.m_pKind;
        }
        EXPECT_EQ(pItem->ToolTip(), QLatin1String(cCase.m_pToolTip)) << cCase.m_pKind;
        EXPECT_EQ(pItem->IsSceneItem(), pItem->Kind() == "Camera Bookmark");
        // A label passed at creation does not count as edited. Only one set afterwards through
        // SetLabel does.
        EXPECT_FALSE(pItem->IsLabelEdited());
    }
    EXPECT_EQ(Create("Falloff", QStringLiteral("2"))->Label(), "2");
    EXPECT_EQ(Create("Falloff", QStringLiteral("2"), QString(), QStringLiteral("Soft"))->Label(), "Soft");
    // Kind texts are exact: a tray's title and a lower-case kind make nothing.
    EXPECT_EQ(Create("Camera Bookmarks", QStringLiteral("Front")), nullptr);
    EXPECT_EQ(Create("stamp", QStringLiteral("/s/rock.png")), nullptr);
    EXPECT_EQ(Create("", QStringLiteral("x")), nullptr);

    // Only a bookmark keeps the temporary file it is given.
    auto *pFile = new QTemporaryFile();
    // Opening creates the file on disk and gives it a name, which the bookmark needs as its image
    // path.
    ASSERT_TRUE(pFile->open());
    std::unique_ptr<GUI::TrayItem> pBookmark(
        GUI::CreateTrayItem(QStringLiteral("Camera Bookmark"), QStringLiteral("Side"), pFile->fileName(), pFile, QString()));
    EXPECT_EQ(pBookmark->TemporaryFile(), pFile);
    auto *pReplacement = new QTemporaryFile();
    ASSERT_TRUE(pReplacement->open());
    // Taken before the replacement, because pFile is deleted by the next call and must not be used
    // after it.
    const QString sOld = pFile->fileName();
    pBookmark->SetTemporaryFile(pReplacement);
    EXPECT_FALSE(QFile::exists(sOld)) << "the file held before is deleted";
}

TEST_F(TrayItemKinds, FalloffItemDesignatesItsCurve)
{
    detail::FalloffCurveList &aCurves = detail::SharedFalloffCurves();
    // The curve list is shared by the whole program, so its length is noted here and restored at
    // the end.
    const size_t iBefore = aCurves.size();
    aCurves.push_back(::Brush::MakeFalloffPreset(0));
    aCurves.push_back(::Brush::MakeFalloffPreset(1));
    // Two curves were just added, so this index is valid even if the list was empty before, when
    // it would be 1.
    const int iLast = int(aCurves.size()) - 1;

    GUI::FalloffItem cThird(QStringLiteral("3"), QString(), QString());
    EXPECT_EQ(cThird.CurveIndex(), 3) << "whatever the list holds";
    // An empty name designates the last curve in the list, and the item then takes that index as
    // its name. The image path is dropped, since this kind draws its curve instead.
    GUI::FalloffItem cAppended(QString(), QStringLiteral("x.png"), QString());
    EXPECT_EQ(cAppended.CurveIndex(), iLast);
    EXPECT_EQ(cAppended.Name(), QString::number(iLast));
    EXPECT_EQ(cAppended.Label(), "") << "an index that was assigned gives no label";
    EXPECT_EQ(cAppended.ImagePath(), "");
    GUI::FalloffItem cWord(QStringLiteral("soft"), QString(), QString());
    EXPECT_EQ(cWord.CurveIndex(), -1) << "a name that is no number designates no curve";

    // The caller owns the new widget, so it is held before the cast is checked.
    std::unique_ptr<QWidget> pIcon(cAppended.CreateIconWidget());
    auto *pEditor = qobject_cast<CurveEditor *>(pIcon.get());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->objectName(), "falloff");
    EXPECT_EQ(pEditor->size(), QSize(32, 32));
    // Equal minimum and maximum sizes keep a layout from stretching the icon.
    EXPECT_EQ(pEditor->minimumSize(), pEditor->maximumSize());
    EXPECT_TRUE(pEditor->m_bReadOnly);
    EXPECT_TRUE(pEditor->IsNurbs());
    // The editor points at the shared curve itself and not at a copy.
    EXPECT_EQ(pEditor->Curve(), aCurves.back().get());
    // Covers both ways of missing the list: index -1 from a name that is no number, and an index
    // five past the last one. Such items still get a widget, only without a curve.
    for (GUI::FalloffItem *pOutside : {&cWord, new GUI::FalloffItem(QString::number(iLast + 5), QString(), QString())})
    {
        std::unique_ptr<QWidget> pEmpty(pOutside->CreateIconWidget());
        EXPECT_EQ(qobject_cast<CurveEditor *>(pEmpty.get())->Curve(), nullptr) << pOutside->Name().toStdString();
        pEmpty->grab(); // draws nothing, reads nothing
        // Only the second item was allocated with new. The first lives on the stack and must not
        // be deleted.
        if (pOutside != &cWord)
            delete pOutside;
    }
    aCurves.resize(iBefore);
}

TEST_F(TrayItemKinds, ToolItemFindsOrMakesItsTool)
{
    Tool(QStringLiteral("Grab"), QStringLiteral("Grab tool"));
    // The tool exists, so its display name and help win over the "mine" and "tip" given here.
    const GUI::BrushItem cFound(QStringLiteral("Grab"), QStringLiteral("Icons/g.png"), QStringLiteral("mine"),
                                QStringLiteral("tip"));
    EXPECT_EQ(cFound.Label(), "Grab tool");
    EXPECT_EQ(cFound.ToolTip(), "Help of Grab");
    const qsizetype iTools = ::Brush::List().size();

    // No current tool: a plain custom tool of class 1, named by the item.
    const GUI::BrushItem cLone(QStringLiteral("Lone"), QString(), QString(), QStringLiteral("Lone tip"));
    ::Brush *pLone = MadeTool(QStringLiteral("Lone"));
    // Making the item was enough to create the tool and append it to the global list. MadeTool
    // also records it, so that the destructor removes it.
    ASSERT_NE(pLone, nullptr);
    EXPECT_EQ(::Brush::List().size(), iTools + 1);
    EXPECT_EQ(::Brush::List().back(), pLone);
    EXPECT_EQ(pLone->m_iOperationType, 1);
    EXPECT_TRUE(pLone->m_bCustom);
    // No label was given, so the name serves as one. The given tip is used because the new tool
    // has no help of its own.
    EXPECT_EQ(cLone.Label(), "Lone");
    EXPECT_EQ(cLone.ToolTip(), "Lone tip");

    // A tool that runs a brush operation: the copy gets a configuration of its own, filled
    // from the operation.
    BrushOperation cOperation;
    // The values 7 and "Sculpt Tools" should reappear in the new configuration, while "Base" and
    // "Base tool" should be replaced by the item's own name and label.
    BrushConfiguration cActive(BrushOperation::StaticClass(), 7, QStringLiteral("Base"), QStringLiteral("Base tool"),
                               QStringLiteral("Sculpt Tools"), QStringLiteral("Sculpt Tools"), QString());
    cOperation.SetActiveConfiguration(&cActive);
    m_cController.m_pOperation = &cOperation;
    ::Brush *pCurrent = Tool(QStringLiteral("Base"), QStringLiteral("Base tool"), ::Brush::s_iClassBrushType);
    pCurrent->m_pBrushClass = BrushOperation::StaticClass();
    pCurrent->m_sConfigurationName = QStringLiteral("Base");
    // A recognisable size, so finding it in the new tool proves that the current tool was copied.
    pCurrent->m_fSize = 61.0f;
    m_cController.SetCurrentBrush(pCurrent);
    // Doubles as the index of the configuration to come: with n of them now, the new one is
    // appended at n and read from there below.
    const unsigned iConfigurations = BrushOperation::ConfigurationCount();
    const GUI::BrushItem cCopy(QStringLiteral("My Base"), QString(), QStringLiteral("Mine"), QString());
    ::Brush *pCopy = MadeTool(QStringLiteral("My Base"));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, pCurrent);
    EXPECT_EQ(pCopy->m_fSize, 61.0f);
    EXPECT_EQ(pCopy->m_iOperationType, ::Brush::s_iClassBrushType);
    EXPECT_EQ(pCopy->m_pBrushClass, BrushOperation::StaticClass());
    EXPECT_EQ(pCopy->DisplayName(), "Mine");
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iConfigurations + 1);
    const BrushConfiguration *pMade = BrushOperation::Configuration(iConfigurations);
    EXPECT_EQ(pMade->Name(), "My Base");
    EXPECT_EQ(pMade->DisplayName(), "Mine");
    EXPECT_EQ(pMade->ID(), 7u);
    EXPECT_EQ(pMade->Category(), "Sculpt Tools");
    // The copy refers to its configuration by name, so this must follow the new one. Keeping
    // "Base" would leave both tools sharing a configuration.
    EXPECT_EQ(pCopy->m_sConfigurationName, "My Base");

    // A plain current tool: a copy without a configuration.
    Tool(QStringLiteral("Plain"), QStringLiteral("Plain"), 4)->m_sConfigurationName = QStringLiteral("Other");
    // The brush operation is still set on the controller, so what prevents a configuration here is
    // the plain type of the current tool, even though that tool names one.
    m_cController.SetCurrentBrush(::Brush::ByName(QStringLiteral("Plain")));
    const GUI::BrushItem cPlainCopy(QStringLiteral("Plain 2"), QString(), QString(), QString());
    EXPECT_EQ(MadeTool(QStringLiteral("Plain 2"))->m_iOperationType, 4);
    EXPECT_EQ(BrushOperation::ConfigurationCount(), iConfigurations + 1);

    // No name designates no tool: nothing is made.
    const qsizetype iBeforeEmpty = ::Brush::List().size();
    // Braces are needed: with parentheses this line would declare a function and create no item.
    const GUI::BrushItem cNoName{QString(), QString(), QString(), QString()};
    EXPECT_EQ(::Brush::List().size(), iBeforeEmpty);
    EXPECT_EQ(BrushOperation::ConfigurationCount(), iConfigurations + 1);
    // The operation is a local of this test and the controller outlives it, so the pointer is
    // cleared before the operation goes.
    m_cController.m_pOperation = nullptr;
}

TEST_F(TrayItemKinds, PickingAnItemAsksTheController)
{
    ::Brush *pCurrent = Tool(QStringLiteral("Soft"), QStringLiteral("Soft"));
    m_cController.SetCurrentBrush(pCurrent);
    Tool(QStringLiteral("Grab"), QStringLiteral("Grab"));
    detail::FalloffCurveList &aCurves = detail::SharedFalloffCurves();
    const size_t iBefore = aCurves.size();
    // Fills the list up to at least eight curves, so that index 5 used below is valid whatever the
    // list held before.
    while (aCurves.size() < 8)
        aCurves.push_back(::Brush::MakeFalloffPreset(int(aCurves.size())));

    GUI::StampItem(QStringLiteral("/s/rock.png"), QString()).Activate();
    GUI::StampItem(QStringLiteral("OFF"), QString()).Activate();
    GUI::StencilItem(QStringLiteral("/t/wall.png"), QString()).Activate();
    GUI::StencilItem(QStringLiteral("OFF"), QString()).Activate();
    GUI::BrushItem(QStringLiteral("Grab"), QString(), QString(), QString()).Activate();
    // No tool has this name, so creating the item makes one. It is then taken out of the list,
    // though still recorded for deletion, which leaves the item without a tool.
    GUI::BrushItem cGone(QStringLiteral("Gone"), QString(), QString(), QString());
    ::Brush::List().removeOne(MadeTool(QStringLiteral("Gone")));
    // The tool is looked up again on picking, so the item asks for no tool instead of using the
    // one it made.
    cGone.Activate();
    // The entries stand in the order of the picks. The final 1 of the tool entries is the update
    // flag, set even when there is no tool.
    EXPECT_EQ(m_cController.m_aLog, QStringList({"stamp /s/rock.png", "stamp OFF", "stencil /t/wall.png", "stencil OFF",
                                                 "tool Grab 1", "tool none 1"}));

    // Picking a falloff changes the current tool's index directly, so it is checked there.
    // Starting at 2 makes the change to 5 visible.
    pCurrent->m_iFalloffIndex = 2;
    GUI::FalloffItem(QStringLiteral("5"), QString(), QString()).Activate();
    EXPECT_EQ(pCurrent->m_iFalloffIndex, 5);
    // This name gives index -1 and the next one gives 40. Both have to be turned away before they
    // reach the tool, so the 5 remains.
    GUI::FalloffItem(QStringLiteral("soft"), QString(), QString()).Activate();
    GUI::FalloffItem(QStringLiteral("40"), QString(), QString()).Activate();
    EXPECT_EQ(pCurrent->m_iFalloffIndex, 5) << "no curve and a curve outside the list change nothing";
    aCurves.resize(std::max(iBefore, size_t(8)));
}

TEST_F(TrayItemKinds, UserLabelRenamesTheToolAndItsConfiguration)
{
    ::Brush *pTool = Tool(QStringLiteral("Clay"), QStringLiteral("Clay"));
    // Shares nothing but the name "Clay" with the tool, and that name is how renaming the item
    // reaches it.
    BrushConfiguration *pConfiguration =
        new BrushConfiguration(BrushOperation::StaticClass(), 3, QStringLiteral("Clay"), QStringLiteral("Clay"),
                               QStringLiteral("Sculpt Tools"), QStringLiteral("Sculpt Tools"), QString());
    BrushOperation::AddConfiguration(pConfiguration);
    GUI::BrushItem cItem(QStringLiteral("Clay"), QString(), QString(), QString());

    // One call changes three places: the item's own label, the tool's display name and that of the
    // configuration. The names stay "Clay", so later lookups still work.
    cItem.SetLabel(QStringLiteral("Wet clay"));
    EXPECT_TRUE(cItem.IsLabelEdited());
    EXPECT_EQ(cItem.Label(), "Wet clay");
    EXPECT_EQ(pTool->DisplayName(), "Wet clay");
    EXPECT_EQ(pConfiguration->DisplayName(), "Wet clay");
    EXPECT_TRUE(m_cServices.m_cDialogs.m_aShownTypes.isEmpty()) << "no brush operation: nothing to show again";

    BrushOperation cOperation;
    m_cController.m_pOperation = &cOperation;
    cItem.SetLabel(QStringLiteral("Dry clay"));
    // With an operation active, the same renaming also has the dialog of type "Brush" shown again,
    // exactly once. The first renaming left no entry.
    EXPECT_EQ(m_cServices.m_cDialogs.m_aShownTypes, QStringList({"Brush"}));
    // Cleared because cOperation ends with this test while the controller lives on in the fixture.
    m_cController.m_pOperation = nullptr;

    // The item's further text: a bookmark keeps its camera, other kinds none.
    GUI::BookmarkItem cBookmark(QStringLiteral("Front"), QString(), nullptr);
    cBookmark.SetExtra(QStringLiteral("persp"));
    EXPECT_EQ(cBookmark.Extra(), "persp");
    // A tool item takes the call without effect, so callers can pass the extra text to an item
    // without checking its kind first.
    cItem.SetExtra(QStringLiteral("persp"));
    EXPECT_EQ(cItem.Extra(), "");
}

} // namespace
