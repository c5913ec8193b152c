// Reordering a tray by dragging a button with the middle button: what the drag carries, where
// a drop goes, and the list's handling of the drag entering, dropping and coming to nothing.
#include "TrayListFixture.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/DragItemIgnoreEvent.h"
#include "gui/widgets/TrayDragPayload.h"
#include "gui/widgets/TrayDropPosition.h"
#include "objectmodel/LoadTimeObjects.h"

#include <QtCore/QDataStream>
#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryFile>
#include <QtGui/QDropEvent>

#include <memory>

using namespace kalvex;

namespace {

using TrayDragDrop = test::TrayListFixture;

// The round trip sets each field to a distinct or true value, so a field that is dropped or
// swapped on either side shows up. The name holds a semicolon, which has to come through the
// encoding as plain text.
TEST_F(TrayDragDrop, PayloadCarriesSixFieldsThenExtraAndEditedMark)
{
    const GUI::TrayDragPayload cPayload{QStringLiteral("Front;view"), QStringLiteral("Front"), QStringLiteral("Camera Bookmark"),
                                        QStringLiteral("/tmp/b.png"), QStringLiteral("/tmp/KalvexBookmarkItemAb12.png"), true,
                                        QStringLiteral("persp"), true};
    const QByteArray aBytes = GUI::EncodeTrayDragPayload(cPayload);
    const GUI::TrayDragPayload cRead = GUI::DecodeTrayDragPayload(aBytes);
    EXPECT_EQ(cRead.m_sName, cPayload.m_sName);
    EXPECT_EQ(cRead.m_sText, cPayload.m_sText);
    EXPECT_EQ(cRead.m_sKind, cPayload.m_sKind);
    EXPECT_EQ(cRead.m_sImagePath, cPayload.m_sImagePath);
    EXPECT_EQ(cRead.m_sTemporaryFile, cPayload.m_sTemporaryFile);
    EXPECT_TRUE(cRead.m_bChecked);
    EXPECT_EQ(cRead.m_sExtra, "persp");
    EXPECT_TRUE(cRead.m_bLabelEdited);

    // The six fields come first, in the stream's default form: a reader of those alone reads them.
    QDataStream cStream(aBytes);
    // Five strings and then the flag, read in the order they were written. The kind is checked at
    // index 2 and the flag after the last string, so a field put in front of them or between them
    // would shift both and fail here.
    QString aFields[5];
    bool bChecked = false;
    cStream >> aFields[0] >> aFields[1] >> aFields[2] >> aFields[3] >> aFields[4] >> bChecked;
    EXPECT_EQ(aFields[2], "Camera Bookmark");
    EXPECT_TRUE(bChecked);
    // A payload of the six fields alone reads the added ones empty.
    QByteArray aSix;
    // Writes into aSix straight away, with the stream's default settings, so the bytes hold six
    // fields and then end. The decoder has to cope with running out of data for the last two.
    QDataStream cSix(&aSix, QIODevice::WriteOnly);
    cSix << QStringLiteral("n") << QString() << QStringLiteral("Stamp") << QString() << QString() << false;
    const GUI::TrayDragPayload cOld = GUI::DecodeTrayDragPayload(aSix);
    EXPECT_EQ(cOld.m_sKind, "Stamp");
    EXPECT_EQ(cOld.m_sExtra, "");
    EXPECT_FALSE(cOld.m_bLabelEdited);
}

TEST_F(TrayDragDrop, DropPositionRule)
{
    // Buttons of 40 with 2 between them, in one row; the fourth is on a second row.
    const QList<QRect> aButtons = {QRect(10, 0, 40, 40), QRect(52, 0, 40, 40), QRect(94, 0, 40, 40), QRect(10, 42, 40, 40)};
    // Worked on the rectangles above: the button at 2 covers x 94 to 133 and its centre is 113, so
    // x 100 gives 2 and x 114 gives 3. The fourth button ends at x 49, so x 70 lies 21 beyond it,
    // just over half of 40. An m_iUnder of -1 means that no button lies under the point.
    const struct
    {
        int m_iUnder;
        QPoint m_cPoint;
        int m_iPosition;
        const char *m_pWhat;
    } aCases[] = {
        {2, QPoint(100, 20), 2, "left half of the button at 2"},
        {2, QPoint(114, 20), 3, "its middle and right of it"},
        {0, QPoint(11, 5), 0, "left half of the first"},
        {-1, QPoint(5, 20), 0, "left of the first button"},
        {1, QPoint(60, 8), 1, "on the curve drawn on a button: that button"},
        {-1, QPoint(140, 20), 3, "a gap right beside the third"},
        {-1, QPoint(51, 41), 1, "the gap after the first, between the rows"},
        {-1, QPoint(70, 60), 4, "beside the last row's end, farther than half a button"},
        {-1, QPoint(300, 300), 4, "anywhere else: the end"},
    };
    // The 2 passed here equals the gap between the rectangles and the 4 equals the number of
    // buttons, which is also the position meaning the end.
    for (const auto &cCase : aCases)
        EXPECT_EQ(GUI::TrayDropPosition(aButtons, cCase.m_iUnder, cCase.m_cPoint, 2, 4), cCase.m_iPosition) << cCase.m_pWhat;
    // With no buttons the first position and the end are the same, so a drop into an empty tray
    // gives 0.
    EXPECT_EQ(GUI::TrayDropPosition({}, -1, QPoint(3, 3), 2, 0), 0);
}

/// The drag's payload of a button.
std::unique_ptr<QMimeData> PayloadOf(const GUI::QTrayItem &cButton)
{
    // The bytes are a snapshot of the button at this moment. The caller owns the data and has to
    // keep it until the last event made from it is done, because the drag events hold only a
    // pointer to it.
    auto pData = std::make_unique<QMimeData>();
    pData->setData(detail::s_sTrayItemMimeType, GUI::EncodeTrayDragPayload(cButton.Payload()));
    return pData;
}

// Calls the list's handler directly and passes the source by hand, as no real drag is running from
// which Qt could supply it. That also lets a test play a drag with a null source.
void Enter(GUI::TrayItemList &cList, const QMimeData &cData, QObject *pSource, QPoint cAt = QPoint(1, 1))
{
    QDragEnterEvent cEnter(cAt, Qt::CopyAction | Qt::MoveAction, &cData, Qt::MiddleButton, Qt::NoModifier);
    cList.HandleDragEnter(&cEnter, pSource);
}

/// Drops at the centre of the button plus the offset; true when the list accepted.
bool Drop(GUI::TrayItemList &cList, const QMimeData &cData, QObject *pSource, const QPoint &cAt,
          Qt::DropAction *pAction = nullptr)
{
    // The point is used exactly as given, in the list's coordinates, so callers work it out from a
    // button's geometry.
    QDropEvent cDrop(cAt, Qt::CopyAction | Qt::MoveAction, &cData, Qt::MiddleButton, Qt::NoModifier);
    // Starts refused, so a true result can come only from the handler accepting the drop.
    cDrop.setAccepted(false);
    cList.HandleDrop(&cDrop, pSource);
    // The action as the handler left it. Tests hand it on to EndDrag, as the end of a real drag
    // would.
    if (pAction)
        *pAction = cDrop.dropAction();
    return cDrop.isAccepted();
}

// Entering removes the item from the list's order but leaves its button in the layout, so Order
// and ButtonOrder differ until the drag ends.
TEST_F(TrayDragDrop, EnteringTakesTheItemOutAndACancelPutsItBack)
{
    ShowStamps(4);
    GUI::QTrayItem *pC = ButtonNamed(QStringLiteral("c"));
    const auto pData = PayloadOf(*pC);
    Enter(*m_pList, *pData, pC);
    EXPECT_EQ(Order(), "abd");
    EXPECT_EQ(ButtonOrder(), "abcd") << "the button keeps its place";
    // Item c stood at index 2 of abcd, and that index is remembered for putting it back.
    EXPECT_EQ(m_pList->RestorePosition(), 2);
    // Leaving and coming back keeps the position it came from.
    Enter(*m_pList, *pData, pC);
    // On the second entry the item is already out of the list, so looking its position up again
    // could not find 2.
    EXPECT_EQ(m_pList->RestorePosition(), 2);
    // An ignored action is what a cancelled drag ends with, and it makes the button return its
    // item to the remembered position.
    pC->EndDrag(Qt::IgnoreAction);
    EXPECT_EQ(Order(), "abcd");
    EXPECT_TRUE(pC->isVisible());

    // A drag that is no tray button's is refused; one of another application too.
    QMimeData cOther;
    cOther.setText(QStringLiteral("x"));
    // The source is a proper tray button here, so only the missing tray format can be the reason
    // for the refusal.
    QDragEnterEvent cText(QPoint(1, 1), Qt::CopyAction, &cOther, Qt::LeftButton, Qt::NoModifier);
    cText.setAccepted(false);
    m_pList->HandleDragEnter(&cText, pC);
    EXPECT_FALSE(cText.isAccepted());
    // The reverse case: the payload is right but the source is null, which is what Qt reports for
    // a drag from another application.
    QDragEnterEvent cForeign(QPoint(1, 1), Qt::CopyAction, pData.get(), Qt::MiddleButton, Qt::NoModifier);
    cForeign.setAccepted(false);
    m_pList->HandleDragEnter(&cForeign, nullptr);
    EXPECT_FALSE(cForeign.isAccepted());
    EXPECT_EQ(Order(), "abcd");
}

TEST_F(TrayDragDrop, DropOnAnotherButtonMakesTheItemAgainThere)
{
    ShowStamps(4);
    GUI::QTrayItem *pA = ButtonNamed(QStringLiteral("a"));
    const auto pData = PayloadOf(*pA);
    Enter(*m_pList, *pData, pA);
    const QRect cC = ButtonNamed(QStringLiteral("c"))->geometry();
    Qt::DropAction eAction = Qt::IgnoreAction;
    // With a taken out the items are b, c, d. Five pixels right of the centre of c means after c,
    // which is index 2 and gives bcad.
    EXPECT_TRUE(Drop(*m_pList, *pData, pA, cC.center() + QPoint(5, 0), &eAction));
    EXPECT_EQ(Order(), "bcad");
    EXPECT_EQ(ButtonOrder(), "bcad");
    EXPECT_NE(m_pList->Items()[2], pA->Item()) << "a new item";
    // The old button leaves the list but is not destroyed yet, because it is still the source of
    // the running drag and EndDrag has yet to be called on it.
    EXPECT_EQ(pA->parentWidget(), nullptr);
    QPointer<GUI::QTrayItem> pOld = pA;
    pA->EndDrag(eAction);
    // Deferred deletion normally waits for the event loop, which does not run in this test, so the
    // pending deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pOld.isNull()) << "the old button goes once its drag ended";

    // The left half of a button puts it before that button.
    m_pList->layout()->activate();
    GUI::QTrayItem *pD = ButtonNamed(QStringLiteral("d"));
    const auto pDData = PayloadOf(*pD);
    Enter(*m_pList, *pDData, pD);
    // Three pixels from the left edge is in the left half of b, the first button, so d lands at
    // position 0.
    EXPECT_TRUE(Drop(*m_pList, *pDData, pD, ButtonNamed(QStringLiteral("b"))->geometry().topLeft() + QPoint(3, 20)));
    EXPECT_EQ(Order(), "dbca");
    pD->EndDrag(Qt::MoveAction);
}

TEST_F(TrayDragDrop, MovedItemsKeepTheirLabelMarkExtraAndOwnPicture)
{
    ShowStamps(2);
    // Allocated on the heap because the bookmark made from it takes it over. The file on disk is
    // removed when this object is destroyed.
    auto *pPicture = new QTemporaryFile(QDir::temp().filePath(QStringLiteral("KalvexBookmarkItemXXXXXX.png")));
    ASSERT_TRUE(pPicture->open());
    pPicture->write("bookmark picture");
    // Closing flushes the text to disk, so the separate QFile readers below see it. The file stays
    // until its object goes.
    pPicture->close();
    const QString sOldFile = pPicture->fileName();
    auto *pBookmark = new GUI::BookmarkItem(QStringLiteral("Front"), sOldFile, pPicture, QStringLiteral("persp"));
    pBookmark->SetLabelEdited(true);
    m_pList->InsertItem(pBookmark, 2);
    m_pList->layout()->activate();
    GUI::QTrayItem *pButton = m_pList->ButtonOf(pBookmark);
    const GUI::TrayDragPayload cPayload = pButton->Payload();
    EXPECT_EQ(cPayload.m_sTemporaryFile, sOldFile);
    QFile cOld(sOldFile);
    ASSERT_TRUE(cOld.open(QIODevice::ReadOnly));
    EXPECT_EQ(cOld.readAll(), "bookmark picture") << "the payload leaves the file as it was";
    cOld.close();

    const auto pData = PayloadOf(*pButton);
    Enter(*m_pList, *pData, pButton);
    // Ten pixels left of the centre of a is its left half, so the bookmark goes in front at
    // position 0.
    ASSERT_TRUE(Drop(*m_pList, *pData, pButton, ButtonNamed(QStringLiteral("a"))->geometry().center() - QPoint(10, 0)));
    EXPECT_EQ(Order(), "Frontab");
    auto *pCopy = dynamic_cast<GUI::BookmarkItem *>(m_pList->Items()[0]);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->CameraName(), "persp");
    EXPECT_TRUE(pCopy->IsLabelEdited());
    ASSERT_NE(pCopy->TemporaryFile(), nullptr);
    // The copy needs a file of its own, since the old one is deleted together with the old item.
    EXPECT_NE(pCopy->ImagePath(), sOldFile);
    EXPECT_EQ(pCopy->ImagePath(), pCopy->TemporaryFile()->fileName());
    EXPECT_TRUE(QFileInfo(pCopy->ImagePath()).fileName().startsWith("KalvexBookmarkItem"));
    QFile cNew(pCopy->ImagePath());
    ASSERT_TRUE(cNew.open(QIODevice::ReadOnly));
    EXPECT_EQ(cNew.readAll(), "bookmark picture");
    pButton->EndDrag(Qt::MoveAction);
    // The old picture goes only once the old button and item are really deleted, so the pending
    // deletions are run before looking for it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFile::exists(sOldFile)) << "the old item and its picture are gone";
    EXPECT_TRUE(QFile::exists(pCopy->ImagePath()));
}

TEST_F(TrayDragDrop, DropOnItselfOrOfAnUnknownKindChangesNothing)
{
    ShowStamps(3);
    GUI::QTrayItem *pB = ButtonNamed(QStringLiteral("b"));
    const auto pData = PayloadOf(*pB);
    Enter(*m_pList, *pData, pB);
    EXPECT_EQ(Order(), "ac");
    Qt::DropAction eAction = Qt::IgnoreAction;
    // The drop point is the dragged button's own place, so the same button stays and its item
    // returns to index 1. The drop still counts as taken and reports a move.
    EXPECT_TRUE(Drop(*m_pList, *pData, pB, pB->geometry().center(), &eAction));
    EXPECT_EQ(eAction, Qt::MoveAction);
    EXPECT_EQ(Order(), "abc");
    pB->EndDrag(eAction);
    EXPECT_EQ(Order(), "abc") << "a drop that was taken puts nothing back twice";
    EXPECT_EQ(pB->parentWidget(), m_pList);

    // A payload whose kind makes no item: nothing is inserted, and the drag ends on nothing.
    GUI::TrayDragPayload cWrong = pB->Payload();
    // One letter more than a real kind, with all other fields valid, so the kind alone makes the
    // drop fail.
    cWrong.m_sKind = QStringLiteral("Camera Bookmarks");
    QMimeData cWrongData;
    cWrongData.setData(detail::s_sTrayItemMimeType, GUI::EncodeTrayDragPayload(cWrong));
    Enter(*m_pList, cWrongData, pB);
    EXPECT_FALSE(Drop(*m_pList, cWrongData, pB, ButtonNamed(QStringLiteral("c"))->geometry().center()));
    // Entering had taken b out and the refused drop did not return it, so ending on the ignored
    // action is what restores the order.
    pB->EndDrag(Qt::IgnoreAction);
    EXPECT_EQ(Order(), "abc");
    EXPECT_EQ(ButtonOrder(), "abc");

    // The restore event puts the item at the end when the position is not known.
    GUI::TrayItem *pA = m_pList->Items()[0];
    m_pList->Delete(pA);
    GUI::DragItemIgnoreEvent cRestore(pA);
    // sendEvent delivers at once, so the event can live on the stack and the order can be checked
    // on the next line. The list holds b and c by then, and a goes behind them.
    QCoreApplication::sendEvent(m_pList, &cRestore);
    EXPECT_EQ(Order(), "bca");
}

} // namespace
