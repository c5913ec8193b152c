/*
 * Checks a component's settings panel in both directions: what clicking, typing and dragging write
 * into the operation, and what the panel shows once the operation has changed. PanelTest opens the
 * scene's dialog, builds a SectionsPanel for the NormalMap component and adds it as a page; the
 * tests then find the controls by object name or caption. Menus and file dialogs are answered by
 * scripted objects, which must exist before the click or signal that opens them. Selection and
 * RememberedFolder replace program-wide state for as long as they live, so they have to enclose
 * the actions that depend on them.
 */
#include "PanelTestSupport.h"

#include "Bakeworks/BakeworksPreferences.h"
#include "Bakeworks/Component.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/Utilizer.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/InterfaceServices.h"
#include "support/ExpectError.h"

#include <QtCore/QMetaMethod>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The sections a test asks for; the panel adds its root widget to the host dialog's pages.
struct Sections
{
    // The first four flags go to CreateTargetWidget() in this order, and a test fills the struct
    // by position, so the order of the members matters. A braced list may stop early: {false,
    // false, false, false} turns off the target options and leaves the three flags below at true.
    bool m_bSmoothTarget = true, m_bSmoothUVs = true, m_bLowResolution = true, m_bLevelColumn = true;
    bool m_bSource = true, m_bSmoothSource = true, m_bOutput = true;
};

// ComponentUI offers the sections as separate factory calls and leaves their arrangement to
// derived panels; this one stacks them under m_pRoot. RootWidget() is null until Initialize() has
// run.
class SectionsPanel : public ComponentUI
{
public:
    SectionsPanel(Component *pComponent, Sections c) : ComponentUI(pComponent), m_c(c) {}
    // Adding a section to the layout of m_pRoot makes the root its Qt parent, so the root owns the
    // sections and findChild() from the root reaches their controls.
    void Initialize() override
    {
        m_pRoot = new QWidget();
        auto *pLayout = new QVBoxLayout(m_pRoot);
        m_pTarget = CreateTargetWidget(m_c.m_bSmoothTarget, m_c.m_bSmoothUVs, m_c.m_bLowResolution, m_c.m_bLevelColumn);
        pLayout->addWidget(m_pTarget);
        if (m_c.m_bSource)
            pLayout->addWidget(CreateSourceWidget(m_c.m_bSmoothSource));
        m_pLocator = CreateLocatorWidget();
        pLayout->addWidget(m_pLocator);
        m_pLayoutSection = CreateLayoutWidget();
        if (m_pLayoutSection)
            pLayout->addWidget(m_pLayoutSection);
        if (m_c.m_bOutput)
            pLayout->addWidget(CreateOutputWidget());
    }
    QWidget *RootWidget() override { return m_pRoot; }

    template <class T>
    T *Find(const char *pName)
    {
        return m_pRoot->findChild<T *>(QString::fromLatin1(pName));
    }
    // For buttons without an object name, such as Add All. The search is confined to one section,
    // because a caption need not be unique within the panel.
    QPushButton *Button(QWidget *pSection, const QString &sText)
    {
        for (QPushButton *p : pSection->findChildren<QPushButton *>())
            if (p->text() == sText)
                return p;
        return nullptr;
    }
    using ComponentUI::CreateLayoutWidget;

    Sections m_c;
    QWidget *m_pRoot = nullptr, *m_pTarget = nullptr, *m_pLocator = nullptr, *m_pLayoutSection = nullptr;
};

/// A panel that does not supply its root widget.
class BarePanel : public ComponentUI
{
public:
    explicit BarePanel(Component *pComponent) : ComponentUI(pComponent) {}
    using ComponentUI::CreateLayoutWidget;
};

/// The scene, its dialog and a panel of the sections for the operation's normal map.
struct PanelTest : PanelScene
{
    // Open() has to come first, since it provides the dialog that takes the page. The panel goes
    // to AddPage() uninitialized, and its widgets exist when that call returns.
    explicit PanelTest(Sections c = {})
    {
        Open();
        m_pNormal = dynamic_cast<NormalMap *>(m_pOperation->ComponentByClassName(QStringLiteral("NormalMap")));
        m_pPanel = new SectionsPanel(m_pNormal, c);
        m_pDialog->AddPage(m_pPanel);
    }
    // Dereferences the lookup, so the section must have been built: a test that asks for the
    // source table must leave m_bSource on.
    QTableWidget &Table(bool bTargets) { return *m_pPanel->Find<QTableWidget>(bTargets ? "TargetList" : "SourceList"); }
    QStringList Column(bool bTargets, int c)
    {
        QStringList a;
        for (int r = 0; r < Table(bTargets).rowCount(); ++r)
            a << (Table(bTargets).item(r, c) ? Table(bTargets).item(r, c)->text() : QStringLiteral("-"));
        return a;
    }
    NormalMap *m_pNormal = nullptr;
    SectionsPanel *m_pPanel = nullptr;
};

/// Makes the geometries the selection while it lives.
struct Selection : detail::InterfaceServices
{
    // Install() puts this object in place and hands back the one it replaced. The destructor
    // reinstalls that one, so nested selections must end in reverse order, as scopes do.
    explicit Selection(QList<Geometry *> aSelected) : m_aSelected(aSelected), m_pPrevious(Install(this)) {}
    ~Selection() override { Install(m_pPrevious); }
    QList<Geometry *> SelectedGeometries() const override { return m_aSelected; }
    QList<Geometry *> m_aSelected;
    detail::InterfaceServices *m_pPrevious;
};

/// An image utilizer that counts the announced changes of its file name.
struct CountingUtilizer : ImageUtilizer
{
    // The test on address and event type counts value changes of the file name alone. The base
    // handler still runs afterwards, so the utilizer reacts as it would without the counter.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (&cAttribute == &m_sFileMask && eType == etValueChanged)
            ++m_iChanges;
        ImageUtilizer::OnNodeEvent(cAttribute, eType);
    }
    int m_iChanges = 0;
};

// Index 0 is the coarsest level: Alpha's levels 0, 1 and 2 have 6, 24 and 96 polygons.
SubdivisionLevel *LevelOf(XGeometry *pGeometry, unsigned i)
{
    return SceneFixture::Level(*pGeometry, i);
}

} // namespace

TEST(ComponentPanel, TheBaseDeclaresItsSlotsAndLeavesTheRootToDerivedPanels)
{
    PanelScene s;
    const QMetaObject &cMeta = ComponentUI::staticMetaObject;
    EXPECT_STREQ(cMeta.className(), "ComponentUI");
    QStringList aSlots;
    // Starting at methodOffset() leaves out inherited methods, so the list holds what ComponentUI
    // itself declares.
    for (int i = cMeta.methodOffset(); i < cMeta.methodCount(); ++i)
    {
        EXPECT_EQ(cMeta.method(i).methodType(), QMetaMethod::Slot);
        EXPECT_EQ(cMeta.method(i).access(), QMetaMethod::Private);
        aSlots << QString::fromLatin1(cMeta.method(i).methodSignature());
    }
    // The comparison covers order as well as names: a position in this list is the method's index
    // relative to the offset. OnTargetReordered is the sixteenth entry, hence the offset + 15 used
    // for its parameter names.
    EXPECT_EQ(aSlots, QStringList({"OnAddSelectedAsTarget()", "OnAddAllAsTarget()", "OnRemoveTarget()",
                                   "OnTargetItemClicked(int,int)", "OnSourceItemClicked(int,int)",
                                   "OnTargetModeChanged(int)", "OnSmoothTargetChanged()", "OnSmoothTargetUVChanged()",
                                   "OnSmoothSourceChanged()", "OnAddSelectedAsSource()", "OnAddAllAsSource()",
                                   "OnRemoveSource()", "OnFileNameChanged()", "OnFileNameChangeFinished()",
                                   "OnBrowseFileI()", "OnTargetReordered(int,int,int)"}));
    EXPECT_EQ(cMeta.method(cMeta.methodOffset() + 15).parameterNames(),
              (QList<QByteArray>{"logicalIndex", "oldVisualIndex", "newVisualIndex"}));

    Component *pComponent = s.m_pOperation->ComponentByClassName(QStringLiteral("NormalMap"));
    BarePanel cBare(pComponent);
    // The inner cast goes to the Node part first, because with several base classes its address
    // can differ from that of the whole object. qt_metacast() must make the same adjustment, or
    // users of the string-based cast would get a pointer to the wrong part.
    EXPECT_EQ(cBare.qt_metacast("kalvex::Node"), static_cast<void *>(static_cast<Node *>(&cBare)));
    ExpectError([&] { cBare.RootWidget(); }, QStringLiteral("Pure virtual function called"), "ComponentUI::RootWidget");
    cBare.ValidityChanged(); // no host dialog: nothing happens
    EXPECT_NE(cBare.SmallerLabel(QStringLiteral("x")), nullptr);
    delete cBare.SmallerLabel(QStringLiteral("x"));
}

TEST(ComponentPanel, TheTargetSectionFollowsItsFlags)
{
    const struct
    {
        Sections c;
        int iColumns;
        bool bNote;
    } aCases[] = {
        {{}, 2, true},
        {{false, false, false, false}, 1, false},
    };
    for (const auto &c : aCases)
    {
        PanelTest t(c.c);
        QWidget *pSection = t.m_pPanel->m_pTarget;
        QTableWidget &cTable = t.Table(true);
        EXPECT_EQ(cTable.columnCount(), c.iColumns);
        EXPECT_EQ(cTable.maximumHeight(), 75);
        EXPECT_TRUE(cTable.toolTip().isEmpty());
        EXPECT_TRUE(cTable.horizontalHeader()->isHidden());
        EXPECT_TRUE(cTable.verticalHeader()->sectionsMovable());
        EXPECT_FALSE(cTable.showGrid());
        EXPECT_EQ(cTable.selectionBehavior(), QAbstractItemView::SelectRows);
        QStringList aLabels;
        for (const QLabel *p : pSection->findChildren<QLabel *>())
            aLabels << p->text();
        EXPECT_EQ(aLabels.contains("(low resolution mesh)"), c.bNote);
        EXPECT_TRUE(aLabels.contains("Target Models"));

        QPushButton *pAll = t.m_pPanel->Button(pSection, "Add All");
        ASSERT_TRUE(pAll);
        EXPECT_TRUE(pAll->objectName().isEmpty());
        EXPECT_EQ(pAll->toolTip(), "<body>Add all the models in the 3d view to the Target Models list.</body>");
        EXPECT_EQ(t.m_pPanel->Find<QPushButton>("TargetAddSelected")->text(), "Add Selected");
        EXPECT_EQ(t.m_pPanel->Find<QPushButton>("TargetRemove")->toolTip(),
                  "<body>Remove highlighted items from Target Models list.</body>");
        auto *pMode = t.m_pPanel->Find<QComboBox>("targetmode");
        ASSERT_TRUE(pMode);
        EXPECT_FALSE(pMode->isEditable());
        EXPECT_EQ(pMode->count(), 2);
        EXPECT_EQ(pMode->itemText(1), "Generate a map for each target");
        EXPECT_EQ(t.m_pPanel->Find<QCheckBox>("lowlimitsurface") != nullptr, c.c.m_bSmoothTarget);
        EXPECT_EQ(t.m_pPanel->Find<QCheckBox>("Smooth UVs") != nullptr, c.c.m_bSmoothUVs);
        if (auto *pUVs = t.m_pPanel->Find<QCheckBox>("Smooth UVs"))
        {
            EXPECT_EQ(pUVs->text(), "Smooth Target UVs");
            EXPECT_FALSE(pUVs->toolTip().contains("("));
        }

        // The controls drive their slots.
        pAll->click();
        EXPECT_EQ(t.Targets().size(), 3u);
        pMode->setCurrentIndex(1);
        EXPECT_EQ(t.m_pOperation->m_iTargetMode.Value(), 1);
        // A one-column table opens no level menu.
        ScriptedLevelMenu cMenu(0);
        // The last column is the level column of the two-column table (index 1) but the name
        // column of the one-column table (index 0), so the same click opens the menu in the first
        // case and not in the second.
        emit cTable.cellClicked(0, c.iColumns - 1);
        EXPECT_EQ(cMenu.m_iShown, c.iColumns == 2 ? 1 : 0);
    }
}

TEST(ComponentPanel, SourceOutputLocatorAndLayoutSections)
{
    PanelTest t;
    QTableWidget &cSources = t.Table(false);
    EXPECT_EQ(cSources.columnCount(), 2);
    EXPECT_EQ(cSources.maximumHeight(), 75);
    EXPECT_TRUE(cSources.horizontalHeader()->isHidden());
    EXPECT_FALSE(cSources.verticalHeader()->sectionsMovable());
    EXPECT_EQ(t.m_pPanel->Find<QPushButton>("SrcAddSelected")->toolTip(),
              "<body>Add all selected models in the 3d view to the Source Models list.<p>To select a model,use the "
              "<b>Objects</b> tool in the <b>Select/Move Tools</b> tab, or click on its name in the <b>Object "
              "List</b>.</body>");
    EXPECT_EQ(t.m_pPanel->Find<QPushButton>("SrcRemove")->text(), "Remove");
    auto *pSmooth = t.m_pPanel->Find<QCheckBox>("highlimitsurface");
    ASSERT_TRUE(pSmooth);
    pSmooth->setChecked(true);
    EXPECT_TRUE(t.m_pOperation->m_bHighLimitSurface.Value());

    auto *pEdit = t.m_pPanel->Find<QLineEdit>("Displacement Map Filename");
    ASSERT_TRUE(pEdit);
    EXPECT_EQ(pEdit->text(), t.m_pNormal->m_pUtilizer->m_sFileMask.Value());
    EXPECT_TRUE(pEdit->toolTip().startsWith("<body>Set the folder, name and file type for the output files."));
    auto aTools = t.m_pPanel->m_pRoot->findChildren<QToolButton *>();
    ASSERT_EQ(aTools.size(), 1);
    EXPECT_TRUE(aTools[0]->autoRaise());
    {
        ScriptedSaveAs cCancel{QString(), QString()};
        emit aTools[0]->pressed();
        EXPECT_EQ(cCancel.m_iShown, 1) << "the browse button opens the Save-as dialog";
    }
    QStringList aLabels;
    for (const QLabel *p : t.m_pPanel->m_pRoot->findChildren<QLabel *>())
        aLabels << p->text();
    EXPECT_TRUE(aLabels.contains("Output options"));
    EXPECT_TRUE(aLabels.contains("Base File Name:"));

    // The locator section holds the locate-method editor and the locator's own panel; the
    // layout section is there only while the panel has an operation with a layout.
    EXPECT_GE(t.m_pPanel->m_pLocator->layout()->count(), 1);
    EXPECT_NE(t.m_pPanel->m_pLayoutSection, nullptr);
    BarePanel cBare(t.m_pNormal);
    EXPECT_EQ(cBare.CreateLayoutWidget(), nullptr) << "no operation, no layout section";
}

TEST(ComponentPanel, UpdateValuesShowsBothListsAndTheOperationsSwitches)
{
    PanelTest t;
    t.m_pAlpha->SetName(QStringLiteral("A model name far wider than the name column of the list"));
    t.m_pOperation->SetTargetCount(3);
    t.m_pOperation->SetTarget(0, LevelOf(t.m_pAlpha, 2));
    t.m_pOperation->SetTarget(2, LevelOf(t.m_pGamma, 0)); // entry 1 stays empty
    t.m_pOperation->SetSourceCount(1);
    t.m_pOperation->SetSource(0, LevelOf(t.m_pBeta, 0));
    t.m_pOperation->m_bLowLimitSurface.SetValue(true, 0);
    t.m_pOperation->m_bSmoothUVs.SetValue(true, 0);
    t.m_pOperation->m_bHighLimitSurface.SetValue(true, 0);
    t.m_pOperation->m_iTargetMode.SetValue(1, 0);
    t.m_pPanel->UpdateValues();

    QTableWidget &cTargets = t.Table(true);
    EXPECT_EQ(t.Column(true, 0), QStringList({t.m_pAlpha->Name(), "-", "Gamma"}));
    EXPECT_EQ(t.Column(true, 1), QStringList({"level 2", "-", "level 0"}));
    EXPECT_EQ(cTargets.columnWidth(0), 120);
    EXPECT_EQ(cTargets.rowHeight(0), 16);
    // 33 is 1 + 32, ItemIsSelectable and ItemIsEnabled: rows can be highlighted for Remove, but
    // their text cannot be edited in place.
    EXPECT_EQ(cTargets.item(0, 0)->flags(), Qt::ItemFlags(33));
    EXPECT_EQ(cTargets.item(0, 0)->toolTip(), t.m_pAlpha->Name()) << "a name wider than the column";
    EXPECT_TRUE(cTargets.item(2, 0)->toolTip().isEmpty());
    EXPECT_EQ(t.Column(false, 0), QStringList({"Beta"}));
    EXPECT_EQ(t.Column(false, 1), QStringList({"level 0"}));
    EXPECT_TRUE(t.m_pPanel->Find<QCheckBox>("lowlimitsurface")->isChecked());
    EXPECT_TRUE(t.m_pPanel->Find<QCheckBox>("Smooth UVs")->isChecked());
    EXPECT_TRUE(t.m_pPanel->Find<QCheckBox>("highlimitsurface")->isChecked());
    EXPECT_EQ(t.m_pPanel->Find<QComboBox>("targetmode")->currentIndex(), 1);

    // Row numbers only while the locator is the subdivision locator (the switch gives the
    // dialog new panels).
    EXPECT_TRUE(cTargets.verticalHeader()->isHidden());
    EXPECT_TRUE(t.Table(false).verticalHeader()->isHidden());
    // This replaces the dialog's panels, so m_pPanel and the table references taken above must not
    // be used after it; the new panel is looked up through the dialog.
    t.m_pOperation->SetLocatorType(SubdivisionLocator::StaticClass());
    ComponentUI *pNew = t.PanelOf<ComponentUI>("NormalMap");
    ASSERT_NE(pNew, nullptr);
    EXPECT_FALSE(pNew->RootWidget()->findChild<QTableWidget *>("TargetList")->verticalHeader()->isHidden());
    EXPECT_FALSE(pNew->RootWidget()->findChild<QTableWidget *>("SourceList")->verticalHeader()->isHidden());
}

TEST(ComponentPanel, SmoothTargetUVsOnlyWithSmoothTargets)
{
    PanelTest t;
    auto *pSmooth = t.m_pPanel->Find<QCheckBox>("lowlimitsurface");
    auto *pUVs = t.m_pPanel->Find<QCheckBox>("Smooth UVs");
    pSmooth->setChecked(true);
    EXPECT_TRUE(pUVs->isEnabled());
    pUVs->setChecked(true);
    EXPECT_TRUE(t.m_pOperation->m_bLowLimitSurface.Value());
    EXPECT_TRUE(t.m_pOperation->m_bSmoothUVs.Value());
    // One change reaches both attributes and the other box. The cleared choice is not brought back
    // when smoothing returns in the next step: the box is enabled again but stays unchecked.
    pSmooth->setChecked(false);
    EXPECT_FALSE(t.m_pOperation->m_bLowLimitSurface.Value());
    EXPECT_FALSE(pUVs->isChecked());
    EXPECT_FALSE(pUVs->isEnabled());
    EXPECT_FALSE(t.m_pOperation->m_bSmoothUVs.Value());
    pSmooth->setChecked(true);
    EXPECT_TRUE(pUVs->isEnabled());
    EXPECT_FALSE(pUVs->isChecked());

    // A stored "Smooth UVs" without smoothed targets is cleared when the panel refreshes.
    pSmooth->setChecked(false);
    // tfSilent stores the value without telling listeners, which produces a pair of values that
    // the panel's own controls prevent. UpdateValues() therefore also writes to the operation here
    // and is not a mere display step.
    t.m_pOperation->m_bSmoothUVs.SetValue(true, Attribute::tfSilent);
    t.m_pPanel->UpdateValues();
    EXPECT_FALSE(t.m_pOperation->m_bSmoothUVs.Value());
    EXPECT_FALSE(pUVs->isEnabled());
}

// A scripted menu is given the index of the entry to choose, or -1 to close without a choice, and
// records what it was offered. Column 0 holds the name and column 1 the level.
TEST(ComponentPanel, TheLevelMenuListsTheGeometrysLevelsAndSetsTheChosenOne)
{
    PanelTest t;
    // Row 0 is Beta with a single level, row 1 Alpha with three and row 2 Gamma with two, so a row
    // number below stands for a geometry.
    t.m_pOperation->SetTargetCount(3);
    t.m_pOperation->SetTarget(0, LevelOf(t.m_pBeta, 0));
    t.m_pOperation->SetTarget(1, LevelOf(t.m_pAlpha, 0));
    t.m_pOperation->SetTarget(2, LevelOf(t.m_pGamma, 0));
    t.m_pOperation->SetSourceCount(1);
    t.m_pOperation->SetSource(0, LevelOf(t.m_pAlpha, 2));
    t.m_pPanel->UpdateValues();
    {
        ScriptedLevelMenu cMenu(1);
        emit t.Table(true).cellClicked(0, 1);
        EXPECT_EQ(cMenu.m_iShown, 0) << "a geometry of one level";
        emit t.Table(true).cellClicked(1, 0);
        EXPECT_EQ(cMenu.m_iShown, 0) << "the name column";
    }
    {
        // A silent change of the target entry: the operation hears nothing.
        ScriptedLevelMenu cMenu(2);
        // The word current marks the level the geometry itself is at, not the one stored in the
        // list: entry 1 holds Alpha's level 0, yet level 1 is marked. Choosing index 2 then moves
        // the entry from level 0 to level 2.
        emit t.Table(true).cellClicked(1, 1);
        EXPECT_EQ(cMenu.m_aTexts, QStringList({"level 0 - (6 polgons)", "level 1 - (24 polgons) - current",
                                               "level 2 - (96 polgons)"}));
        EXPECT_EQ(cMenu.m_aData, QList<int>({0, 1, 2}));
        EXPECT_EQ(t.Targets()[1], LevelOf(t.m_pAlpha, 2));
        EXPECT_EQ(t.Column(true, 1)[1], "level 2");
    }
    {
        ScriptedLevelMenu cMenu(1);
        emit t.Table(true).cellClicked(2, 1);
        EXPECT_EQ(cMenu.m_aTexts.value(1), "level 1 - (2,000 polgons)") << "the locale's digit grouping";
        EXPECT_EQ(t.Targets()[2], LevelOf(t.m_pGamma, 1));
    }
    {
        ScriptedLevelMenu cMenu(0);
        emit t.Table(false).cellClicked(0, 1);
        EXPECT_EQ(t.Sources()[0], LevelOf(t.m_pAlpha, 0));
        EXPECT_EQ(t.Column(false, 1), QStringList({"level 0"}));
    }
    {
        ScriptedLevelMenu cClosed(-1);
        emit t.Table(false).cellClicked(0, 1);
        EXPECT_EQ(cClosed.m_iShown, 1);
        EXPECT_EQ(t.Sources()[0], LevelOf(t.m_pAlpha, 0)) << "closing the menu changes nothing";
    }
    {
        // A table that no longer matches the list is only refreshed.
        t.m_pOperation->SetSourceCount(2);
        t.m_pOperation->SetSource(1, LevelOf(t.m_pGamma, 1));
        ScriptedLevelMenu cMenu(0);
        emit t.Table(false).cellClicked(0, 1);
        EXPECT_EQ(cMenu.m_iShown, 0);
        EXPECT_EQ(t.Table(false).rowCount(), 2);
    }
}

// The low-resolution flag decides the level at which a geometry joins the targets: with it Alpha
// comes in at level 0, without it at level 1, the geometry's current level. Beta and Gamma are
// added at level 0 in both runs.
TEST(ComponentPanel, AddingAndRemovingGeometries)
{
    const struct
    {
        bool bLowResolution;
        unsigned iAlphaTargetLevel;
    } aCases[] = {{true, 0}, {false, 1}};
    for (const auto &c : aCases)
    {
        Sections cSections;
        cSections.m_bLowResolution = c.bLowResolution;
        PanelTest t(cSections);
        QPushButton *pAll = t.m_pPanel->Button(t.m_pPanel->m_pTarget, "Add All");
        pAll->click();
        pAll->click();
        EXPECT_EQ(t.Targets(), (std::vector<SubdivisionLevel *>{LevelOf(t.m_pAlpha, c.iAlphaTargetLevel),
                                                                 LevelOf(t.m_pBeta, 0), LevelOf(t.m_pGamma, 0)}))
            << "the second Add All adds nothing";

        // Sources take the highest level, also of a geometry that is a target.
        Selection cSelection({t.m_pGamma});
        t.m_pPanel->Find<QPushButton>("SrcAddSelected")->click();
        t.m_pPanel->Find<QPushButton>("SrcAddSelected")->click();
        EXPECT_EQ(t.Sources(), (std::vector<SubdivisionLevel *>{LevelOf(t.m_pGamma, 1)}));
        EXPECT_EQ(t.Column(false, 0), QStringList({"Gamma"}));

        // Nothing selected: every entry stays.
        t.Table(true).clearSelection();
        t.m_pPanel->Find<QPushButton>("TargetRemove")->click();
        EXPECT_EQ(t.Targets().size(), 3u);
        // Row 1 is Beta. The entry behind it moves up, which leaves Alpha at 0 and Gamma at 1.
        t.Table(true).selectRow(1);
        t.m_pPanel->Find<QPushButton>("TargetRemove")->click();
        EXPECT_EQ(t.Targets(), (std::vector<SubdivisionLevel *>{LevelOf(t.m_pAlpha, c.iAlphaTargetLevel),
                                                                 LevelOf(t.m_pGamma, 0)}));
        EXPECT_EQ(t.Column(true, 0), QStringList({"Alpha", "Gamma"}));
    }
}

TEST(ComponentPanel, DraggingATargetRowMovesItsEntry)
{
    PanelTest t;
    auto *pExtra = t.m_cScene.AddGeometry(Cube(), 1);
    pExtra->SetName(QStringLiteral("Delta"));
    t.m_pPanel->Button(t.m_pPanel->m_pTarget, "Add All")->click();
    std::vector<SubdivisionLevel *> aBefore = t.Targets();
    ASSERT_EQ(aBefore.size(), 4u);
    // moveSection(3, 0) takes the last row to the top. The others keep their order and shift down
    // by one, so 0 1 2 3 becomes 3 0 1 2; exchanging the two rows would have given 3 1 2 0.
    t.Table(true).verticalHeader()->moveSection(3, 0);
    EXPECT_EQ(t.Targets(), (std::vector<SubdivisionLevel *>{aBefore[3], aBefore[0], aBefore[1], aBefore[2]}));
}

// While typing, the value is stored without a change event; leaving the field stores it again with
// one. Listeners thus hear of a finished name once, while the Extract button keeps pace with the
// typing.
TEST(ComponentPanel, TheFileNameIsStoredWhileTypingAndOnceMoreWhenLeft)
{
    PanelScene s;
    TextureExtractionDialog &cDialog = s.Open();
    auto *pNormal = s.m_pOperation->ComponentByClassName(QStringLiteral("NormalMap"));
    auto *pUtilizer = new CountingUtilizer();
    // The new utilizer is linked to the component by hand and must be in place before the panel is
    // built, so that the panel's edit and the counter deal with the same object. The one it
    // replaces is deleted before the pointer is overwritten.
    pUtilizer->m_pComponent = pNormal;
    delete pNormal->m_pUtilizer;
    pNormal->m_pUtilizer = pUtilizer;
    auto *pPanel = new SectionsPanel(pNormal, {});
    cDialog.AddPage(pPanel);
    // One target, one source and the enabled switch leave the file name as the only thing still
    // lacking, so the button's state below depends on the name alone.
    s.m_pOperation->SetTargetCount(1);
    s.m_pOperation->SetTarget(0, LevelOf(s.m_pBeta, 0));
    s.m_pOperation->SetSourceCount(1);
    s.m_pOperation->SetSource(0, LevelOf(s.m_pAlpha, 2));
    pNormal->m_bEnabled.SetValue(true, 0);
    auto *pEdit = pPanel->Find<QLineEdit>("Displacement Map Filename");
    pEdit->clear();
    // clear() emits nothing if the edit is already empty, so the button is brought up to date
    // explicitly.
    cDialog.UpdateExtractButton();
    QPushButton *pExtract = cDialog.findChild<QPushButton *>("ExtractBtn");
    EXPECT_FALSE(pExtract->isEnabled());
    pUtilizer->m_iChanges = 0;

    pEdit->setText(QStringLiteral("maps/n"));
    EXPECT_EQ(pUtilizer->m_sFileMask.Value(), "maps/n");
    EXPECT_TRUE(pExtract->isEnabled()) << "typing re-evaluates the host's Extract button";
    pEdit->setText(QStringLiteral("maps/normal"));
    EXPECT_EQ(pUtilizer->m_sFileMask.Value(), "maps/normal");
    EXPECT_EQ(pUtilizer->m_iChanges, 0) << "typing stores silently";
    // setText() does not emit editingFinished(), which in use comes from Return or loss of focus,
    // so the test emits it. The text equals the stored one, yet the change is announced, which
    // brings the count from 0 to 1.
    emit pEdit->editingFinished();
    EXPECT_EQ(pUtilizer->m_sFileMask.Value(), "maps/normal");
    EXPECT_EQ(pUtilizer->m_iChanges, 1);

    // A name set elsewhere shows in the edit; the same name leaves the edit alone.
    pUtilizer->m_sFileMask.SetValue(QStringLiteral("elsewhere.png"), 0);
    EXPECT_EQ(pEdit->text(), "elsewhere.png");
    QSignalSpy cEdits(pEdit, &QLineEdit::textChanged);
    pUtilizer->m_sFileMask.SetValue(QStringLiteral("elsewhere.png"), 0);
    EXPECT_EQ(cEdits.count(), 0);
}

namespace {

/// The displacement-map folder remembered on a preferences node of the test's own.
struct RememberedFolder
{
    // A node is made only if the process has none; otherwise the existing one is used and
    // m_pPreferences stays null. The handle comes second because it registers its variable on the
    // current node.
    explicit RememberedFolder(const QString &sFolder)
    {
        if (!Kernel()->Preferences())
            m_pPreferences = std::make_unique<Preferences>();
        BakeworksPreferences::s_cDisplacementMapsPath.emplace(QStringLiteral("Extracted Displacement Maps Path"),
                                                              QStringLiteral("Paths"), QStringLiteral("x"),
                                                              QStringLiteral("Paths"), sFolder);
    }
    ~RememberedFolder()
    {
        // The handle refers to an attribute of the node, so it has to go before the node does.
        BakeworksPreferences::s_cDisplacementMapsPath.reset();
        m_pPreferences.reset();
    }
    QString Value() const { return *BakeworksPreferences::s_cDisplacementMapsPath; }
    std::unique_ptr<Preferences> m_pPreferences;
};

/// An image extension that no filter of the list mentions.
QString ImageExtensionNotIn(const QStringList &aFilters)
{
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    auto *pImage = dynamic_cast<Image *>(pNode.get());
    if (!pImage)
        return QString();
    // An item of the list is a pattern such as *.png, and mid(2) takes off its first two
    // characters to leave png. Only three-letter extensions are considered, and the comparison
    // ignores case because a filter may spell them in capitals.
    for (const QString &sPattern : pImage->SupportedExtensions(false, false, false, true, QStringLiteral(";")).split(';'))
    {
        const QString sExtension = sPattern.mid(2);
        if (sExtension.size() == 3 && std::none_of(aFilters.begin(), aFilters.end(), [&](const QString &f) {
                return f.contains(sExtension, Qt::CaseInsensitive);
            }))
            return sExtension;
    }
    return QString();
}

} // namespace

// Follows a chosen name to the stored one. File name, filter and remembered folder change together
// or, after a cancelled dialog or an error, not at all.
TEST(ComponentPanel, TheSaveAsDialogChoosesTheOutputFile)
{
    PanelScene s;
    TextureExtractionDialog &cDialog = s.Open();
    Component *pNormal = s.m_pOperation->ComponentByClassName(QStringLiteral("NormalMap"));
    Component *pVector = s.m_pOperation->ComponentByClassName(QStringLiteral("VectorDisplacementMap"));
    const QStringList aNormalFilters = pNormal->m_pUtilizer->SupportedExtensions(pNormal);
    const QStringList aVectorFilters = pVector->m_pUtilizer->SupportedExtensions(pVector);
    ASSERT_FALSE(aNormalFilters.isEmpty());
    ASSERT_FALSE(aVectorFilters.isEmpty());
    const QString sImageOnly = ImageExtensionNotIn(aVectorFilters);
    ASSERT_FALSE(sImageOnly.isEmpty()) << "an image extension the vector map does not write";

    // With the PNG filter, map_vdm.abc becomes map_vdm.abc.png, as abc is no image extension and
    // may belong to the name. An image extension that the component does not write is replaced
    // instead, giving map_vdm.png. The filter Everything names no extension to append, so that
    // case ends in an error. A vector map name ending in tif is kept as it is, even with the
    // unknown filter xyz.
    const struct
    {
        Component *pComponent;
        QString sChosen, sFilter;
        QString sStored; // empty: nothing stored
        bool bError;
    } aCases[] = {
        {pNormal, "", "PNG (*.png)", "", false},
        {pNormal, "/out/n.png", aNormalFilters[0], "/out/n.png", false},
        {pVector, "/out/map_vdm.abc", "PNG (*.png)", "/out/map_vdm.abc.png", false},
        {pVector, "/out/map_vdm." + sImageOnly, "PNG (*.png)", "/out/map_vdm.png", false},
        {pVector, "/out/map_vdm.abc", "Everything (*)", "", true},
        {pVector, "/out/v_vdm.tif", "Unknown (*.xyz)", "/out/v_vdm.tif", false},
    };
    for (const auto &c : aCases)
    {
        const std::string sCase = (c.pComponent->Name() + " " + c.sChosen + " " + c.sFilter).toStdString();
        // Made anew for each case, as a successful one overwrites the remembered folder.
        RememberedFolder cFolder(QStringLiteral("/start/folder"));
        auto *pPanel = new SectionsPanel(c.pComponent, {});
        cDialog.AddPage(pPanel);
        Utilizer *pUtilizer = c.pComponent->m_pUtilizer;
        pUtilizer->m_sFileMask.SetValue(QStringLiteral("before"), 0);
        pUtilizer->m_sSelectedFilter.SetValue(QStringLiteral("before filter"), 0);

        ScriptedSaveAs cSaveAs(c.sChosen, c.sFilter);
        // The slot is private, so it is called by name through the meta-object. The direct
        // connection runs it before invokeMethod() returns, inside ExpectError() and while the
        // scripted dialog is alive.
        auto Browse = [&] { QMetaObject::invokeMethod(pPanel, "OnBrowseFileI", Qt::DirectConnection); };
        if (c.bError)
            ExpectError(Browse, QStringLiteral("You haven't selected file format in the Save as dialog!"),
                        "ComponentUI::OnBrowseFileI");
        else
            Browse();
        ASSERT_EQ(cSaveAs.m_iShown, 1) << sCase;
        EXPECT_EQ(cSaveAs.m_sCaption, "Save As");
        EXPECT_EQ(cSaveAs.m_sFolder, "/start/folder");
        EXPECT_EQ(cSaveAs.m_sOfferedFilter, "PNG (*.png)");
        EXPECT_EQ(cSaveAs.m_sFilters, pUtilizer->SupportedExtensions(c.pComponent).join(";;")) << sCase;
        EXPECT_FALSE(cSaveAs.m_eOptions.testFlag(QFileDialog::DontConfirmOverwrite));

        const bool bStored = !c.sStored.isEmpty();
        EXPECT_EQ(pUtilizer->m_sFileMask.Value(), bStored ? c.sStored : QStringLiteral("before")) << sCase;
        EXPECT_EQ(pUtilizer->m_sSelectedFilter.Value(), bStored ? c.sFilter : QStringLiteral("before filter")) << sCase;
        // What is remembered is the complete path of the stored file, not its folder part: after
        // choosing /out/n.png the preference reads /out/n.png.
        EXPECT_EQ(cFolder.Value(), bStored ? c.sStored : QStringLiteral("/start/folder")) << sCase;
        EXPECT_EQ(pPanel->Find<QLineEdit>("Displacement Map Filename")->text(), pUtilizer->m_sFileMask.Value()) << sCase;
    }
}
