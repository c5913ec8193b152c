/*
 * Tests how an AttributeEditor presents the parameters of one attribute as attributes of its own,
 * and how edits, moves and width distribution travel back to that attribute, its owner node and
 * the class template on disk. A probe node with two categories and gaps between its indexes makes
 * each exchange visible and counts the resulting events. Tests that look for a saved template hold
 * a TemplateFolder, because the file is found relative to the current folder and the template
 * itself is shared by the whole class. Editors and panels are deleted late, so the last test calls
 * FinishDeferred before it checks that they are gone.
 */
#include "AttributeFilename.h"
#include "AttributeSign.h"
#include "AttributeWidget.h"
#include "Template.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/AttributeEditor.h"
#include "gui/dialogs/FloatingPanel.h"
#include "objectmodel/DeferredEvents.h"

#include "gui/boxes/BoxFixture.h"
#include "gui/boxes/FileChoosers.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QXmlStreamReader>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <memory>

using namespace kalvex;
using kalvex::test::BoxScope;

namespace kalvex {

// A node class whose attributes the editor rearranges: "a", "b" and "c" in one category,
// "d" and "e" in another; it counts the presentation events of its attributes.
class GuiEditorProbe : public virtual Node
{
    KALVEX_DECLARE_CLASS(GuiEditorProbe)

public:
    GuiEditorProbe()
    {
        // Ties each attribute to its place so that one loop can set them all. The indexes have
        // gaps on purpose of the checks below: exchanging 1 and 3 gives 3 and 1, whereas
        // renumbering the category would give 1, 2, 3 and be noticed.
        struct Place
        {
            Attribute *m_pAttribute;
            const char *m_pCategory;
            int m_iIndex;
        };
        for (const Place &c : {Place{&m_fA, "Shape", 1}, Place{&m_fB, "Shape", 3}, Place{&m_fC, "Shape", 7},
                               Place{&m_bD, "Look", 2}, Place{&m_fE, "Look", 5}})
        {
            c.m_pAttribute->SetCategory(QString::fromLatin1(c.m_pCategory), false);
            c.m_pAttribute->SetIndex(c.m_iIndex);
        }
    }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Counts only events that carry the node's own attribute, not those of "a" to "e". An
        // action that changes several attributes can therefore still count as one, which is what
        // the tests for moving and distributing expect.
        if (eType == etParametersChanged && &cAttribute == &ThisAttribute())
            ++m_iPresentationEvents;
    }

    AttributeInstance<float> m_fA{this, QStringLiteral("a"), 0.5f};
    AttributeInstance<float> m_fB{this, QStringLiteral("b"), 1.5f};
    AttributeInstance<float> m_fC{this, QStringLiteral("c")};
    AttributeInstance<bool> m_bD{this, QStringLiteral("d"), true};
    AttributeInstance<float> m_fE{this, QStringLiteral("e")};
    int m_iPresentationEvents = 0;
};

ClassDesc GuiEditorProbe::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "kalvex::GuiEditorProbe",
                                     "Gui Editor Probe", &GuiEditorProbe::CreateInstances, 0, 0);

} // namespace kalvex

namespace {

// Relative, so it resolves against the current folder at the time of use. Inside a TemplateFolder
// scope that is the temporary folder.
const QString s_sClassFile = QStringLiteral("Templates/GuiEditorProbe.xml");

// A fresh working folder with a "Templates" folder, and the probe's class template empty.
struct TemplateFolder
{
    // The previous folder is read in the initializer list, before the body switches away from it.
    // The class template outlives any single probe, so entries left by an earlier test would show
    // up in this one unless cleared here.
    TemplateFolder() : m_sPrevious(QDir::currentPath())
    {
        QDir::setCurrent(m_cFolder.path());
        QDir().mkdir(QStringLiteral("Templates"));
        GuiEditorProbe::StaticClass()->ClassTemplate()->Clear();
    }
    // The body runs before the members are destroyed, so the process has left the temporary folder
    // by the time QTemporaryDir removes it. Clearing the template again keeps the changes of this
    // test from reaching probes built later.
    ~TemplateFolder()
    {
        GuiEditorProbe::StaticClass()->ClassTemplate()->Clear();
        QDir::setCurrent(m_sPrevious);
    }
    // Returns the raw bytes without text translation, so line endings take part in a comparison. A
    // file that cannot be opened gives an empty array.
    static QByteArray Read(const QString &sFile)
    {
        QFile cFile(sFile);
        return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
    }
    QTemporaryDir m_cFolder;
    QString m_sPrevious;
};

// The panel of the application that shows the node, or null.
GUI::FloatingPanel *PanelOf(const Node *pNode)
{
    // Only top-level widgets are searched, so a panel embedded in another widget is not found. The
    // cast skips windows of other kinds.
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (auto *pPanel = dynamic_cast<GUI::FloatingPanel *>(pWidget); pPanel && pPanel->ShownNode() == pNode)
            return pPanel;
    return nullptr;
}

// The editor the last opened panel shows.
AttributeEditor *OpenedEditor(Attribute &cAttribute)
{
    // The match goes by the edited attribute, not by the order of opening: the first panel found
    // whose node is an editor of cAttribute wins. An earlier editor of the same attribute has to
    // be gone before a new one can be looked up reliably.
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (auto *pPanel = dynamic_cast<GUI::FloatingPanel *>(pWidget))
            if (auto *pEditor = dynamic_cast<AttributeEditor *>(pPanel->ShownNode());
                pEditor && pEditor->EditedAttribute() == &cAttribute)
                return pEditor;
    return nullptr;
}

// No event loop runs between the steps of a test, so pending work is pushed through by hand. The
// kalvex events go first: whatever their handlers pass to deleteLater is then deleted in the same
// call.
void FinishDeferred()
{
    detail::DeliverDeferredEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whether some row of the node's panel edits the attribute.
bool PanelShows(Node &cNode, const Attribute &cAttribute)
{
    // A new panel is built for each question, so the answer reflects the attribute's visibility at
    // this moment and not that of a panel opened earlier. The panel and its rows go away on
    // return.
    GUI::FloatingPanel cPanel(nullptr, &cNode, false);
    for (AttributeWidget *pRow : cPanel.findChildren<AttributeWidget *>())
        if (pRow->GetAttribute() == &cAttribute)
            return true;
    return false;
}

} // namespace

TEST(AttributeGuiEditor, OneAttributePerParameterInOrder)
{
    // Declared first and so destroyed last, after the node and the editors of the test.
    BoxScope s;
    GuiEditorProbe cProbe;
    cProbe.m_fB.SetToolTip(QStringLiteral("the width"));
    AttributeEditor cEditor(&cProbe.m_fB);
    EXPECT_EQ(cEditor.Name(), QStringLiteral("Editing attribute: b"));
    EXPECT_EQ(cEditor.MoveUpGate().Name(), QStringLiteral("Move up"));
    EXPECT_EQ(cEditor.MoveDownGate().Name(), QStringLiteral("Move down"));
    EXPECT_EQ(cEditor.DistributeWidthGate().Name(), QStringLiteral("Distribute width"));
    for (EventGate *pGate : {&cEditor.MoveUpGate(), &cEditor.MoveDownGate(), &cEditor.DistributeWidthGate()})
        EXPECT_EQ(pGate->Category(), QStringLiteral("#bottom"));

    // The position in this list is also the argument of ParameterValue, so the order is part of
    // what is tested: entry 5, "labelwidth", must match ParameterValue(5).
    const char *aNames[] = {"name", "value", "category", "separator", "tooltip", "labelwidth", "const", "index", "visible"};
    // True where the parameter is edited as a bool, otherwise a QString is expected. "value" is
    // false here because "b" holds the float 1.5; the bool attribute "d" is tried further down.
    const bool aBool[] = {false, false, false, true, false, false, true, false, true};
    ASSERT_EQ(cEditor.ParameterAttributeCount(), 9u);
    for (unsigned i = 0; i < 9; ++i)
    {
        const Attribute &cParameter = *cEditor.ParameterAttribute(i);
        SCOPED_TRACE(aNames[i]);
        EXPECT_EQ(cParameter.ID(), QLatin1String(aNames[i]));
        EXPECT_EQ(cParameter.Owner(), &cEditor);
        EXPECT_EQ(dynamic_cast<const AttributeInstance<bool> *>(&cParameter) != nullptr, aBool[i]);
        EXPECT_EQ(dynamic_cast<const AttributeInstance<QString> *>(&cParameter) != nullptr, !aBool[i]);
        // Compares with the attribute itself instead of fixed texts, so a parameter wired to the
        // wrong position shows up even if its type is right.
        EXPECT_EQ(cParameter.AsString(0), cProbe.m_fB.ParameterValue(i));
    }
    EXPECT_EQ(cEditor.Parameter("tooltip")->AsString(0), QStringLiteral("the width"));
    // The probe sets no label width on "b", so this is the default of 0.5, written with six
    // decimals.
    EXPECT_EQ(cEditor.Parameter("labelwidth")->AsString(0), QStringLiteral("0.500000"));
    EXPECT_EQ(cProbe.m_iPresentationEvents, 0) << "building sets nothing";

    // A value "true" gets a check box; file names add their own parameters.
    AttributeEditor cBoolEditor(&cProbe.m_bD);
    EXPECT_NE(dynamic_cast<AttributeInstance<bool> *>(cBoolEditor.Parameter("value")), nullptr);
    AttributeFilename cFile(&cProbe, QStringLiteral("file"), true);
    cFile.SetFilter(QStringLiteral("*.png"));
    AttributeEditor cFileEditor(&cFile);
    // The nine common parameters keep positions 0 to 8 and the two of the file name follow at 9
    // and 10.
    ASSERT_EQ(cFileEditor.ParameterAttributeCount(), 11u);
    EXPECT_EQ(cFileEditor.ParameterAttribute(9)->ID(), QStringLiteral("filter"));
    EXPECT_EQ(cFileEditor.ParameterAttribute(9)->AsString(0), QStringLiteral("*.png"));
    EXPECT_NE(dynamic_cast<AttributeInstance<bool> *>(cFileEditor.ParameterAttribute(10)), nullptr);
    EXPECT_EQ(cFileEditor.ParameterAttribute(10)->ID(), QStringLiteral("mustexists"));
}

TEST(AttributeGuiEditor, EditingAParameterSetsItOnTheAttributeOnly)
{
    BoxScope s;
    TemplateFolder cFolder;
    GuiEditorProbe cProbe;
    AttributeEditor cEditor(&cProbe.m_fB);
    ASSERT_TRUE(PanelShows(cProbe, cProbe.m_fB));

    // Casting to a reference throws on a wrong type, so a parameter of another kind fails the test
    // instead of yielding a null pointer. The flags are 0 and not tfSilent, because the change has
    // to be announced to reach the edited attribute.
    dynamic_cast<AttributeInstance<QString> &>(*cEditor.Parameter("tooltip")).SetValue(QStringLiteral("wide"), 0);
    EXPECT_EQ(cProbe.m_fB.ToolTip(), QStringLiteral("wide"));
    EXPECT_EQ(cProbe.m_iPresentationEvents, 1);
    dynamic_cast<AttributeInstance<QString> &>(*cEditor.Parameter("name")).SetValue(QStringLiteral("Breadth"), 0);
    // Renaming changes only what is displayed. The ID stays "b", so lookups by ID still find the
    // attribute.
    EXPECT_EQ(cProbe.m_fB.Name(), QStringLiteral("Breadth"));
    EXPECT_EQ(cProbe.m_fB.ID(), QStringLiteral("b"));
    dynamic_cast<AttributeInstance<bool> &>(*cEditor.Parameter("visible")).SetValue(false, 0);
    EXPECT_FALSE(cProbe.m_fB.Visible());
    // One event for each edit so far: tooltip, name and visible.
    EXPECT_EQ(cProbe.m_iPresentationEvents, 3);
    EXPECT_FALSE(PanelShows(cProbe, cProbe.m_fB)) << "panels built afterwards leave it out";
    EXPECT_TRUE(PanelShows(cProbe, cProbe.m_fA));
    EXPECT_FALSE(QFile::exists(s_sClassFile)) << "a parameter edit alone saves no template";
}

TEST(AttributeGuiEditor, MovesExchangeIndexesWithinTheCategoryAndSaveTheTemplate)
{
    struct Case
    {
        const char *m_pEdited;
        bool m_bUp;
        // In the order of aAll below, which has to stay in step with it.
        int m_aIndexes[5]; // a b c d e afterwards
        bool m_bMoved;
    };
    // Neighbours are sought by index within the category. "b" up exchanges 3 with the 1 of "a" and
    // leaves "c" at 7. "d" down exchanges 2 with the 5 of "e", although "b" at 3 is numerically
    // closer, because "b" belongs to the other category.
    const Case aCases[] = {
        {"b", true, {3, 1, 7, 2, 5}, true},
        {"b", false, {1, 7, 3, 2, 5}, true},
        {"a", true, {1, 3, 7, 2, 5}, false}, // the first of its category
        {"c", false, {1, 3, 7, 2, 5}, false},
        {"d", false, {1, 3, 7, 5, 2}, true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(std::string(c.m_pEdited) + (c.m_bUp ? " up" : " down"));
        BoxScope s;
        // A new folder for each case, otherwise the file saved by one case would make a later case
        // that must not save appear to have done so.
        TemplateFolder cFolder;
        GuiEditorProbe cProbe;
        AttributeEditor cEditor(cProbe.AttributeByID(QLatin1String(c.m_pEdited)));
        (c.m_bUp ? cEditor.MoveUpGate() : cEditor.MoveDownGate()).Trigger();
        const Attribute *aAll[] = {&cProbe.m_fA, &cProbe.m_fB, &cProbe.m_fC, &cProbe.m_bD, &cProbe.m_fE};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(aAll[i]->Index(), c.m_aIndexes[i]) << aAll[i]->ID().toStdString();
        // A move changes two attributes but is reported once. At the end of a category nothing is
        // reported and nothing is saved.
        EXPECT_EQ(cProbe.m_iPresentationEvents, c.m_bMoved ? 1 : 0);
        EXPECT_EQ(QFile::exists(s_sClassFile), c.m_bMoved);
    }
}

TEST(AttributeGuiEditor, DistributeWidthGivesEveryAttributeTheEditedWidth)
{
    BoxScope s;
    TemplateFolder cFolder;
    test::LogCapture cLog;
    GuiEditorProbe cProbe;
    // "c" is the source, "a" starts at another width and the rest keep their default, so neither a
    // skipped attribute nor a wrong source would pass.
    cProbe.m_fC.SetLabelWidth(0.25f);
    cProbe.m_fA.SetLabelWidth(0.75f);
    AttributeEditor cEditor(&cProbe.m_fC);
    cEditor.DistributeWidthGate().Trigger();
    // Runs over all attributes the node reports, so the width has to cross from "Shape", the
    // category of "c", into "Look" as well.
    for (unsigned i = 0; i < cProbe.AttributeCount(); ++i)
        EXPECT_FLOAT_EQ(cProbe.AttributeByIndex(int(i))->LabelWidth(), 0.25f);
    EXPECT_EQ(cProbe.m_iPresentationEvents, 1);
    EXPECT_TRUE(QFile::exists(s_sClassFile));
    EXPECT_FALSE(cLog.Text().isEmpty()) << "the owner's targets are logged";
}

TEST(AttributeGuiEditor, TheTemplateFileOfAMoveIsExactAndEscaped)
{
    BoxScope s;
    TemplateFolder cFolder;
    GuiEditorProbe cProbe;
    // Holds characters with a meaning in XML, including the quote that would end an attribute
    // value early.
    const QString sTip = QStringLiteral("a & \"b\" <c> d");
    // The tooltip sits on "e", which the move of "b" does not touch, so the saved file has to
    // cover more than the two exchanged attributes.
    cProbe.m_fE.SetToolTip(sTip);
    AttributeEditor cEditor(&cProbe.m_fB);
    cEditor.MoveUpGate().Trigger();
    const QByteArray aWritten = TemplateFolder::Read(s_sClassFile);
    // The current folder is the temporary one at this point, so the expected file can only be
    // found if KALVEX_BOXES_DATA does not depend on the current folder.
    EXPECT_EQ(aWritten, TemplateFolder::Read(QStringLiteral(KALVEX_BOXES_DATA "/GuiEditorProbe.xml")))
        << aWritten.toStdString();

    // Reading the file back shows that the escaped text decodes to the original tooltip. After a
    // parse error atEnd() is true as well, so the loop ends on broken XML and hasError() below
    // reports it.
    QXmlStreamReader cReader(aWritten);
    QString sRead;
    while (!cReader.atEnd())
        if (cReader.readNext() == QXmlStreamReader::StartElement &&
            cReader.attributes().value(QStringLiteral("id")) == QLatin1String("e"))
            sRead = cReader.attributes().value(QStringLiteral("tooltip")).toString();
    EXPECT_FALSE(cReader.hasError()) << cReader.errorString().toStdString();
    EXPECT_EQ(sRead, sTip);
}

TEST(AttributeGuiEditor, TheSignOpensItAndThePanelOwnsIt)
{
    BoxScope s;
    test::IconFolder cIcons;
    detail::StartupOptions cOptions = detail::CurrentStartupOptions();
    // Copied before editGui is switched on, so that the options can be put back as they were.
    const detail::StartupOptions cSaved = cOptions;
    cOptions.editGui = true;
    detail::SetStartupOptions(cOptions);
    // Has to be in place before the click, since it answers the menu by picking the entry along
    // m_aPath.
    test::PickingMenus cMenus;
    cMenus.m_aPath = {QStringLiteral("Edit GUI")};

    auto pProbe = std::make_unique<GuiEditorProbe>();
    // The row comes back as a plain pointer and is owned by the test from here on. The sign made
    // next is its child and is deleted with it.
    std::unique_ptr<AttributeWidget> pRow(pProbe->m_fB.CreateEditorWidget(nullptr, 100));
    auto *pSign = new AttributeSign(pRow.get()); // the row's child
    QTest::mouseClick(pSign, Qt::RightButton);
    // Put back before the first ASSERT, which leaves the test on failure and would otherwise leave
    // editGui on for later tests.
    detail::SetStartupOptions(cSaved);
    AttributeEditor *pEditor = OpenedEditor(pProbe->m_fB);
    ASSERT_NE(pEditor, nullptr);
    // Turns null by itself when the panel is deleted, which lets the test observe the deletion
    // without touching the dead widget.
    QPointer<GUI::FloatingPanel> pPanel = PanelOf(pEditor);
    ASSERT_FALSE(pPanel.isNull());
    EXPECT_EQ(pPanel->windowTitle(), QStringLiteral("Editing attribute: b"));
    EXPECT_FALSE(pPanel->isModal());
    EXPECT_TRUE(pPanel->isVisible());

    // Closing the panel deletes the editor.
    Node cWatcher;
    // Serves for the editor as the QPointer does for the panel: its value reads null once the
    // editor is gone.
    AttributePointer<Node> pWatch(&cWatcher, QStringLiteral("watch"));
    pWatch.SetValue(pEditor, Attribute::tfSilent);
    pPanel->close();
    // Closing only sets the deletion going, so the pending events have to be delivered before the
    // checks.
    FinishDeferred();
    EXPECT_TRUE(pPanel.isNull());
    EXPECT_EQ(pWatch.Value(), nullptr);

    // The owner going ends the editor and its panel; an edit in between touches nothing.
    GUI::OpenAttributeEditor(pProbe->m_fB);
    pEditor = OpenedEditor(pProbe->m_fB);
    ASSERT_NE(pEditor, nullptr);
    pPanel = PanelOf(pEditor);
    pWatch.SetValue(pEditor, Attribute::tfSilent);
    // The row edits an attribute of the probe, so it goes first.
    pRow.reset();
    pProbe.reset();
    // The link to the attribute is cut at once while the editor itself lives on until the deferred
    // events run. In that gap the edit and both gates below have to work with a null attribute.
    EXPECT_EQ(pEditor->EditedAttribute(), nullptr);
    dynamic_cast<AttributeInstance<bool> &>(*pEditor->Parameter("visible")).SetValue(false, 0);
    pEditor->MoveUpGate().Trigger();
    pEditor->DistributeWidthGate().Trigger();
    FinishDeferred();
    EXPECT_EQ(pWatch.Value(), nullptr);
    // The editor must be gone after the first round; the panel is given a second one.
    FinishDeferred();
    EXPECT_TRUE(pPanel.isNull());
}
