/*
 * Drives the texture extraction dialog and its map panels through a PanelScene, which supplies the
 * operation, opens the dialog on it and hands both back for inspection. One index serves the map
 * list, the panels and the page stack alike, and MapIndex finds it from a component's class name.
 * Tests that need a special operation, generator or locator set it up before Open, so that the
 * panels are built from that state. Closed dialogs and replaced panels go away by deferred
 * deletion, so PanelScene::FlushDeletes has to run before a guarded pointer is expected to be
 * null.
 */
#include "PanelTestSupport.h"

#include "Bakeworks/Component.h"
#include "Bakeworks/DisplacementMap.h"
#include "Bakeworks/DisplacementMapUI.h"
#include "Bakeworks/ExtractionMapDelegate.h"
#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/NormalMapUI.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/Utilizer.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "AttributeWidget.h"
#include "ClassDesc.h"
#include "HelpButton.h"
#include "TangentGenerator.h"
#include "gui/dialogs/ClassMenu.h"
#include "objectmodel/DeferredEvents.h"
#include "support/ClassRegistryScope.h"

#include <QtGui/QScreen>
#include <QtGui/QWheelEvent>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QTreeWidget>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Hidden labels are collected too, so finding a text here shows that the label exists, not that
// the user can see it.
QStringList LabelTexts(const QWidget &cRoot)
{
    QStringList a;
    for (const QLabel *p : cRoot.findChildren<QLabel *>())
        a << p->text();
    return a;
}

// The first label with exactly this text decides. A missing label gives false as well, so
// expecting true checks both the presence and the weight of the text.
bool IsBold(const QWidget &cRoot, const QString &sText)
{
    for (const QLabel *p : cRoot.findChildren<QLabel *>())
        if (p->text() == sText)
            return p->font().bold();
    return false;
}

/// The dialog's list item and index of the component class.
int MapIndex(TextureExtractionDialog &cDialog, const char *pClass)
{
    // Panels are searched by runtime class name, not by the name on display. Callers use the
    // result for list items and pages as well, which holds only while the three keep the same
    // order.
    for (int i = 0; i < cDialog.PanelCount(); ++i)
        if (cDialog.Panel(i)->PanelComponent()->RuntimeClass()->Name() == QLatin1String(pClass))
            return i;
    return -1;
}

/// A tangent generator whose notifications about "Preset" are counted.
struct CountingGenerator : TangentGenerator
{
    // Counts first and then forwards to the base class, so that the generator still reacts to the
    // event as it would without the counter.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (cAttribute.ID() == QLatin1String("Preset") && eType == etValueChanged)
            ++m_iNotified;
        TangentGenerator::OnNodeEvent(cAttribute, eType);
    }
    // Setup may already raise events, so the test sets this back to zero right before the change
    // it wants to measure.
    int m_iNotified = 0;
};

/// An operation whose run records whether its dialog was already closing.
struct RecordingMapper : Mapper
{
    // Stands in for a real run: it notes the flag it was given, looks at the dialog's state at
    // that moment and reports success without extracting anything.
    bool Execute(bool bInteractive) override
    {
        m_aRuns.push_back(bInteractive);
        // The dialog is itself a node, so the global node list leads from the operation to it. If
        // none is found the flag stays false; true therefore means that the dialog object still
        // exists during the run but is closing and hidden.
        for (Node *p = Node::First(); p; p = p->Next())
            if (auto *pDialog = dynamic_cast<TextureExtractionDialog *>(p); pDialog && pDialog->Operation() == this)
                m_bDialogClosed = pDialog->IsClosing() && !pDialog->isVisible();
        return true;
    }
    std::vector<bool> m_aRuns;
    bool m_bDialogClosed = false;
};

/// A second output type, registered by a test: plain files, with an image layout.
struct PlainUtilizer : Utilizer
{
    // Reports whatever descriptor the test has stored in s_pClass, so that pointer must be set
    // before an instance is asked for its class.
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    // The test's scripted save dialog returns this same filter string; the two must match for the
    // browse step to switch to this type.
    QStringList SupportedExtensions(Component *) const override { return {QStringLiteral("Plain (*.txt)")}; }
    kalvex::Layout *CreateLayout() override { return new ImageLayout(); }
    static inline const ClassDesc *s_pClass = nullptr;
};

// Counts direct children only; a grandchild does not change the result.
int Children(const TreeNode &cNode)
{
    int n = 0;
    for (const TreeNode *p = cNode.FirstChild(); p; p = p->NextSibling())
        ++n;
    return n;
}

/// Valid targets and sources, and a file name for the normal map.
void MakeNormalMapValid(PanelScene &s)
{
    // The count is set before index 0 is filled, for targets and sources alike. Only the normal
    // map gets a file name here, so a test that wants another map to be valid has to name its file
    // itself.
    s.m_pOperation->SetTargetCount(1);
    s.m_pOperation->SetTarget(0, SceneFixture::Level(*s.m_pBeta, 0));
    s.m_pOperation->SetSourceCount(1);
    s.m_pOperation->SetSource(0, SceneFixture::Level(*s.m_pAlpha, 2));
    s.m_pOperation->ComponentByClassName(QStringLiteral("NormalMap"))->m_pUtilizer->m_sFileMask.SetValue("n.png", 0);
}

} // namespace

TEST(ExtractionDialog, AnOperationHasOneDialogWithItsNameAndMaps)
{
    PanelScene s;
    TextureExtractionDialog &cDialog = s.Open();
    EXPECT_STREQ(cDialog.metaObject()->className(), "TextureExtractionDialog");
    // The dialog has several base classes, and its TreeNode part may lie at another address than
    // the dialog itself. The expected pointer is therefore converted to TreeNode before it becomes
    // a void pointer.
    EXPECT_EQ(cDialog.qt_metacast("TreeNode"), static_cast<void *>(static_cast<TreeNode *>(&cDialog)));
    EXPECT_EQ(cDialog.windowTitle(), "Extract Texture Maps");
    EXPECT_EQ(cDialog.minimumWidth(), 360);
    // The tests that close the dialog rely on this attribute: it is what turns closing into
    // deletion.
    EXPECT_TRUE(cDialog.testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(cDialog.isVisible());
    EXPECT_FALSE(cDialog.isModal());
    EXPECT_EQ(cDialog.findChild<QLineEdit *>("NameEdit")->text(), s.m_pOperation->Name());

    QTreeWidget *pList = cDialog.MapList();
    QStringList aNames;
    // Column 0 carries the check box as a permanently open editor and column 1 the map's name. No
    // map is checked in a newly opened dialog.
    for (int i = 0; i < pList->topLevelItemCount(); ++i)
    {
        aNames << pList->topLevelItem(i)->text(1);
        EXPECT_TRUE(pList->isPersistentEditorOpen(pList->topLevelItem(i), 0));
        EXPECT_EQ(pList->topLevelItem(i)->data(0, Qt::EditRole), QVariant(false));
    }
    QStringList aComponents;
    for (int i = 0; i < s.m_pOperation->ComponentCount(); ++i)
        aComponents << s.m_pOperation->ComponentByIndex(i)->Name();
    // Comparing whole lists also pins the order, which must be that of the operation's components
    // for an index to mean the same in both.
    EXPECT_EQ(aNames, aComponents);
    EXPECT_EQ(cDialog.PanelCount(), 3);
    EXPECT_EQ(cDialog.PageStack()->count(), 3);
    QStringList aLabels = LabelTexts(cDialog);
    EXPECT_TRUE(aLabels.contains("  From the list above, select the maps you want to extract.\n\n  Click on the map names "
                                 "to adjust the extraction settings. \n\n  Don't understand a setting? Hold the cursor "
                                 "over it for a tooltip. \n\n"));
    EXPECT_TRUE(IsBold(cDialog, "Maps to Generate:"));
    QStringList aButtons;
    // Restricted to the button box, so that push buttons elsewhere in the dialog do not count. The
    // result is sorted because the order of the buttons within the box is not what is tested.
    for (const QPushButton *p : cDialog.findChildren<QPushButton *>())
        if (p->parentWidget() && p->parentWidget()->inherits("QDialogButtonBox"))
            aButtons << p->text();
    aButtons.sort();
    EXPECT_EQ(aButtons, QStringList({"Close", "Delete", "Extract"}));
    EXPECT_EQ(cDialog.findChild<HelpButton *>()->HelpID(), "ExtractTextureMapHelp");

    // Asking again, here or through the maps menu, brings the same dialog to the front.
    EXPECT_EQ(s.m_pOperation->CreatePropertiesWindow(nullptr), &cDialog);
    GUI::ClassMenu cMenu(Mapper::StaticClass(), QStringLiteral("Extract Texture Maps"),
                         QStringLiteral("New Operation..."), true);
    // The menu is never really shown, so the signal is emitted by hand before its actions are
    // read.
    emit cMenu.aboutToShow();
    for (int k = 0; k < 2; ++k)
        for (QAction *pAction : cMenu.actions())
            if (pAction->text() == s.m_pOperation->Name())
                emit cMenu.triggered(pAction);
    // Equal pointers alone would not reveal a second dialog opened on the side, so the node list
    // is searched for dialogs of this operation and must yield exactly one.
    int iDialogs = 0;
    for (Node *p = Node::First(); p; p = p->Next())
        if (auto *pDialog = dynamic_cast<TextureExtractionDialog *>(p); pDialog && pDialog->Operation() == s.m_pOperation.data())
            ++iDialogs;
    EXPECT_EQ(iDialogs, 1);
}

TEST(ExtractionDialog, TheExtractButtonNeedsEveryCheckedMapValid)
{
    PanelScene s;
    MakeNormalMapValid(s);
    TextureExtractionDialog &cDialog = s.Open();
    QPushButton *pExtract = cDialog.findChild<QPushButton *>("ExtractBtn");
    QTreeWidget *pList = cDialog.MapList();
    const int iNormal = MapIndex(cDialog, "NormalMap"), iPlain = MapIndex(cDialog, "DisplacementMap");
    // With an empty file name the displacement map is invalid as soon as it is checked, while the
    // normal map stays valid throughout.
    s.m_pOperation->ComponentByClassName(QStringLiteral("DisplacementMap"))->m_pUtilizer->m_sFileMask.SetValue("", 0);
    // The rows run in sequence on one dialog. With nothing checked the button is off although the
    // normal map is valid; the normal map alone turns it on; adding the displacement map turns it
    // off again, since one invalid checked map is enough. The last row returns to the start.
    const struct
    {
        bool bNormal, bPlain, bEnabled;
    } aCases[] = {{false, false, false}, {true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto &c : aCases)
    {
        // Writing the edit role has the effect of ticking the box: the value reaches the
        // component's m_bEnabled and the button's state before the next line runs, with no event
        // loop in between.
        pList->topLevelItem(iNormal)->setData(0, Qt::EditRole, c.bNormal);
        pList->topLevelItem(iPlain)->setData(0, Qt::EditRole, c.bPlain);
        EXPECT_EQ(s.m_pOperation->ComponentByClassName("NormalMap")->m_bEnabled.Value(), c.bNormal);
        EXPECT_EQ(pExtract->isEnabled(), c.bEnabled) << c.bNormal << c.bPlain;
    }
}

TEST(ExtractionDialog, ClickingAMapsNameChecksItAndShowsItsPage)
{
    PanelScene s;
    TextureExtractionDialog &cDialog = s.Open();
    QTreeWidget *pList = cDialog.MapList();
    // The frame around the pages stays hidden until a page is asked for.
    auto *pFrame = qobject_cast<QFrame *>(cDialog.PageStack()->parentWidget());
    ASSERT_TRUE(pFrame);
    EXPECT_FALSE(pFrame->isVisible());
    const int i = MapIndex(cDialog, "DisplacementMap"), j = MapIndex(cDialog, "NormalMap");
    Component *pMap = cDialog.Panel(i)->PanelComponent();

    // Column 1 is the name, not the check box, so this checks that a click on the text also ticks
    // an unchecked map.
    emit pList->itemClicked(pList->topLevelItem(i), 1);
    EXPECT_EQ(pList->topLevelItem(i)->data(0, Qt::EditRole), QVariant(true));
    EXPECT_TRUE(pMap->m_bEnabled.Value());
    EXPECT_EQ(cDialog.PageStack()->currentIndex(), i);
    EXPECT_TRUE(pFrame->isVisible());
    EXPECT_FALSE(cDialog.findChild<QLabel *>()->isVisible() &&
                 cDialog.findChild<QLabel *>()->text().startsWith("  From the list above"));
    EXPECT_EQ(pList->currentItem(), pList->topLevelItem(i));
    EXPECT_EQ(cDialog.findChild<HelpButton *>()->HelpID(), pMap->HelpID());

    // The name of a checked map only shows its page; unchecking keeps the page.
    pList->topLevelItem(j)->setData(0, Qt::EditRole, true);
    EXPECT_EQ(cDialog.PageStack()->currentIndex(), j);
    emit pList->itemClicked(pList->topLevelItem(i), 1);
    EXPECT_EQ(cDialog.PageStack()->currentIndex(), i);
    EXPECT_TRUE(pMap->m_bEnabled.Value());
    pList->topLevelItem(i)->setData(0, Qt::EditRole, false);
    EXPECT_FALSE(pMap->m_bEnabled.Value());
    EXPECT_EQ(cDialog.PageStack()->currentIndex(), i);

    // The delegate's box commits its state when toggled.
    auto *pBox = qobject_cast<QCheckBox *>(pList->itemWidget(pList->topLevelItem(i), 0));
    ASSERT_TRUE(pBox);
    // The spy has to be connected before the box is toggled, or the commit would be missed.
    QSignalSpy cCommits(pList->itemDelegate(), &QAbstractItemDelegate::commitData);
    // The map was unchecked just above, so this is a real change; a QCheckBox emits no toggled
    // signal when its state stays the same.
    pBox->setChecked(true);
    ASSERT_EQ(cCommits.count(), 1);
    EXPECT_EQ(cCommits[0][0].value<QWidget *>(), pBox);
    EXPECT_TRUE(pMap->m_bEnabled.Value());
}

TEST(ExtractionDialog, TheFirstPageFitsTheDialogToItsContentOnce)
{
    PanelScene s;
    TextureExtractionDialog &cDialog = s.Open();
    const int H = cDialog.screen()->geometry().height();
    // Puts the top edge 50 pixels above the bottom of the screen, so that the fitted dialog cannot
    // fit below it and has to be moved.
    cDialog.move(40, H - 50);
    cDialog.ShowMapPage(0);
    const QWidget *pContent = cDialog.PageStack()->parentWidget()->parentWidget();
    ASSERT_TRUE(pContent);
    // On a screen 1080 high with a content hint of 500, the height is min(980, 520) = 520 and the
    // top edge (1080 - 520) / 2 = 280. A hint of 1200 would be capped at 980, leaving 50 above and
    // below.
    EXPECT_EQ(cDialog.height(), std::min(H - 100, pContent->sizeHint().height() + 20));
    EXPECT_EQ(cDialog.y(), (H - cDialog.height()) / 2) << "a bottom off the screen moves the dialog up";
    EXPECT_EQ(cDialog.x(), 40);
    // A size and position the user might have chosen. The second page must leave both alone,
    // because the fitting belongs to the first page shown.
    cDialog.resize(cDialog.width(), 200);
    cDialog.move(40, 10);
    cDialog.ShowMapPage(1);
    EXPECT_EQ(cDialog.height(), 200);
    EXPECT_EQ(cDialog.y(), 10);
}

TEST(ExtractionDialog, ANewLocatorOrOutputTypeRebuildsEveryPanel)
{
    ClassRegistryScope cScope;
    ClassDesc cPlain(Utilizer::StaticClass(), Utilizer::StaticClass(), QStringLiteral("PlainUtilizer"),
                     QStringLiteral("plain"), &CreateInstancesOf<PlainUtilizer>, 0, 0);
    PlainUtilizer::s_pClass = &cPlain;
    // Declared after the descriptor, so that the new type is registered before the dialog opens
    // and the scene is destroyed before the descriptor goes out of scope.
    PanelScene s;
    TextureExtractionDialog &cDialog = s.Open();
    const int i = MapIndex(cDialog, "NormalMap");
    cDialog.ShowMapPage(i);
    // A guarded pointer separates two facts: the dialog holds a different panel, and the old one
    // has really been destroyed.
    QPointer<ComponentUI> pOld = cDialog.Panel(i);

    // Another locate method, on the operation's deferred switch.
    const unsigned iSubdivision = 0;
    // Makes sure that index 0 still means the subdivision method, since the rest of the test
    // depends on that choice.
    ASSERT_EQ(s.m_pOperation->m_iLocateMethod.Item(iSubdivision), "Subdivision");
    s.m_pOperation->m_iLocateMethod.SetValue(int(iSubdivision), 0);
    // Setting the value does not switch the locator by itself; the change takes effect when the
    // deferred events are delivered.
    detail::DeliverDeferredEvents();
    ASSERT_TRUE(dynamic_cast<SubdivisionLocator *>(s.m_pOperation->GetLocator()));
    ASSERT_EQ(cDialog.PanelCount(), 3);
    EXPECT_NE(cDialog.Panel(i), pOld.data());
    EXPECT_EQ(cDialog.PageStack()->count(), 3);
    EXPECT_EQ(cDialog.PageStack()->currentIndex(), i) << "the same page again";
    PanelScene::FlushDeletes();
    EXPECT_TRUE(pOld.isNull());

    // A filter only the other output type offers switches every utilizer inside the panel's
    // own slot; the new panels show the chosen name.
    pOld = cDialog.Panel(i);
    // Supplies the file name and filter that the panel's browse slot receives in place of a user's
    // choice.
    ScriptedSaveAs cSaveAs(QStringLiteral("/out/normal.txt"), QStringLiteral("Plain (*.txt)"));
    // The slot is reached by name and called directly, so the switch is complete on return. The
    // panel whose slot is running is replaced during the call, which is why it must not be
    // destroyed at once but only by the later flush.
    QMetaObject::invokeMethod(pOld.data(), "OnBrowseFileI", Qt::DirectConnection);
    Component *pNormal = s.m_pOperation->ComponentByClassName(QStringLiteral("NormalMap"));
    ASSERT_TRUE(dynamic_cast<PlainUtilizer *>(pNormal->m_pUtilizer));
    // The name and filter must arrive in the newly created utilizer, not only in the one that was
    // in place when browsing began.
    EXPECT_EQ(pNormal->m_pUtilizer->m_sFileMask.Value(), "/out/normal.txt");
    EXPECT_EQ(pNormal->m_pUtilizer->m_sSelectedFilter.Value(), "Plain (*.txt)");
    EXPECT_NE(cDialog.Panel(i), pOld.data());
    EXPECT_EQ(cDialog.Panel(i)->RootWidget()->findChild<QLineEdit *>("Displacement Map Filename")->text(),
              "/out/normal.txt");
    EXPECT_EQ(cDialog.PageStack()->currentIndex(), i);
    PanelScene::FlushDeletes();
    EXPECT_TRUE(pOld.isNull());
}

TEST(ExtractionDialog, ExtractCloseAndDelete)
{
    {
        PanelScene s([]() -> Mapper * { return new RecordingMapper(); });
        TextureExtractionDialog &cDialog = s.Open();
        // No map has been made valid here, and a disabled button ignores click(), so it is enabled
        // by hand.
        cDialog.findChild<QPushButton *>("ExtractBtn")->setEnabled(true);
        cDialog.findChild<QPushButton *>("ExtractBtn")->click();
        auto *pOperation = dynamic_cast<RecordingMapper *>(s.m_pOperation.data());
        // Exactly one run, and an interactive one.
        EXPECT_EQ(pOperation->m_aRuns, std::vector<bool>{true});
        EXPECT_TRUE(pOperation->m_bDialogClosed) << "the dialog closes before the run";
        PanelScene::FlushDeletes();
        EXPECT_TRUE(s.m_pDialog.isNull());
    }
    {
        PanelScene s;
        TextureExtractionDialog &cDialog = s.Open();
        for (QPushButton *p : cDialog.findChildren<QPushButton *>())
            if (p->text() == "Close")
                p->click();
        PanelScene::FlushDeletes();
        EXPECT_TRUE(s.m_pDialog.isNull());
        EXPECT_TRUE(s.m_pOperation) << "closing keeps the operation";
    }
    {
        PanelScene s;
        TextureExtractionDialog &cDialog = s.Open();
        cDialog.ShowMapPage(0);
        // Counted with a page already open, so that the difference after the click comes from the
        // deletion alone.
        const int iChildren = Children(*s.m_cScene.m_pScene);
        for (QPushButton *p : cDialog.findChildren<QPushButton *>())
            if (p->text() == "Delete")
                p->click();
        // The operation is gone as soon as the click returns, whereas the dialog is expected to be
        // gone only after the flush.
        EXPECT_FALSE(s.m_pOperation) << "the operation is destroyed";
        EXPECT_EQ(Children(*s.m_cScene.m_pScene), iChildren - 1);
        PanelScene::FlushDeletes();
        EXPECT_TRUE(s.m_pDialog.isNull());
    }
    {
        // An operation destroyed elsewhere closes its dialog.
        PanelScene s;
        // A page is opened first, so that the dialog has a panel on display for a component that
        // is about to disappear.
        s.Open().ShowMapPage(1);
        delete s.m_pOperation.data();
        PanelScene::FlushDeletes();
        EXPECT_TRUE(s.m_pDialog.isNull());
    }
}

TEST(ExtractionDialog, EverySettingIsLabelledAndTheWheelChangesOnlyAFocusedValue)
{
    PanelScene s;
    MakeNormalMapValid(s);
    TextureExtractionDialog &cDialog = s.Open();
    ASSERT_GT(cDialog.PanelCount(), 0);
    for (int i = 0; i < cDialog.PanelCount(); ++i)
    {
        QWidget *pRoot = cDialog.Panel(i)->RootWidget();
        ASSERT_NE(pRoot, nullptr);
        int iNamed = 0;
        for (AttributeWidget *pEditor : pRoot->findChildren<AttributeWidget *>())
        {
            const Attribute *pAttribute = pEditor->EditedAttribute();
            // Editors without an attribute, or with a nameless one, have no caption to compare.
            if (!pAttribute || pAttribute->Name().isEmpty())
                continue;
            ++iNamed;
            QStringList aTexts;
            for (const QLabel *pLabel : pEditor->findChildren<QLabel *>())
                aTexts << pLabel->text();
            // A check box carries its caption itself instead of in a separate label, so both kinds
            // of text are gathered.
            for (const QCheckBox *pBox : pEditor->findChildren<QCheckBox *>())
                aTexts << pBox->text();
            // An attribute named "Space" passes with either "Space:" or "Space"; a caption with
            // other wording fails.
            EXPECT_TRUE(aTexts.contains(pAttribute->Name() + QLatin1Char(':')) || aTexts.contains(pAttribute->Name()))
                << "page " << i << ": " << pAttribute->ID().toStdString() << " shows " << aTexts.join('|').toStdString();
        }
        // Without this a page with no named editor would pass unnoticed.
        EXPECT_GT(iNamed, 0) << "page " << i;
    }

    // A combo box under the pointer keeps its value while the wheel scrolls the page; once
    // clicked into, the wheel steps it.
    cDialog.ShowMapPage(0);
    // The wheel has to move the value from 0 to 1, so the box must be enabled and have at least
    // two entries. The last one that qualifies is used.
    QComboBox *pCombo = nullptr;
    for (QComboBox *p : cDialog.Panel(0)->RootWidget()->findChildren<QComboBox *>())
        if (p->count() > 1 && p->isEnabled())
            pCombo = p;
    ASSERT_NE(pCombo, nullptr);
    pCombo->setCurrentIndex(0);
    // An angle of -120 is one notch downwards, which takes a combo box to its next entry. The
    // event is sent straight to the box, so the real pointer position does not matter.
    const auto fWheel = [&] {
        QWheelEvent cWheel(QPointF(5, 5), pCombo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pCombo, &cWheel);
    };
    // Strong focus accepts a click or the tab key but not the wheel. With wheel focus, the first
    // notch would focus the box and the value could change while the user only scrolls.
    EXPECT_EQ(pCombo->focusPolicy(), Qt::StrongFocus);
    fWheel();
    EXPECT_EQ(pCombo->currentIndex(), 0) << "the wheel passes over an unfocused combo box";
    cDialog.show();
    QCoreApplication::processEvents();
    pCombo->setFocus(Qt::MouseFocusReason);
    // Focus depends on the window being activated, which some platforms refuse. The checks on the
    // labels and the unfocused box have already run by then.
    if (!pCombo->hasFocus())
        GTEST_SKIP() << "this platform gives no window focus";
    fWheel();
    EXPECT_EQ(pCombo->currentIndex(), 1) << "a focused combo box takes the wheel";
}

TEST(ExtractionDialog, TheOperationIsRenamedWhenTheNameEditIsLeft)
{
    PanelScene s;
    auto *pEdit = s.Open().findChild<QLineEdit *>("NameEdit");
    const QString sBefore = s.m_pOperation->Name();
    // setText does not emit editingFinished, so the operation keeps its old name while the text is
    // still being edited.
    pEdit->setText(QStringLiteral("Body maps"));
    EXPECT_EQ(s.m_pOperation->Name(), sBefore);
    // Emitted by hand, so the test does not depend on the edit ever having keyboard focus.
    emit pEdit->editingFinished();
    EXPECT_EQ(s.m_pOperation->Name(), "Body maps");
}

TEST(MapPanels, TheNormalMapPanelEditsSpaceAndPreset)
{
    PanelScene s;
    auto *pGenerator = new CountingGenerator();
    // The preset is stored as text and counts from 1, while the combo box counts from 0: "2" is
    // shown as index 1, and choosing index 0 stores "1".
    pGenerator->AddAttribute(Attribute::atInteger, QStringLiteral("Preset"))->SetFromString(QStringLiteral("2"), 0);
    s.m_pOperation->SetTangentGenerator(pGenerator);
    auto *pNormal = dynamic_cast<NormalMap *>(s.m_pOperation->ComponentByClassName(QStringLiteral("NormalMap")));
    // The coordinate space needs no such shift: value 2 is index 2, and choosing index 0 stores 0.
    pNormal->m_iCoordinateSpace = 2;
    s.Open();
    auto *pPanel = s.PanelOf<NormalMapUI>("NormalMap");
    ASSERT_TRUE(pPanel);
    QWidget &cRoot = *pPanel->RootWidget();
    EXPECT_TRUE(IsBold(cRoot, "Normal Map Extraction"));
    const QStringList aLabels = LabelTexts(cRoot);
    for (const char *p : {"Compare detailed and simple surfaces and extract the detail", "Target Model", "Source Model",
                          "Normal Map", "Normal Map Output", "Compatibility:", "Coordinate Space:", "Output options"})
        EXPECT_TRUE(aLabels.contains(p)) << p;
    ASSERT_TRUE(cRoot.findChild<QGroupBox *>());
    EXPECT_EQ(cRoot.findChild<QGroupBox *>()->title(), "Extraction Options");
    for (const char *p : {"TargetList", "lowlimitsurface", "Smooth UVs", "SourceList", "highlimitsurface",
                          "Displacement Map Filename"})
        EXPECT_TRUE(cRoot.findChild<QWidget *>(p)) << p;

    auto *pPreset = cRoot.findChild<QComboBox *>("Preset");
    auto *pSpace = cRoot.findChild<QComboBox *>("Normal Map Space");
    ASSERT_TRUE(pPreset && pSpace);
    EXPECT_EQ(pPreset->itemText(0), "Tavrin/Lumaform");
    EXPECT_EQ(pPreset->currentIndex(), 1) << "the generator's preset 2";
    EXPECT_EQ(pSpace->count(), 3);
    EXPECT_EQ(pSpace->itemText(1), "Tangent");
    EXPECT_EQ(pSpace->currentIndex(), 2);
    pSpace->setCurrentIndex(0);
    EXPECT_EQ(pNormal->m_iCoordinateSpace, 0);
    // Cleared so that the count covers only the next choice, which must notify exactly once.
    pGenerator->m_iNotified = 0;
    pPreset->setCurrentIndex(0);
    EXPECT_EQ(pGenerator->AttributeValue(QStringLiteral("Preset")), "1");
    EXPECT_EQ(pGenerator->m_iNotified, 1);
    // This change comes from outside the panel, so UpdateValues is called to bring it into the
    // combo box.
    pGenerator->SetAttributeValue(QStringLiteral("Preset"), QStringLiteral("2"));
    pPanel->UpdateValues();
    EXPECT_EQ(pPreset->currentIndex(), 1);
}

TEST(MapPanels, DisplacementPanelsInTheirTwoForms)
{
    // One panel class serves both maps; bVector selects the titles, the column caption and whether
    // a space setting is offered.
    const struct
    {
        const char *pClass;
        bool bVector;
        const char *pTitle, *pColumn;
    } aCases[] = {
        {"DisplacementMap", false, "Displacement Map Extraction", "Displacement Map"},
        {"VectorDisplacementMap", true, "Vector Displacement Map Extraction", "Vector Disp. Map"},
    };
    for (const auto &c : aCases)
    {
        PanelScene s;
        s.Open();
        auto *pPanel = s.PanelOf<DisplacementMapUI>(c.pClass);
        ASSERT_TRUE(pPanel) << c.pClass;
        EXPECT_EQ(pPanel->IsVector(), c.bVector);
        QWidget &cRoot = *pPanel->RootWidget();
        EXPECT_TRUE(IsBold(cRoot, c.pTitle)) << c.pClass;
        EXPECT_TRUE(LabelTexts(cRoot).contains(c.pColumn));
        EXPECT_TRUE(IsBold(cRoot, QString(c.bVector ? "Vector Displacement Map" : "Displacement Map") + " Options"));
        auto *pMap = dynamic_cast<DisplacementMap *>(pPanel->PanelComponent());
        QStringList aEdited;
        // A page also edits attributes that belong to other objects, so only editors whose
        // attribute is owned by this map are counted.
        for (const AttributeWidget *p : cRoot.findChildren<AttributeWidget *>())
            if (p->EditedAttribute() && p->EditedAttribute()->Owner() == pMap)
                aEdited << p->EditedAttribute()->ID();
        EXPECT_EQ(aEdited.contains("space"), c.bVector) << c.pClass;
        EXPECT_FALSE(pMap->m_bNormalizeToSearchDistance.Const()) << "editable with the ray caster";
    }

    // With the subdivision locator the normalisation is read-only.
    PanelScene s;
    // Chosen before the dialog opens, so the panel is built with this locator from the start. The
    // flag is then read from the map's attribute itself, not from a widget.
    s.m_pOperation->SetLocatorType(SubdivisionLocator::StaticClass());
    s.Open();
    auto *pPanel = s.PanelOf<DisplacementMapUI>("DisplacementMap");
    EXPECT_TRUE(dynamic_cast<DisplacementMap *>(pPanel->PanelComponent())->m_bNormalizeToSearchDistance.Const());
}
