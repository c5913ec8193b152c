// The tray item kinds: the class each kind of a tray file makes, what choosing a stamp or
// stencil item does, and placing items in a tray.
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/LightingItem.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItemList.h"
#include "gui/widgets/RenderItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "gui/widgets/TrayFile.h"
#include "support/ServiceFixture.h"

#include "GuiApplication.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTemporaryFile>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string_view>

using namespace kalvex;

TEST(TrayItems, EachKindMakesItsItemClass)
{
    const struct
    {
        const char *m_pKind;
        std::function<bool(const GUI::TrayItem *)> m_fIsClass;
    } aCases[] = {
        {"Stamp", [](const GUI::TrayItem *p) { return dynamic_cast<const GUI::StampItem *>(p); }},
        {"Stencil", [](const GUI::TrayItem *p) { return dynamic_cast<const GUI::StencilItem *>(p); }},
        {"Tool", [](const GUI::TrayItem *p) { return dynamic_cast<const GUI::BrushItem *>(p); }},
        {"Falloff", [](const GUI::TrayItem *p) { return dynamic_cast<const GUI::FalloffItem *>(p); }},
        {"Material Preset", [](const GUI::TrayItem *p) { return dynamic_cast<const GUI::RenderItem *>(p); }},
        {"Lighting Preset", [](const GUI::TrayItem *p) { return dynamic_cast<const GUI::LightingItem *>(p); }},
    };
    for (const auto &cCase : aCases)
    {
        // Items of these kinds own no picture file: the one handed over goes at once.
        auto *pFile = new QTemporaryFile();
        ASSERT_TRUE(pFile->open());
        const QString sFile = pFile->fileName();
        std::unique_ptr<GUI::TrayItem> pItem(GUI::CreateTrayItem(QLatin1String(cCase.m_pKind), QStringLiteral("7"),
                                                                 QStringLiteral("pic.png"), pFile, QString()));
        EXPECT_TRUE(cCase.m_fIsClass(pItem.get())) << cCase.m_pKind;
        EXPECT_EQ(pItem->Kind(), QLatin1String(cCase.m_pKind));
        // A falloff item's picture is its curve.
        EXPECT_EQ(pItem->ImagePath(), pItem->Kind() == "Falloff" ? QString() : QStringLiteral("pic.png"));
        EXPECT_EQ(pItem->TemporaryFile(), nullptr);
        EXPECT_FALSE(QFile::exists(sFile)) << cCase.m_pKind;
    }
}

// Choosing a stamp or stencil item selects its image by name, "OFF" included.
TEST(TrayItems, StampAndStencilItemsSelectByName)
{
    test::ServiceFixture cServices;
    GUI::StampItem(QStringLiteral("OFF"), QStringLiteral("Icons/off.png")).Activate();
    GUI::StampItem(QStringLiteral("/s/a.png"), QString()).Activate();
    GUI::StencilItem(QStringLiteral("/t/b.png"), QString()).Activate();
    GUI::StencilItem(QStringLiteral("OFF"), QString()).Activate();
    GUI::BrushItem(QStringLiteral("Grab"), QString(), QString(), QString()).Activate(); // selects nothing here
    EXPECT_EQ(cServices.m_cInterface.m_aSelectedStamps, QStringList({"OFF", "/s/a.png"}));
    EXPECT_EQ(cServices.m_cInterface.m_aSelectedStencils, QStringList({"/t/b.png", "OFF"}));
}

TEST(TrayItems, InsertAtAnIndexAndFindByName)
{
    test::GuiApplication();
    GUI::MTray cTray(nullptr, QStringLiteral("Unsaved test tray"), QStringLiteral("Tool"));
    cTray.InsertItem(new GUI::BrushItem(QStringLiteral("b"), QString(), QString(), QString()), 5); // past the end
    cTray.InsertItem(new GUI::BrushItem(QStringLiteral("a"), QString(), QString(), QString()), 0);
    cTray.InsertItem(new GUI::BrushItem(QStringLiteral("a"), QString(), QString(), QString()), 1); // no name check
    ASSERT_EQ(cTray.Items().size(), 3);
    EXPECT_EQ(cTray.Items()[0]->Name(), "a");
    EXPECT_EQ(cTray.Items()[2]->Name(), "b");
    EXPECT_TRUE(cTray.HasItemNamed(QStringLiteral("b")));
    EXPECT_FALSE(cTray.HasItemNamed(QStringLiteral("B")));
    // Items without a name are never duplicates.
    EXPECT_TRUE(cTray.AddItem(new GUI::BrushItem(QString(), QString(), QString(), QString())));
    EXPECT_TRUE(cTray.AddItem(new GUI::BrushItem(QString(), QString(), QString(), QString())));
    GUI::BrushItem cTaken(QStringLiteral("b"), QString(), QString(), QString());
    EXPECT_FALSE(cTray.AddItem(&cTaken));
    EXPECT_EQ(cTray.Items().size(), 5);
}

// The tray shows its items as buttons in order: a stamp with a thumbnail as its picture
// alone, with its path as tool tip; a stamp whose thumbnail is missing by its file's name; a
// labelled item by its label. A click chooses one and shows it pressed.
TEST(TrayItems, ShownInOrderAndChosenByClick)
{
    test::GuiApplication();
    test::ServiceFixture cServices;
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    const QString sStamp = cFolder.filePath(QStringLiteral("b.png"));
    ASSERT_TRUE(QDir(cFolder.path()).mkdir(QStringLiteral("thumbnails")));
    QImage cThumbnail(8, 8, QImage::Format_RGB32);
    cThumbnail.fill(Qt::gray);
    ASSERT_TRUE(cThumbnail.save(cFolder.filePath(QStringLiteral("thumbnails/b.png"))));
    GUI::MTray cTray(nullptr, QStringLiteral("Unsaved stamp tray"), QStringLiteral("Stamp"));
    cTray.AddItem(new GUI::StampItem(QStringLiteral("/s/a.png"), QStringLiteral("/s/thumbnails/a.png")));
    cTray.InsertItem(new GUI::StampItem(QStringLiteral("OFF"), cFolder.filePath(QStringLiteral("thumbnails/b.png"))), 0);
    cTray.AddItem(new GUI::RenderItem(QStringLiteral("/p/Clay"), QString(), QString()));
    cTray.AddItem(new GUI::StampItem(sStamp, cFolder.filePath(QStringLiteral("thumbnails/b.png"))));
    const QList<GUI::QTrayItem *> aButtons = cTray.ItemList()->Buttons();
    ASSERT_EQ(aButtons.size(), 4);
    EXPECT_EQ(aButtons[0]->text(), "");
    EXPECT_EQ(aButtons[0]->toolTip(), "Turn off stamp");
    EXPECT_EQ(aButtons[1]->text(), "a.png") << "a missing thumbnail leaves the file's name";
    EXPECT_EQ(aButtons[1]->toolTip(), "/s/a.png");
    EXPECT_TRUE(aButtons[1]->icon().isNull());
    EXPECT_EQ(aButtons[2]->objectName(), "/p/Clay");
    EXPECT_EQ(aButtons[3]->text(), "");
    EXPECT_EQ(aButtons[3]->toolTip(), sStamp);
    EXPECT_FALSE(aButtons[3]->icon().isNull());
    QTest::mouseClick(aButtons[1], Qt::LeftButton);
    QTest::mouseClick(aButtons[0], Qt::LeftButton);
    EXPECT_EQ(cServices.m_cInterface.m_aSelectedStamps, QStringList({"/s/a.png", "OFF"}));
    EXPECT_TRUE(aButtons[0]->isChecked());
    EXPECT_FALSE(aButtons[1]->isChecked()) << "the previous choice is released";
    EXPECT_EQ(cTray.CurrentPosition(), 1);
    cTray.RemoveItem(cTray.Items()[0]);
    EXPECT_EQ(cTray.ItemList()->Buttons().size(), 3);
    EXPECT_EQ(cTray.CurrentPosition(), 0);
}

// A UTF-16 tray file with an unpaired surrogate reads as it reads once written again.
TEST(TrayItems, AUtf16FileWithALoneSurrogateReadsAsItIsWrittenAgain)
{
    // "Tool;G" + an unpaired high surrogate + "b;;;;0", UTF-16 big-endian with its byte order mark.
    const char16_t aText[] = u"Tool;G\xD83D" u"b;;;;0\n";
    QByteArray aBytes("\xFE\xFF", 2);
    for (const char16_t c : std::u16string_view(aText))
        aBytes.append(char(c >> 8)).append(char(c & 0xFF));
    QBuffer cIn(&aBytes);
    ASSERT_TRUE(cIn.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<GUI::TrayFileLine> aRead = GUI::ReadTrayFile(cIn);
    ASSERT_EQ(aRead.size(), 1);
    EXPECT_EQ(aRead[0].m_sName, QStringLiteral("G\uFFFDb"));
    QByteArray aWritten;
    QBuffer cOut(&aWritten);
    ASSERT_TRUE(cOut.open(QIODevice::WriteOnly | QIODevice::Text));
    ASSERT_TRUE(GUI::WriteTrayFile(cOut, aRead));
    cOut.close();
    ASSERT_TRUE(cOut.open(QIODevice::ReadOnly | QIODevice::Text));
    const QList<GUI::TrayFileLine> aAgain = GUI::ReadTrayFile(cOut);
    ASSERT_EQ(aAgain.size(), 1);
    EXPECT_EQ(aAgain[0].m_sName, aRead[0].m_sName);
}

// A tray file line gives each item its label (kept as the user's when marked edited) and its
// further text: a bookmark's camera name. Writing the lines back reads the same.
TEST(TrayItems, FileLinesCarryLabelAndExtra)
{
    test::GuiApplication();
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    QFile cFile(cFolder.filePath(QStringLiteral("tray.txt")));
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    // The tool is named so that no other test has made it: an unedited label follows the
    // display name of a tool that already exists, and the line's label names a new one.
    cFile.write("Camera Bookmark;Front;/b/front.png;;persp;0\nTool;Knead;Icons/knead.png;Pull;;0\n"
                "Falloff;2;;Soft;;1\nMaterial Preset;/p/Clay;/p/Clay/Preview.png;;;0\n");
    cFile.close();
    GUI::MTray cTray(nullptr, QStringLiteral("Unsaved file tray"), QString());
    cTray.LoadTray(cFile.fileName());
    ASSERT_EQ(cTray.Items().size(), 4);
    const auto *pBookmark = dynamic_cast<const GUI::BookmarkItem *>(cTray.Items()[0]);
    ASSERT_NE(pBookmark, nullptr);
    EXPECT_EQ(pBookmark->CameraName(), "persp");
    EXPECT_EQ(pBookmark->ImagePath(), "/b/front.png");
    EXPECT_EQ(cTray.Items()[1]->Label(), "Pull");
    EXPECT_FALSE(cTray.Items()[1]->IsLabelEdited());
    EXPECT_EQ(cTray.Items()[2]->Label(), "Soft");
    EXPECT_TRUE(cTray.Items()[2]->IsLabelEdited());
    EXPECT_EQ(cTray.Items()[3]->Label(), "");

    const QList<GUI::TrayFileLine> aLines = {
        {QStringLiteral("Camera Bookmark"), QStringLiteral("Fr\nont"), QStringLiteral("/b/f.png"), QString(),
         QStringLiteral("persp"), false},
        {QStringLiteral("Tool"), QStringLiteral("Grab"), QString(), QStringLiteral("My grab"), QString(), true}};
    QBuffer cBuffer;
    ASSERT_TRUE(cBuffer.open(QIODevice::ReadWrite));
    GUI::WriteTrayFile(cBuffer, aLines);
    // A newline in a field is written as an escape, so that each item stays on one line.
    EXPECT_EQ(cBuffer.data(), "Camera Bookmark;Fr\\nont;/b/f.png;;persp;0\nTool;Grab;;My grab;;1\n");
    cBuffer.seek(0);
    const QList<GUI::TrayFileLine> aRead = GUI::ReadTrayFile(cBuffer);
    ASSERT_EQ(aRead.size(), 2);
    EXPECT_EQ(aRead[0].m_sName, "Fr\nont");
    EXPECT_EQ(aRead[0].m_sExtra, "persp");
    EXPECT_EQ(aRead[1].m_sLabel, "My grab");
    EXPECT_TRUE(aRead[1].m_bLabelEdited);

    // A FIFO in a tray file's place is not opened: the tray would wait for a writer.
    const QString sFifo = cFile.fileName() + QStringLiteral(".fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
    GUI::MTray cFifoTray(nullptr, QStringLiteral("Unsaved file tray"), QString());
    cFifoTray.LoadTray(sFifo);
    EXPECT_TRUE(cFifoTray.Items().isEmpty());
    QFile::remove(sFifo);
}
