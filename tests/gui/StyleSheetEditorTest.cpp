// The style sheet editor: a free window over the application's style sheet that applies the
// edited text with "Update" and only hides on "Close".
#include "gui/dialogs/StyleSheetEditor.h"

#include "GuiApplication.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// Every test leaves the application without a style sheet, as it found it.
struct StyleSheetEditor : testing::Test
{
    // Widgets need the application, so it is set up before the test body makes one.
    StyleSheetEditor() { kalvex::test::GuiApplication(); }
    // The sheet belongs to the application, not to an editor, and would restyle the widgets of
    // later tests.
    ~StyleSheetEditor() override { qApp->setStyleSheet(QString()); }

    // Finds a button by its full caption; null when there is none.
    static QPushButton *Button(const QWidget &cEditor, const char *pText)
    {
        for (QPushButton *pButton : cEditor.findChildren<QPushButton *>())
            if (pButton->text() == QLatin1String(pText))
                return pButton;
        return nullptr;
    }
};

TEST_F(StyleSheetEditor, FactoryMakesAFreeWindowTitledWithTheName)
{
    QWidget cOwner;
    const GUI::StyleSheetEditor::Factory cFactory;
    // A name that is not the factory's own yields null.
    EXPECT_EQ(cFactory.Create(QStringLiteral("LogWindow"), &cOwner, QStringLiteral("x")), nullptr);
    // An owner is passed, but the window gets no parent, so cOwner will not delete it; the unique
    // pointer does.
    std::unique_ptr<QWidget> pCreated(cFactory.Create(QStringLiteral("StyleSheetEditor"), &cOwner, QStringLiteral("Style Sheet Editor")));
    auto *pEditor = qobject_cast<GUI::StyleSheetEditor *>(pCreated.get());
    ASSERT_NE(pEditor, nullptr);
    EXPECT_EQ(pEditor->parentWidget(), nullptr);
    EXPECT_TRUE(pEditor->isWindow());
    EXPECT_EQ(pEditor->windowTitle(), QStringLiteral("Style Sheet Editor"));
    EXPECT_EQ(pEditor->size(), QSize(450, 450));
    EXPECT_TRUE(pEditor->objectName().isEmpty());
    // Acts when the window is really closed. The Close button merely hides, which does not set it
    // off.
    EXPECT_TRUE(pEditor->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_NE(Button(*pEditor, "Update"), nullptr);
    EXPECT_NE(Button(*pEditor, "Close"), nullptr);
}

TEST_F(StyleSheetEditor, ShowsTheSheetInForceAndUpdateAppliesTheText)
{
    const QString sSheet = QStringLiteral("QLabel { color: red; }\n/* set elsewhere */");
    // Set before the editor is built, whose text is checked before it is even shown.
    qApp->setStyleSheet(sSheet);
    GUI::StyleSheetEditor cEditor(nullptr, QStringLiteral("Sheet"));
    EXPECT_EQ(cEditor.Editor()->toPlainText(), sSheet);
    cEditor.show();

    const QString sBlue = QStringLiteral("QWidget { background: #303060; }");
    cEditor.Editor()->setPlainText(sBlue);
    QTest::mouseClick(Button(cEditor, "Update"), Qt::LeftButton);
    EXPECT_EQ(qApp->styleSheet(), sBlue);
    // Lets pending style and layout events run, so that the grabbed picture shows the new sheet.
    QCoreApplication::processEvents();
    const QImage cPicture = cEditor.grab().toImage();
    // A point near the bottom right corner, where the window's own background shows.
    EXPECT_EQ(cPicture.pixelColor(cPicture.width() - 5, cPicture.height() - 5), QColor(0x30, 0x30, 0x60))
        << "the window itself took the new sheet";

    cEditor.Editor()->clear();
    // Applying an empty text removes the application's sheet.
    QTest::mouseClick(Button(cEditor, "Update"), Qt::LeftButton);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

TEST_F(StyleSheetEditor, CloseOnlyHidesAndPastedRichTextArrivesPlain)
{
    // The guarded pointer turns null if the editor is deleted, which the check after Close relies
    // on; pOwner frees the editor at the end.
    QPointer<GUI::StyleSheetEditor> pEditor = new GUI::StyleSheetEditor(nullptr, QString());
    const std::unique_ptr<GUI::StyleSheetEditor> pOwner(pEditor.data());
    EXPECT_TRUE(pEditor->windowTitle().isEmpty());
    pEditor->show();
    QTest::mouseClick(Button(*pEditor, "Close"), Qt::LeftButton);
    // Deletions requested with deleteLater() wait as posted events. Sending them here makes such a
    // deletion happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(pEditor.isNull());
    EXPECT_FALSE(pEditor->isVisible());

    // The clipboard takes ownership of this object.
    auto *pMime = new QMimeData();
    // Both forms are offered, so the editor has a choice and must take the plain one.
    pMime->setHtml(QStringLiteral("<b>QLabel</b> <i>{ color: red; }</i>"));
    pMime->setText(QStringLiteral("QLabel { color: red; }"));
    QGuiApplication::clipboard()->setMimeData(pMime);
    pEditor->Editor()->paste();
    EXPECT_EQ(pEditor->Editor()->toPlainText(), QStringLiteral("QLabel { color: red; }"));
    QTextCursor cCursor(pEditor->Editor()->document());
    cCursor.setPosition(3); // inside "QLabel", bold in the pasted rich text
    EXPECT_EQ(cCursor.charFormat().fontWeight(), QFont::Normal);
}

} // namespace
