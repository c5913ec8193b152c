/*
 * Checks widget rows that show and edit one attribute, and the small sign beside a row that shows,
 * makes and removes the attribute's connections. A value set on an attribute reaches its rows
 * through watches, which sit in the same target list as real connections, so several tests count
 * the two apart. Drops, menus and message boxes run without a user: static hooks and file-level
 * variables stand in for the drag source, the menu choice and the dialogs. Those outlive a test,
 * so whoever sets a hook has to put it back.
 */
#include "AttributeInstance.h"
#include "AttributePointer.h"
#include "AttributeSign.h"
#include "AttributeWidget.h"
#include "LogFile.h"
#include "app/RecordingBoxes.h"
#include "foundation/Interactivity.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/MenuRunner.h"
#include "objectmodel/LoadTimeObjects.h"

#include "GuiApplication.h"
#include "IconFolder.h"

#include <QtCore/QBuffer>
#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;

namespace {

// A float row as the value boxes make them: a field in the value area that shows the value
// and writes it back when editing finishes, only while the owner exists.
class FloatRow : public AttributeWidget
{
public:
    // The attribute is passed twice because the base keeps it for the general row logic, while the
    // typed pointer is needed here for reading and writing floats.
    FloatRow(QWidget *pParent, AttributeInstance<float> *pAttribute) : AttributeWidget(pParent, 100, pAttribute), m_pFloat(pAttribute)
    {
        m_pField = new QLineEdit();
        m_pValueLayout->addWidget(m_pField);
        // Validate() has to come before the write, because the raw pointer dangles once the owning
        // node has taken its attribute along. Text that is not a number is written as 0, which is
        // what toFloat() returns on failure.
        QObject::connect(m_pField, &QLineEdit::editingFinished, [this] {
            if (Validate())
                m_pFloat->SetValue(m_pField->text().toFloat(), 0);
        });
        // Shows the initial value and leaves the counter at 1, so tests that count updates set it
        // back to 0 first.
        FloatRow::Update();
    }
    // Runs again on value changes. setText() does not emit editingFinished, so refreshing the
    // field cannot write back and start a cycle. QString::number() drops trailing zeros: 3.0 shows
    // as "3".
    void Update() override
    {
        ++m_iUpdates;
        m_pField->setText(QString::number(m_pFloat->Value()));
    }
    // Imitates a user's edit: setText() alone would change only the display, so the signal that
    // triggers the write is emitted by hand.
    void Type(const QString &sText)
    {
        m_pField->setText(sText);
        emit m_pField->editingFinished();
    }

    // Not owned, and not cleared when the attribute dies.
    AttributeInstance<float> *m_pFloat;
    QLineEdit *m_pField = nullptr;
    int m_iUpdates = 0;
};

// A node with a value of its own, as panels show them.
class OwnedValue : public virtual Node
{
public:
    // As a member it is destroyed together with the node, just before the Node base, so deleting
    // the node is enough to pull the attribute from under its rows.
    AttributeInstance<float> m_cValue{this, QStringLiteral("value"), 1.0f};
};

// Counts the watches among the targets, leaving real connections out; each comparison adds 0 or 1.
unsigned Watches(const Attribute &cAttribute)
{
    unsigned iCount = 0;
    for (unsigned i = 0; i < cAttribute.TargetCount(); ++i)
        iCount += cAttribute.Target(i)->Type() == Attribute::atWatch;
    return iCount;
}

} // namespace

TEST(AttributeWidgetBase, LabelAndLayoutOfTheRow)
{
    // Qt needs its application object before the first widget is constructed.
    kalvex::test::GuiApplication();
    const struct
    {
        const char *pName;
        const char *pLabel;
        // A leading "<" or "!" is cut from the label, but only "<" sets the angle flag: "<radius"
        // gives "radius" and true, "!path" gives "path" and false. The empty name covers the case
        // without a first character.
        bool bAngle;
    } aCases[] = {{"<radius", "radius", true}, {"!path", "path", false}, {"", "", false}, {"plain", "plain", false}};
    Node cOwner;
    for (const auto &cCase : aCases)
    {
        AttributeInstance<float> cValue(&cOwner, QString::fromLatin1(cCase.pName), 1.0f);
        cValue.SetToolTip(QStringLiteral("How far it reaches"));
        FloatRow cRow(nullptr, &cValue);
        EXPECT_EQ(cRow.NameLabel().text(), cCase.pLabel) << cCase.pName;
        EXPECT_EQ(cRow.AnglePrefix(), cCase.bAngle) << cCase.pName;
        EXPECT_EQ(cRow.toolTip(), "How far it reaches");
    }
    AttributeInstance<float> cValue(&cOwner, QStringLiteral("size"), 1.0f);
    FloatRow cRow(nullptr, &cValue);
    // The mask drops the vertical flags, so only the horizontal alignment is compared.
    EXPECT_EQ(cRow.NameLabel().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    auto *pLayout = qobject_cast<QHBoxLayout *>(cRow.layout());
    ASSERT_NE(pLayout, nullptr);
    ASSERT_EQ(pLayout->count(), 2);
    EXPECT_EQ(pLayout->itemAt(0)->widget(), &cRow.NameLabel());
    // Equal stretch factors let the label and the value area share extra width evenly.
    EXPECT_EQ(pLayout->stretch(0), 10);
    EXPECT_EQ(pLayout->stretch(1), 10);
    EXPECT_EQ(cRow.RowHeight(), 20);
    EXPECT_EQ(cRow.sizeHint(), QSize(220, 20));
    EXPECT_EQ(cRow.m_pField->parentWidget(), pLayout->itemAt(1)->widget()) << "controls go into the value area";
    EXPECT_EQ(cRow.GetAttribute(), &cValue);
    EXPECT_EQ(cRow.GetNode(), &cOwner);
    EXPECT_TRUE(cRow.Validate());
}

TEST(AttributeWidgetBase, ConstFlagDisablesAndEnablesTheRow)
{
    kalvex::test::GuiApplication();
    Node cOwner;
    AttributeInstance<float> cValue(&cOwner, QStringLiteral("fixed"), 1.0f);
    // Set before the row exists to check the initial state; the later calls check that a living
    // row follows the flag.
    cValue.SetConst(true);
    FloatRow cRow(nullptr, &cValue);
    EXPECT_FALSE(cRow.isEnabled());
    cValue.SetConst(false);
    EXPECT_TRUE(cRow.isEnabled()) << "without a rebuild";
    cValue.SetConst(true);
    EXPECT_FALSE(cRow.isEnabled());
}

TEST(AttributeWidgetBase, EveryRowOfTheAttributeFollowsItsValue)
{
    kalvex::test::GuiApplication();
    Node cOwner;
    AttributeInstance<float> cValue(&cOwner, QStringLiteral("strength"), 1.0f);
    // Baseline for the last check, which compares the target count against it after one of the two
    // rows is gone.
    const unsigned iBefore = cValue.TargetCount();
    auto pFirst = std::make_unique<FloatRow>(nullptr, &cValue);
    FloatRow cSecond(nullptr, &cValue);
    EXPECT_EQ(Watches(cValue), 2u);
    // Construction has already counted an update in both rows. The checks below ask only for more
    // than zero, so the number of refreshes per change stays open.
    pFirst->m_iUpdates = cSecond.m_iUpdates = 0;

    cValue.SetValue(3.0f, 0);
    EXPECT_GT(pFirst->m_iUpdates, 0);
    EXPECT_GT(cSecond.m_iUpdates, 0);
    EXPECT_EQ(cSecond.m_pField->text(), "3");

    pFirst->m_iUpdates = cSecond.m_iUpdates = 0;
    // The text "0.250" is parsed to 0.25 and comes back as "0.25", which shows that the writing
    // row is refreshed as well.
    pFirst->m_pField->setText(QStringLiteral("0.250"));
    emit pFirst->m_pField->editingFinished();
    EXPECT_FLOAT_EQ(cValue.Value(), 0.25f);
    EXPECT_GT(cSecond.m_iUpdates, 0);
    EXPECT_EQ(cSecond.m_pField->text(), "0.25");
    EXPECT_EQ(pFirst->m_pField->text(), "0.25") << "the writing row shows the value again, normalised";

    pFirst.reset();
    EXPECT_EQ(cValue.TargetCount(), iBefore + 1) << "a destroyed row's watch leaves the attribute";
}

TEST(AttributeWidgetBase, RowsWithoutALiveOwnerEditNothing)
{
    kalvex::test::GuiApplication();
    // Without an owner GetNode() is null and Validate() fails, so the typed 7 is dropped and the
    // value stays 1.
    AttributeInstance<float> cLoose(nullptr, QStringLiteral("loose"), 1.0f);
    {
        FloatRow cRow(nullptr, &cLoose);
        EXPECT_EQ(cRow.GetNode(), nullptr);
        EXPECT_FALSE(cRow.Validate());
        cRow.Type(QStringLiteral("7"));
        EXPECT_FLOAT_EQ(cLoose.Value(), 1.0f);
    }

    auto pOwner = std::make_unique<OwnedValue>();
    auto pRow = std::make_unique<FloatRow>(nullptr, &pOwner->m_cValue);
    auto pSecondRow = std::make_unique<FloatRow>(nullptr, &pOwner->m_cValue);
    EXPECT_TRUE(pRow->Validate());
    // Kept as an integer, so that the later comparison does not use a pointer to a deleted node.
    const auto iOldAddress = reinterpret_cast<quintptr>(pOwner.get());
    pOwner.reset(); // the node goes, and its attribute with it, while the rows show it
    // Allocating the same type right after the delete may reuse the memory. A row that recognised
    // its owner by address alone would then take the new node for the old one.
    auto pNew = std::make_unique<OwnedValue>(); // often at the old address
    EXPECT_FALSE(pRow->Validate()) << (reinterpret_cast<quintptr>(pNew.get()) == iOldAddress ? "a new node at the same address" : "owner gone");
    EXPECT_EQ(pRow->EditedAttribute(), nullptr);
    // Closing the panel after its node went touches nothing that was freed.
    pRow.reset();
    pSecondRow.reset();
}

namespace {

// Pictures of known colours for the four signs, a log that records, and gates counted.
struct SignFixture
{
    // The pictures are in place before any sign loads one, and the buffer is open before the log
    // starts writing to it.
    SignFixture()
    {
        kalvex::test::GuiApplication();
        m_cIcons.Add(QStringLiteral("nodeio.png"), Qt::red);
        m_cIcons.Add(QStringLiteral("nodeinput.png"), Qt::green);
        m_cIcons.Add(QStringLiteral("nodeoutput.png"), Qt::blue);
        m_cIcons.Add(QStringLiteral("nodeempty.png"), Qt::gray);
        m_cLogBuffer.open(QIODevice::ReadWrite);
        m_pLog = std::make_unique<utils::LogFile>(&m_cLogBuffer, true);
    }
    // One pixel is enough, as each picture has a single colour.
    static QColor Shown(const AttributeSign &cSign) { return cSign.pixmap().toImage().pixelColor(0, 0); }
    QString Logged() const { return QString::fromUtf8(m_cLogBuffer.data()); }
    // The counter is static and carries over between tests, so they compare differences and not
    // absolute values.
    static int Gates() { return detail::s_eAttributeEditorChanged.Value(); }

    kalvex::test::IconFolder m_cIcons;
    // Declared before the log that writes into it, so the log is destroyed first.
    QBuffer m_cLogBuffer;
    std::unique_ptr<utils::LogFile> m_pLog;
    Node m_cOwner;
};

// %1 takes "yes" or "no" and %2 the number of connected targets, filled in that order by the
// chained arg() calls.
const QString s_sToolTip = QStringLiteral(
    "This icon represents the connection of the attribute.\nleft click - drag&drop to another attribute to make a "
    "connection.\nright click - bring up a custom menu to manage connections.\nCurrent connections: source - %1, "
    "target(s) - %2");

} // namespace

TEST(AttributeSign, PictureAndToolTipFollowTheConnections)
{
    SignFixture cFixture;
    const struct
    {
        bool bSource;
        int iTargets;
        // Source and targets give red, a source alone green, targets alone blue, neither gray.
        QColor cColor;
    } aCases[] = {{true, 2, Qt::red}, {true, 0, Qt::green}, {false, 1, Qt::blue}, {false, 0, Qt::gray}};
    for (const auto &cCase : aCases)
    {
        AttributeInstance<float> cValue(&cFixture.m_cOwner, QStringLiteral("value"), 1.0f);
        AttributeInstance<float> cSource(&cFixture.m_cOwner, QStringLiteral("source"), 1.0f);
        // Declared after the value, so the targets are destroyed before the attribute they are
        // connected to.
        std::vector<std::unique_ptr<AttributeInstance<float>>> aTargets;
        if (cCase.bSource)
            cValue.Connect(cSource);
        for (int i = 0; i < cCase.iTargets; ++i)
            aTargets.emplace_back(std::make_unique<AttributeInstance<float>>(&cFixture.m_cOwner, QStringLiteral("t"), 1.0f))->Connect(cValue);
        FloatRow cRow(nullptr, &cValue);
        // Each row adds a watch. In the last case the target list therefore holds two entries, yet
        // the sign must show gray and 0 targets.
        FloatRow cOtherPanel(nullptr, &cValue);
        AttributeSign cSign(&cRow);
        cSign.UpdateImage();
        EXPECT_EQ(SignFixture::Shown(cSign), cCase.cColor) << cCase.bSource << cCase.iTargets;
        EXPECT_EQ(cSign.toolTip(), s_sToolTip.arg(cCase.bSource ? "yes" : "no").arg(cCase.iTargets)) << "watches are no targets";
        EXPECT_EQ(cSign.minimumWidth(), 16);
        EXPECT_EQ(cSign.maximumWidth(), 16);
    }

    // A node reference is sourced by the node's "THIS": no connection.
    Node cReferenced;
    AttributePointer<Node> cReference(&cFixture.m_cOwner, QStringLiteral("ref"));
    cReference.SetValue(&cReferenced, 0);
    // Makes sure the reference really has a source; otherwise the gray picture below would prove
    // nothing.
    ASSERT_NE(cReference.Source(), nullptr);
    AttributeWidget cRow(nullptr, 100, &cReference);
    AttributeSign cSign(&cRow);
    cSign.UpdateImage();
    EXPECT_EQ(SignFixture::Shown(cSign), QColor(Qt::gray));
    EXPECT_EQ(cSign.toolTip(), s_sToolTip.arg("no").arg(0));

    // A picture that cannot load is logged and the old one stays.
    QFile::remove(QStringLiteral("Icons/nodeinput.png"));
    AttributeInstance<float> cSource(&cFixture.m_cOwner, QStringLiteral("source"), 1.0f);
    cReference.ClearSource();
    AttributeInstance<float> cValue(&cFixture.m_cOwner, QStringLiteral("value"), 1.0f);
    FloatRow cValueRow(nullptr, &cValue);
    AttributeSign cValueSign(&cValueRow);
    // Loads the gray picture first. Connecting the source then asks for the removed input picture,
    // so gray afterwards means that the old one was kept.
    cValueSign.UpdateImage();
    cValue.Connect(cSource);
    cValueSign.UpdateImage();
    EXPECT_EQ(SignFixture::Shown(cValueSign), QColor(Qt::gray));
    EXPECT_TRUE(cFixture.Logged().contains(QStringLiteral("SetImage() : Cannot load image Icons/nodeinput.png\n"))) << cFixture.Logged().toStdString();
}

namespace {

// Read by the hook in Drop(), whose lambda captures nothing.
QObject *s_pDropSource = nullptr;

// Drops the text on the sign as if dragged from the source; answers whether it was accepted.
bool Drop(AttributeSign &cOnto, QObject *pSource, const QString &sText)
{
    s_pDropSource = pSource;
    // A hand-made event has no running drag to take a source from, so the hook supplies it. It
    // stays installed after the call; the tests clear it at their end.
    AttributeSign::s_pDropSource = [](const QDropEvent &) { return s_pDropSource; };
    QMimeData cData;
    cData.setText(sText);
    QDropEvent cEvent(QPointF(4, 4), Qt::CopyAction, &cData, Qt::LeftButton, Qt::NoModifier);
    // Starts as not accepted, so a true result comes from the sign's handling. The cast below is
    // needed because QWidget makes event() protected while QObject has it public.
    cEvent.setAccepted(false);
    // The application hands drops only to the target of a running drag: deliver it directly.
    static_cast<QObject &>(cOnto).event(&cEvent);
    return cEvent.isAccepted();
}

// Returns the text a drag from this sign would carry. The caller owns the data DragData() returns,
// hence the unique_ptr.
QString Named(const AttributeSign &cSign)
{
    std::unique_ptr<QMimeData> pData(cSign.DragData());
    return pData->text();
}

} // namespace

TEST(AttributeSign, DropConnectsOnlyTheSignItNames)
{
    SignFixture cFixture;
    AttributeInstance<float> cFrom(&cFixture.m_cOwner, QStringLiteral("from"), 1.0f);
    AttributeInstance<float> cTo(&cFixture.m_cOwner, QStringLiteral("to"), 1.0f);
    // Two rows show the same attribute, giving two different signs for one attribute.
    FloatRow cFromRow(nullptr, &cFrom), cToRow(nullptr, &cTo), cFromAgain(nullptr, &cFrom);
    AttributeSign cFromSign(&cFromRow), cToSign(&cToRow), cFromAgainSign(&cFromAgain);
    // A sign is named by its own address in lower-case hex after "0x", not by its attribute.
    EXPECT_EQ(Named(cFromSign), QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(&cFromSign), 16));
    EXPECT_EQ(Named(cFromSign), Named(cFromSign).toLower());

    int iGates = SignFixture::Gates();
    // Foreign text, text naming another object than the source, no source: nothing, accepted.
    EXPECT_TRUE(Drop(cToSign, &cFromSign, QStringLiteral("hello")));
    // Both signs show the same attribute, but the text names one and the source is the other, so
    // nothing is connected.
    EXPECT_TRUE(Drop(cToSign, &cFromSign, Named(cFromAgainSign)));
    EXPECT_TRUE(Drop(cToSign, nullptr, Named(cFromSign)));
    // Here the text does match the source, but the source is a row and not a sign.
    EXPECT_TRUE(Drop(cToSign, &cFromRow, QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(&cFromRow), 16)));
    EXPECT_EQ(cTo.Source(), nullptr);
    EXPECT_EQ(SignFixture::Gates(), iGates);

    EXPECT_FALSE(Drop(cFromAgainSign, &cFromSign, Named(cFromSign))) << "the same attribute";
    EXPECT_EQ(cFrom.Source(), nullptr);
    EXPECT_EQ(SignFixture::Gates(), iGates);

    // Text and source agree and the attributes differ: the one drop here that connects, and the
    // one that moves the counter.
    EXPECT_TRUE(Drop(cToSign, &cFromSign, Named(cFromSign)));
    EXPECT_EQ(cTo.Source(), &cFrom);
    EXPECT_EQ(SignFixture::Gates(), iGates + 1);
    AttributeSign::s_pDropSource = nullptr;
}

TEST(AttributeSign, RefusedConnectionsAreReported)
{
    SignFixture cFixture;
    const bool bWasNonInteractive = detail::IsNonInteractive();
    detail::SetNonInteractive(false); // a user answers, through the recording presenter
    test::RecordingBoxes cBoxes;
    AttributeInstance<float> cA(&cFixture.m_cOwner, QStringLiteral("a"), 1.0f);
    AttributeInstance<float> cB(&cFixture.m_cOwner, QStringLiteral("b"), 1.0f);
    AttributeInstance<QString> cText(&cFixture.m_cOwner, QStringLiteral("text"));
    // Makes a the source of b. Dropping b's sign on a would make b the source of a and close the
    // circle.
    cB.Connect(cA);
    FloatRow cARow(nullptr, &cA), cBRow(nullptr, &cB);
    AttributeWidget cTextRow(nullptr, 100, &cText);
    AttributeSign cASign(&cARow), cBSign(&cBRow), cTextSign(&cTextRow);

    const int iGates = SignFixture::Gates();
    EXPECT_TRUE(Drop(cASign, &cBSign, Named(cBSign))) << "b is a target of a: a loop";
    EXPECT_EQ(cA.Source(), nullptr);
    EXPECT_TRUE(Drop(cTextSign, &cASign, Named(cASign)));
    EXPECT_EQ(cText.Source(), nullptr);
    // Refused connections count too, one for each drop, unlike the drops that were ignored for a
    // wrong name or source.
    EXPECT_EQ(SignFixture::Gates(), iGates + 2);
    // Stops the test here on a mismatch, because the boxes are indexed below.
    ASSERT_EQ(cBoxes.m_aBoxes.size(), 2u);
    for (const test::RecordingBoxes::Box &cBox : cBoxes.m_aBoxes)
    {
        EXPECT_EQ(cBox.m_eIcon, QMessageBox::Critical);
        EXPECT_EQ(cBox.m_sTitle, "Error");
    }
    EXPECT_EQ(cBoxes.m_aBoxes[0].m_sText, "Cannot connect attributes: Connection would result a loop");
    EXPECT_TRUE(cBoxes.m_aBoxes[1].m_sText.startsWith("Cannot connect attributes: ")) << cBoxes.m_aBoxes[1].m_sText.toStdString();
    AttributeSign::s_pDropSource = nullptr;
    detail::SetNonInteractive(bWasNonInteractive);
}

namespace {

std::vector<QString> s_aMenuEntries;
// Text of the entry to pick; if no entry matches, the runner returns null, as when a menu is
// dismissed.
QString s_sChoose;
Attribute *s_pEdited = nullptr;

// Runs the sign's menu without a loop: records its entries and picks the one named.
struct PickingMenus
{
    PickingMenus()
    {
        // SetMenuRunner() hands back the runner it replaces, which the destructor installs again.
        m_fPrevious = GUI::SetMenuRunner([](QMenu &cMenu, const QPoint &) -> QAction * {
            s_aMenuEntries.clear();
            QAction *pChosen = nullptr;
            for (QAction *pAction : cMenu.actions())
            {
                s_aMenuEntries.push_back(pAction->text());
                if (pAction->text() == s_sChoose)
                    pChosen = pAction;
            }
            return pChosen;
        });
    }
    ~PickingMenus() { GUI::SetMenuRunner(m_fPrevious); }
    GUI::MenuRunner m_fPrevious;
};

} // namespace

TEST(AttributeSign, MenuRemovesConnectionsButKeepsTheWatches)
{
    SignFixture cFixture;
    PickingMenus cMenus;
    AttributeInstance<float> cSource(&cFixture.m_cOwner, QStringLiteral("source"), 1.0f);
    AttributeInstance<float> cValue(&cFixture.m_cOwner, QStringLiteral("value"), 1.0f);
    AttributeInstance<float> cT1(&cFixture.m_cOwner, QStringLiteral("t1"), 1.0f), cT2(&cFixture.m_cOwner, QStringLiteral("t2"), 1.0f);
    cValue.Connect(cSource);
    cT1.Connect(cValue);
    FloatRow cRow(nullptr, &cValue);
    // Connections and watches are made in turn (t1, a watch, t2, a watch), so removing the targets
    // has to pick out the connections from between the watches.
    cT2.Connect(cValue);
    FloatRow cOtherPanel(nullptr, &cValue);
    AttributeSign cSign(&cRow);

    int iGates = SignFixture::Gates();
    s_sChoose.clear();
    QTest::mouseClick(&cSign, Qt::RightButton);
    EXPECT_EQ(s_aMenuEntries, std::vector<QString>({"Remove Source", "Remove All Targets"}));
    EXPECT_EQ(SignFixture::Gates(), ++iGates) << "also when nothing was chosen";
    EXPECT_EQ(cValue.Source(), &cSource);

    s_sChoose = QStringLiteral("Remove All Targets");
    QTest::mouseClick(&cSign, Qt::RightButton);
    EXPECT_EQ(cT1.Source(), nullptr);
    EXPECT_EQ(cT2.Source(), nullptr);
    // Of the four targets only the watches of the two rows are left.
    EXPECT_EQ(cValue.TargetCount(), 2u);
    EXPECT_EQ(Watches(cValue), 2u);
    EXPECT_EQ(SignFixture::Gates(), ++iGates);
    cValue.SetValue(5.0f, 0);
    EXPECT_EQ(cOtherPanel.m_pField->text(), "5") << "both panels still hear the attribute";

    s_sChoose = QStringLiteral("Remove Source");
    QTest::mouseClick(&cSign, Qt::RightButton);
    EXPECT_EQ(cValue.Source(), nullptr);
    EXPECT_EQ(SignFixture::Gates(), ++iGates);

    detail::StartupOptions cOptions = detail::CurrentStartupOptions();
    // Kept unchanged so that the options, which are global, can be restored after the extra menu
    // entry was tested.
    const detail::StartupOptions cSaved = cOptions;
    cOptions.editGui = true;
    detail::SetStartupOptions(cOptions);
    s_sChoose = QStringLiteral("Edit GUI");
    const auto pOpenEditor = AttributeSign::s_pEditGui;
    AttributeSign::s_pEditGui = nullptr;
    // The entry is offered even without a hook, and choosing it still counts as a menu run.
    QTest::mouseClick(&cSign, Qt::RightButton); // no hook: nothing happens
    AttributeSign::s_pEditGui = [](Attribute &cAttribute) { s_pEdited = &cAttribute; };
    QTest::mouseClick(&cSign, Qt::RightButton);
    AttributeSign::s_pEditGui = pOpenEditor;
    detail::SetStartupOptions(cSaved);
    // "Remove Source" is listed although the source was removed above, so the entries do not
    // depend on the connections present.
    EXPECT_EQ(s_aMenuEntries, std::vector<QString>({"Remove Source", "Remove All Targets", "Edit GUI"}));
    EXPECT_EQ(s_pEdited, &cValue);
    // The two "Edit GUI" clicks did not advance the expected value, so both are added here.
    EXPECT_EQ(SignFixture::Gates(), iGates + 2);
}
