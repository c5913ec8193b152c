/*
 * Checks how dialogs of one class are chained, how a dialog treats keys, and where its help texts
 * come from. A dialog enters the head of its class's chain when constructed and leaves it when
 * destroyed, so a walk from the head meets the newest first. The head is static and outlives a
 * test, which is why the chain tests end by destroying their dialogs and checking for null. The
 * key tests send events to the dialog, to a plain field and to a field the dialog watches, and
 * observe clicks, text and whether the dialog is still open.
 */
#include "gui/dialogs/DialogChain.h"
#include "gui/dialogs/LogWindow.h"

#include "GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWhatsThis>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Passing its own type to DialogChain gives this class a head of its own, apart from the chains of
// other dialog classes.
class ChainKind : public GUI::Dialog, public GUI::DialogChain<ChainKind>
{
public:
    explicit ChainKind(const QString &sName) : GUI::Dialog(nullptr, sName), DialogChain(this) {}
    void Refresh() override
    {
        s_aRefreshed.push_back(objectName());
        // The base call carries the refresh on to the next dialog in the chain. The name is noted
        // before it, so the list shows the order of the walk.
        GUI::Dialog::Refresh();
    }
    // Shared by all instances and not reset between tests, so it is cleared before use.
    static inline std::vector<QString> s_aRefreshed;
};

// The names along the chain from its head.
std::vector<QString> ChainNames()
{
    std::vector<QString> aNames;
    for (ChainKind *pDialog = ChainKind::s_pFirst; pDialog; pDialog = pDialog->NextOfKind())
        aNames.push_back(pDialog->objectName());
    return aNames;
}

} // namespace

TEST(DialogChain, LinksNewestFirstAndUnlinksWhereverItStands)
{
    kalvex::test::GuiApplication();
    auto pA = std::make_unique<ChainKind>(QStringLiteral("A"));
    auto pB = std::make_unique<ChainKind>(QStringLiteral("B"));
    auto pC = std::make_unique<ChainKind>(QStringLiteral("C"));
    EXPECT_EQ(ChainKind::s_pFirst, pC.get());
    ChainKind::s_aRefreshed.clear();
    // One call on the head is enough to reach all three dialogs, newest first.
    ChainKind::s_pFirst->Refresh();
    EXPECT_EQ(ChainKind::s_aRefreshed, std::vector<QString>({"C", "B", "A"}));

    pB.reset();
    EXPECT_EQ(ChainNames(), std::vector<QString>({"C", "A"})) << "the middle one goes, the others stay linked";
    pA.reset();
    EXPECT_EQ(ChainNames(), std::vector<QString>({"C"})) << "closing the older leaves the newer alone";
    pA = std::make_unique<ChainKind>(QStringLiteral("D"));
    // D stands before C here, so this takes away the head and leaves C in its place.
    pA.reset();
    pA = std::make_unique<ChainKind>(QStringLiteral("E"));
    pC.reset();
    EXPECT_EQ(ChainNames(), std::vector<QString>({"E"})) << "closing the head makes the older one the head";

    // A dialog that closes (delete-on-close) leaves the chain as well.
    QPointer<ChainKind> pShown = new ChainKind(QStringLiteral("F"));
    pShown->show();
    pShown->close();
    // Closing merely schedules the deletion, and no event loop runs in the test. Delivering it by
    // hand runs the destructor, which unlinks the dialog and sets the QPointer to null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pShown.isNull());
    EXPECT_EQ(ChainNames(), std::vector<QString>({"E"}));
    pA.reset();
    EXPECT_EQ(ChainKind::s_pFirst, nullptr);
}

TEST(DialogChain, LogWindowsUseTheSameChain)
{
    kalvex::test::GuiApplication();
    auto pOld = std::make_unique<GUI::LogWindow>(nullptr);
    auto pMiddle = std::make_unique<GUI::LogWindow>(nullptr);
    auto pNew = std::make_unique<GUI::LogWindow>(nullptr);
    EXPECT_EQ(GUI::LogWindow::Newest(), pNew.get());
    EXPECT_EQ(pNew->Previous(), pMiddle.get());
    pMiddle.reset();
    EXPECT_EQ(pNew->Previous(), pOld.get());
    // Previous() and NextDialog() lead to the same window, the next older one: the chain's order
    // is from new to old.
    EXPECT_EQ(pNew->NextDialog(), pOld.get());
    pNew.reset();
    EXPECT_EQ(GUI::LogWindow::Newest(), pOld.get());
    EXPECT_EQ(pOld->Previous(), nullptr);
    pOld.reset();
    EXPECT_EQ(GUI::LogWindow::Newest(), nullptr);
}

namespace {

// A shown dialog with a default button that counts its clicks and a field the dialog watches.
struct KeyFixture
{
    KeyFixture()
    {
        kalvex::test::GuiApplication();
        m_pDialog = new GUI::Dialog(nullptr, QStringLiteral("Keys"));
        m_pField = new QLineEdit(m_pDialog);
        m_pWatched = new QLineEdit(m_pDialog);
        // As an event filter the dialog sees this field's events before the field does. m_pField
        // has no filter and serves as the contrast.
        m_pWatched->installEventFilter(m_pDialog);
        m_pButton = new QPushButton(QStringLiteral("OK"), m_pDialog);
        // QDialog clicks its default button on Return, so a click counted here would show that the
        // key got through to it.
        m_pButton->setDefault(true);
        QObject::connect(m_pButton, &QPushButton::clicked, [this] { ++m_iClicks; });
        auto *pLayout = new QVBoxLayout(m_pDialog);
        pLayout->addWidget(m_pField);
        pLayout->addWidget(m_pWatched);
        pLayout->addWidget(m_pButton);
        m_pDialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_pDialog.data()));
    }
    // The dialog may have been closed and be waiting for deletion. That is carried out first; the
    // QPointer is then null and the delete does nothing. Otherwise the delete removes the dialog
    // and its children.
    ~KeyFixture()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete m_pDialog.data();
    }
    // Pending deletions are delivered first, so a dialog that was closed a moment ago counts as
    // gone, and the null test guards the call to isVisible().
    bool Open()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !m_pDialog.isNull() && m_pDialog->isVisible();
    }

    QPointer<GUI::Dialog> m_pDialog;
    QLineEdit *m_pField = nullptr;
    QLineEdit *m_pWatched = nullptr;
    QPushButton *m_pButton = nullptr;
    int m_iClicks = 0;
};

} // namespace

TEST(DialogKeys, ReturnAndEnterPressNothing)
{
    KeyFixture cFixture;
    const struct
    {
        Qt::Key eKey;
        Qt::KeyboardModifiers eModifiers;
    } aCases[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto &cCase : aCases)
    {
        // The key goes once to the dialog itself and once to a child field, from which an
        // unhandled Return travels up to the dialog.
        QTest::keyClick(cFixture.m_pDialog.data(), cCase.eKey, cCase.eModifiers);
        QTest::keyClick(cFixture.m_pField, cCase.eKey, cCase.eModifiers);
        EXPECT_EQ(cFixture.m_iClicks, 0) << cCase.eKey;
        EXPECT_TRUE(cFixture.Open()) << cCase.eKey;
    }

    // Ctrl+Return is no plain Return: the dialog leaves it to QDialog, which passes it on.
    QKeyEvent cCtrlReturn(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::sendEvent(cFixture.m_pDialog.data(), &cCtrlReturn);
    EXPECT_FALSE(cCtrlReturn.isAccepted());
    QKeyEvent cReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(cFixture.m_pDialog.data(), &cReturn);
    EXPECT_TRUE(cReturn.isAccepted()) << "a plain Return is swallowed";
    EXPECT_EQ(cFixture.m_iClicks, 0);
}

TEST(DialogKeys, AltF1EntersWhatsThisModeAndEscapeCloses)
{
    KeyFixture cFixture;
    QKeyEvent cHelp(QEvent::KeyPress, Qt::Key_F1, Qt::AltModifier);
    QCoreApplication::sendEvent(cFixture.m_pDialog.data(), &cHelp);
    EXPECT_TRUE(cHelp.isAccepted());
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    // What's This mode applies to the whole application and would otherwise swallow the Escape
    // below and disturb later tests.
    QWhatsThis::leaveWhatsThisMode();

    QTest::keyClick(cFixture.m_pField, Qt::Key_Escape);
    EXPECT_FALSE(cFixture.Open());
}

TEST(DialogKeys, WatchedObjectsHandTheirKeysToTheDialog)
{
    KeyFixture cFixture;
    QSignalSpy cReturnPressed(cFixture.m_pWatched, &QLineEdit::returnPressed);
    QTest::keyClick(cFixture.m_pWatched, Qt::Key_Return);
    QTest::keyClick(cFixture.m_pWatched, Qt::Key_A);
    // The filter took the Return before the field could emit its signal, and likewise the letter
    // typed after it.
    EXPECT_EQ(cReturnPressed.count(), 0);
    EXPECT_EQ(cFixture.m_pWatched->text(), "") << "the dialog took the key";
    EXPECT_EQ(cFixture.m_iClicks, 0);
    EXPECT_TRUE(cFixture.Open());

    // Other events of a watched object pass on.
    cFixture.m_pWatched->setFocus();
    QTest::mouseDClick(cFixture.m_pWatched, Qt::LeftButton);
    cFixture.m_pWatched->setText(QStringLiteral("kept"));
    EXPECT_EQ(cFixture.m_pWatched->text(), "kept");
    QTest::keyClick(cFixture.m_pField, Qt::Key_B);
    EXPECT_EQ(cFixture.m_pField->text(), "b") << "an unwatched field types as usual";
}

TEST(WhatsThisText, ReadsTheDialogsHelpPageAsWritten)
{
    kalvex::test::GuiApplication();
    QTemporaryDir cDir;
    ASSERT_TRUE(cDir.isValid());
    const QString sOld = QDir::currentPath();
    // The help pages are looked up relative to the current directory, so the test moves into a
    // temporary one. The old directory is restored at the end, before the temporary one is
    // removed.
    ASSERT_TRUE(QDir::setCurrent(cDir.path()));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("help/whatsthis")));
    const QString sText = QStringLiteral("Stärke des <b>Stempels</b>\n");
    {
        // The block closes both files, which writes out their buffers before the pages are read.
        // The text contains an umlaut, so comparing it also shows that the page is read as UTF-8.
        QFile cPage(QStringLiteral("help/whatsthis/Stamp.strength.html"));
        ASSERT_TRUE(cPage.open(QIODevice::WriteOnly));
        cPage.write(sText.toUtf8());
        QFile cLocked(QStringLiteral("help/whatsthis/Stamp.locked.html"));
        ASSERT_TRUE(cLocked.open(QIODevice::WriteOnly));
        cLocked.write("secret");
    }
    QFile::setPermissions(QStringLiteral("help/whatsthis/Stamp.locked.html"), QFileDevice::Permissions());
    // Taking away the permissions does not stop every user from reading, so the outcome is tried
    // rather than assumed.
    const bool bUnreadable = !QFile(QStringLiteral("help/whatsthis/Stamp.locked.html")).open(QIODevice::ReadOnly);

    GUI::Dialog cDialog(nullptr, QStringLiteral("Stamp"));
    EXPECT_EQ(GUI::WhatsThisText(&cDialog, QStringLiteral("strength")), sText);
    // The ending "_label" is dropped before the lookup, so a label shares the page of the control
    // it names: both read Stamp.strength.html.
    EXPECT_EQ(GUI::WhatsThisText(&cDialog, QStringLiteral("strength_label")), sText);
    // A missing page gives an empty text rather than an error.
    EXPECT_EQ(GUI::WhatsThisText(&cDialog, QStringLiteral("size")), "");
    if (bUnreadable) // root reads every file: the case only holds for other users
    {
        EXPECT_EQ(GUI::WhatsThisText(&cDialog, QStringLiteral("locked")), "");
    }

    auto *pLabel = new QLineEdit(&cDialog);
    pLabel->setObjectName(QStringLiteral("strength_label"));
    auto *pSize = new QLineEdit(&cDialog);
    pSize->setObjectName(QStringLiteral("size"));
    // Gives the children of the dialog the text found under their object names. The field without
    // a page keeps an empty one.
    GUI::Dialog::AssignWhatsThis(&cDialog, &cDialog);
    EXPECT_EQ(pLabel->whatsThis(), sText);
    EXPECT_EQ(pSize->whatsThis(), "");
    QDir::setCurrent(sOld);
}
