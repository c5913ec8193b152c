// The swatch area and its files, and the palette window: layout, selection and deletion,
// swatch files written and read back in temporary folders, failures through the presenter.
#include "gui/brushes/ClickableQLabel.h"
#include "gui/brushes/Swatches.h"
#include "gui/dialogs/ColourPicker.h"
#include "gui/layers/Palette.h"

#include "app/Interactivity.h"
#include "objectmodel/KernelFileDialogs.h"

#include "../GuiApplication.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Format 0 takes its components from the QColor; formats 1 and 2 take them from the doubles r, g
// and b, which run from 0 to 1. The tests fill in the set that belongs to the format.
Colour Named(const QString &sName, int iFormat, QColor cColor, double r = 0, double g = 0, double b = 0)
{
    Colour c;
    c.name = sName;
    c.format = iFormat;
    c.color = cColor;
    c.r = r;
    c.g = g;
    c.b = b;
    return c;
}

/// Answers every box with Ok and keeps its title and text.
class BoxRecorder : public kalvex::detail::MessageBoxPresenter
{
public:
    // Installing returns the presenter that was active, and the destructor puts it back. Recorders
    // that overlap must therefore end in the reverse order of their creation.
    BoxRecorder() : m_pPrevious(kalvex::detail::InstallMessageBoxPresenter(this)) {}
    ~BoxRecorder() override { kalvex::detail::InstallMessageBoxPresenter(m_pPrevious); }
    // No box is opened, so a failure message cannot stop the test in a modal loop.
    int Present(QMessageBox &cBox) override
    {
        m_aShown << cBox.windowTitle() + QStringLiteral(" / ") + cBox.text();
        return QMessageBox::Ok;
    }
    QStringList m_aShown;

private:
    kalvex::detail::MessageBoxPresenter *m_pPrevious;
};

/// Debug lines written while it lives.
struct DebugCapture
{
    // The list is set before the handler goes in, because Handle uses the pointer without checking
    // it. The destructor goes the other way round for the same reason.
    DebugCapture() { s_pLines = &m_aLines, m_pPrevious = qInstallMessageHandler(&Handle); }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_pPrevious);
        s_pLines = nullptr;
    }
    // Qt takes a plain function as its handler, so the lines reach the object through a static
    // pointer. That allows one capture at a time. Messages of every type are kept, not just debug
    // ones.
    static void Handle(QtMsgType, const QMessageLogContext &, const QString &sText) { s_pLines->append(sText); }
    static inline QStringList *s_pLines = nullptr;
    QStringList m_aLines;
    QtMessageHandler m_pPrevious;
};

struct SwatchFixture : ::testing::Test
{
    // The check sits in SetUp and not in a constructor because ASSERT macros return from the
    // function; a fatal failure here also keeps the test body from running.
    void SetUp() override
    {
        kalvex::test::GuiApplication();
        ASSERT_TRUE(m_cDir.isValid());
    }
    QString Path(const char *pName) const { return m_cDir.filePath(QLatin1String(pName)); }
    // The file is closed when cFile goes out of scope, so its text is complete on disk once this
    // returns. A failed ASSERT leaves only this helper, not the test that called it.
    void Write(const QString &sPath, const QByteArray &aText) const
    {
        QFile cFile(sPath);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(aText);
    }
    // Each test gets its own folder, removed with the fixture, so fixed file names such as
    // "palette.xml" cannot collide.
    QTemporaryDir m_cDir;
};

using Swatches_ = SwatchFixture;
using SwatchFiles = SwatchFixture;
using PaletteWindow = SwatchFixture;

TEST_F(Swatches_, BuiltLaidOutColumnByColumn)
{
    Swatches cSwatches;
    EXPECT_EQ(cSwatches.size(), QSize(600, 150));
    EXPECT_EQ(cSwatches.scrollArea()->widget(), reinterpret_cast<QWidget *>(cSwatches.scroller()));
    EXPECT_TRUE(cSwatches.scrollArea()->widgetResizable());
    EXPECT_EQ(cSwatches.grid()->spacing(), 3);
    EXPECT_EQ(cSwatches.bottomSpacer()->minimumSize(), QSize(1, 1));

    struct Case
    {
        int iCount;
        QSize cWidget;
        // The height of the widget decides the rows, and the columns must at least hold the rest:
        // 10 swatches in 2 rows need 5. In the 600-wide case 11 are asked for although 5 would do,
        // so the width counts as well.
        int iRows, iMinColumns;
    } aCases[] = {{10, {100, 150}, 2, 5}, {10, {600, 150}, 2, 11}, {3, {100, 60}, 1, 3}};
    for (const Case &c : aCases)
    {
        const QSize cGrid = Swatches::GridSize(c.iCount, c.cWidget, QSize(45, 45));
        EXPECT_EQ(cGrid.height(), c.iRows) << c.iCount;
        EXPECT_GE(cGrid.width(), c.iMinColumns) << c.iCount;
    }

    // Red rises by 20 with each index, which lets a picture be matched to its colour: label 3 must
    // show 60.
    for (int i = 0; i < 10; ++i)
        cSwatches.setC(Named(QStringLiteral("c%1").arg(i), 0, QColor(i * 20, 0, 0)));
    ASSERT_EQ(cSwatches.labels().size(), 10);
    const QImage cPicture = cSwatches.labels()[3]->image().toImage();
    EXPECT_EQ(cPicture.size(), QSize(128, 128));
    EXPECT_EQ(cPicture.pixelColor(5, 5), QColor(60, 0, 0));
    EXPECT_EQ(cSwatches.labels()[3]->pixmap().size(), QSize(45, 45));
    for (int k = 0; k < 10; ++k)
    {
        int iRow = 0, iColumn = 0, iRowSpan = 0, iColumnSpan = 0;
        // Items are looked up by widget, since their index in the layout need not follow the order
        // of the labels.
        cSwatches.grid()->getItemPosition(cSwatches.grid()->indexOf(cSwatches.labels()[k]), &iRow, &iColumn, &iRowSpan,
                                          &iColumnSpan);
        // Swatches fill a column downwards before the next one starts, and row 0 is left free of
        // them. Swatch 3 lands in row 3 % 2 + 1 = 2, column 3 / 2 = 1.
        EXPECT_EQ(iRow, k % 2 + 1) << k;
        EXPECT_EQ(iColumn, k / 2) << k;
    }
    int iRow = 0, iColumn = 0, iRowSpan = 0, iColumnSpan = 0;
    cSwatches.grid()->getItemPosition(cSwatches.grid()->indexOf(cSwatches.bottomSpacer()), &iRow, &iColumn, &iRowSpan,
                                      &iColumnSpan);
    // The spacer sits in the row straight after the two swatch rows.
    EXPECT_EQ(iRow, 3);
    cSwatches.grid()->getItemPosition(cSwatches.grid()->indexOf(cSwatches.rightSpacer()), &iRow, &iColumn, &iRowSpan,
                                      &iColumnSpan);
    EXPECT_EQ(iRow, 0);
    // The right spacer spans rows 0 to 3: the free top row, both swatch rows and the row of the
    // bottom spacer.
    EXPECT_EQ(iRowSpan, 4);
}

TEST_F(Swatches_, SelectingAndDeleting)
{
    Swatches cSwatches;
    for (int i = 0; i < 3; ++i)
        cSwatches.setC(Named(QStringLiteral("c%1").arg(i), 0, Qt::blue));
    ClickableQLabel *pFirst = cSwatches.labels()[0];
    ClickableQLabel *pSecond = cSwatches.labels()[1];
    // Emitting the labels' own signals runs the selection without any mouse events or a visible
    // window.
    emit pFirst->leftButtonClicked();
    emit pSecond->leftButtonClicked();
    // Selecting a second swatch clears the first, so at most one is selected. The right click
    // below must leave that selection alone.
    EXPECT_FALSE(pFirst->isSelected());
    EXPECT_TRUE(pSecond->isSelected());
    emit pFirst->rightButtonClicked();
    EXPECT_EQ(cSwatches.selectedLabel(), pSecond);
    cSwatches.deleteColour();
    EXPECT_EQ(cSwatches.labels().size(), 2);
    EXPECT_EQ(cSwatches.colours().size(), 2);
    // Labels and colours are removed at the same index: with "c1" gone, "c2" moves from place 2 to
    // place 1.
    EXPECT_EQ(cSwatches.colours()[1]->name, QLatin1String("c2"));
    EXPECT_EQ(cSwatches.selectedLabel(), nullptr);
    // The deletion cleared the selection, so a second call finds nothing to delete and must leave
    // both remaining colours.
    cSwatches.deleteColour();
    EXPECT_EQ(cSwatches.colours().size(), 2);
}

TEST_F(Swatches_, SwatchesAddedOrLoadedWhileShownAreShown)
{
    Swatches cSaved;
    cSaved.setC(Named(QStringLiteral("Moss"), 0, QColor(80, 120, 40)));
    const QString sPath = Path("moss.xml");
    cSaved.writeSwatches(sPath);

    Swatches cSwatches;
    cSwatches.setC(Named(QStringLiteral("before"), 0, Qt::red));
    cSwatches.show();
    // Qt leaves a child hidden when it is created under a widget that is already visible. The
    // window has to be up before the next two swatches are made, or showing it would show them as
    // well and the check would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cSwatches));
    cSwatches.setC(Named(QStringLiteral("added"), 0, Qt::green));
    cSwatches.loadSwatches(sPath);
    // Loading adds to what is there: "before", "added" and the one colour from the file.
    ASSERT_EQ(cSwatches.labels().size(), 3);
    for (ClickableQLabel *pLabel : cSwatches.labels())
        EXPECT_TRUE(pLabel->isVisible()) << pLabel->image().toImage().pixelColor(0, 0).name().toStdString();
}

TEST_F(SwatchFiles, WrittenAndReadBack)
{
    Swatches cOut;
    // The name holds characters that XML reserves, so it survives only if it is escaped on writing
    // and restored on reading.
    cOut.setC(Named(QStringLiteral("Brick & <mortar>"), 0, QColor(200, 100, 50)));
    cOut.setC(Named(QStringLiteral("Sixteen"), 1, QColor(), 0.25, 0.5, 0.123456789));
    cOut.setC(Named(QStringLiteral("Thirty-two"), 2, QColor(), 0.1, 1.0 / 3.0, 0.987654321012345));
    const QString sPath = Path("palette.xml");
    cOut.writeSwatches(sPath);
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QString sText = QString::fromUtf8(cFile.readAll());
    // The order of the elements and the indentation of four spaces are fixed by this comparison,
    // although the reader accepts the components in another order.
    EXPECT_TRUE(sText.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<colour_palette>\n    <colour format=\"RGB 8bit\">\n        <Name>Brick &amp; &lt;mortar&gt;</Name>\n        <Red>200</Red>\n        <Green>100</Green>\n        <Blue>50</Blue>")))
        << sText.toStdString();
    EXPECT_TRUE(sText.contains(QStringLiteral("<colour format=\"RGB 16bit\">"))) << "16-bit doubles × 65535 truncated";
    // 0.5 × 65535 is 32767.5, and the fraction is cut off rather than rounded up to 32768.
    EXPECT_TRUE(sText.contains(QStringLiteral("<Green>32767</Green>")));

    Swatches cIn;
    cIn.loadSwatches(sPath);
    ASSERT_EQ(cIn.colours().size(), 3);
    const Colour &c0 = *cIn.colours()[0], &c1 = *cIn.colours()[1], &c2 = *cIn.colours()[2];
    EXPECT_EQ(c0.name, QLatin1String("Brick & <mortar>"));
    EXPECT_EQ(c0.color, QColor(200, 100, 50));
    // Truncation loses less than one 16-bit step: 0.123456789 becomes 8090 and comes back as about
    // 0.123445.
    EXPECT_NEAR(c1.b, 0.123456789, 1.0 / 65535);
    EXPECT_EQ(c1.format, 1);
    // Format 2 must return the very same double, so it has to be written with enough digits; a
    // tolerance here would hide a loss of precision.
    EXPECT_EQ(c2.g, 1.0 / 3.0);
    EXPECT_EQ(c2.b, 0.987654321012345);
    EXPECT_EQ(cIn.labels().size(), 3);
    cIn.loadSwatches(sPath);
    EXPECT_EQ(cIn.colours().size(), 6) << "loading twice shows each colour twice";

    Swatches cEmpty;
    cEmpty.writeSwatches(Path("empty.xml"));
    QFile cEmptyFile(Path("empty.xml"));
    ASSERT_TRUE(cEmptyFile.open(QIODevice::ReadOnly));
    // A palette without colours still yields a well-formed file with its root element.
    EXPECT_TRUE(QString::fromUtf8(cEmptyFile.readAll()).contains(QStringLiteral("<colour_palette/>")));
}

TEST_F(SwatchFiles, ReadingHandWrittenFiles)
{
    struct Case
    {
        const char *pWhat;
        const char *pFile;
        // The names of the colours that survive, in file order. A colour counts once its element
        // is closed, so the one that is cut off inside its name is dropped while the finished one
        // before it stays.
        QStringList aNames;
        // A colour without a usable format is skipped with a debug line and reading goes on, so
        // two such colours give two lines and no box.
        int iDebugLines;
        // Broken XML ends the reading and is reported in a single box; the colours finished before
        // it are kept.
        int iWarnings;
    } aCases[] = {
        {"no format", "<colour_palette><colour><Name>a</Name></colour><colour><Name>b</Name></colour></colour_palette>",
         {}, 2, 0},
        {"any order, other things ignored",
         "<colour_palette x='1'><junk/><colour format='RGB 8bit' y='2'><Blue>3</Blue><Name>n</Name><Other>9</Other>"
         "<Red>1</Red><Green>2</Green></colour></colour_palette>",
         {"n"}, 0, 0},
        {"not a number reads 0",
         "<colour_palette><colour format='RGB 8bit'><Name>z</Name><Red>abc</Red><Green>999</Green><Blue>-5</Blue>"
         "</colour></colour_palette>",
         {"z"}, 0, 0},
        {"cut off", "<colour_palette><colour format='RGB 8bit'><Name>done</Name></colour><colour format='RGB 8bit'><Name>cut",
         {"done"}, 0, 1},
        {"malformed after one", "<colour_palette><colour format='RGB 32bit'><Name>kept</Name></colour><colour <<>",
         {"kept"}, 0, 1},
        {"outside a palette", "<colour format='RGB 8bit'><Name>stray</Name></colour>", {}, 0, 0},
    };
    for (const Case &c : aCases)
    {
        const QString sPath = Path("hand.xml");
        // Opening for writing truncates, so each case replaces the text of the one before.
        Write(sPath, c.pFile);
        // Both recorders must be in place before the load, and they are made anew for each case so
        // that the counts start from zero.
        BoxRecorder cBoxes;
        DebugCapture cDebug;
        Swatches cSwatches;
        cSwatches.loadSwatches(sPath);
        QStringList aNames;
        for (const Colour *pColour : cSwatches.colours())
            aNames << pColour->name;
        EXPECT_EQ(aNames, c.aNames) << c.pWhat;
        // Only this exact text is counted, since the capture also receives whatever else Qt logs
        // meanwhile.
        EXPECT_EQ(cDebug.m_aLines.count(QStringLiteral("Error format missing or incorrect.")), c.iDebugLines) << c.pWhat;
        EXPECT_EQ(cBoxes.m_aShown.size(), c.iWarnings) << c.pWhat;
        if (QLatin1String(c.pWhat) == QLatin1String("not a number reads 0"))
        {
            // "abc" gives 0, 999 is brought down to 255 and −5 is raised to 0.
            EXPECT_EQ(cSwatches.colours()[0]->color, QColor(0, 255, 0)) << "clamped into 0..255";
        }
        // Without a warning the list is empty and there is no first entry to look at.
        if (c.iWarnings)
        {
            // Only the title and the path are compared; the reason after the colon varies with the
            // kind of damage.
            EXPECT_TRUE(cBoxes.m_aShown[0].startsWith(QStringLiteral("Load Swatches File / ") + sPath + ": "))
                << cBoxes.m_aShown[0].toStdString();
        }
    }
}

TEST_F(SwatchFiles, FailuresAreShown)
{
    BoxRecorder cBoxes;
    Swatches cSwatches;
    cSwatches.loadSwatches(Path("missing.xml"));
    EXPECT_EQ(cBoxes.m_aShown, QStringList({"File Failed To Open / " + Path("missing.xml") + " could not be opened"}));
    EXPECT_TRUE(cSwatches.colours().isEmpty());

    // A FIFO in the file's place is refused at once instead of waiting for a writer.
    const QString sFifo = Path("fifo.xml");
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a loader
    // that simply opened the path would hang the test here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
    cBoxes.m_aShown.clear();
    cSwatches.loadSwatches(sFifo);
    EXPECT_EQ(cBoxes.m_aShown, QStringList({"File Failed To Open / " + sFifo + " could not be opened"}));

    // Elements nested 60 000 deep, in a name or around the colours: the reading stops with
    // the reason, and the colour before them is kept.
    const QByteArray aDeep = QByteArray("<a>").repeated(60000);
    for (const QByteArray &aFile :
         {"<colour_palette><colour format='RGB 8bit'><Name>kept</Name></colour><colour format='RGB 8bit'><Name>" + aDeep,
          "<colour_palette><colour format='RGB 8bit'><Name>kept</Name></colour>" + aDeep})
    {
        Write(Path("deep.xml"), aFile);
        cBoxes.m_aShown.clear();
        // A fresh object for each file lets the count of one mean the colour read from that file
        // alone.
        Swatches cDeep;
        cDeep.loadSwatches(Path("deep.xml"));
        ASSERT_EQ(cDeep.colours().size(), 1);
        EXPECT_EQ(cDeep.colours()[0]->name, QStringLiteral("kept"));
        ASSERT_EQ(cBoxes.m_aShown.size(), 1);
        EXPECT_TRUE(cBoxes.m_aShown[0].contains(QStringLiteral("elements nest deeper than 256 levels")))
            << cBoxes.m_aShown[0].toStdString();
    }

    cBoxes.m_aShown.clear();
    cSwatches.setC(Named(QStringLiteral("a"), 0, Qt::red));
    // Writing does not create the missing folder; the failure has the same box title as a failed
    // read but a text of its own.
    const QString sUnwritable = Path("folder/palette.xml"); // its folder does not exist
    cSwatches.writeSwatches(sUnwritable);
    EXPECT_EQ(cBoxes.m_aShown, QStringList({"File Failed To Open / " + sUnwritable + " could not be written"}));
}

TEST_F(PaletteWindow, ButtonsAskTheKernelsChoosers)
{
    Palette cPalette;
    EXPECT_EQ(cPalette.size(), QSize(600, 160));
    auto *pBox = cPalette.findChild<QDialogButtonBox *>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->orientation(), Qt::Vertical);
    QStringList aButtons;
    for (QAbstractButton *pButton : pBox->buttons())
    {
        aButtons << pButton->text();
        // Buttons with the action role neither accept nor reject a dialog, so a click leaves the
        // palette open.
        EXPECT_EQ(pBox->buttonRole(pButton), QDialogButtonBox::ActionRole);
    }
    EXPECT_EQ(aButtons, QStringList({"load", "save", "delete"}));

    // The table of chooser functions is shared by the whole process, so it is copied here and put
    // back before the test ends.
    auto cSaved = kalvex::detail::s_cFileDialogShows;
    // The replacement functions capture nothing, so what they record and what they answer is held
    // in statics.
    static QStringList s_aAsked;
    static QString s_sAnswer;
    kalvex::detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                        const QString &sFilter, QString *, QFileDialog::Options) {
        s_aAsked << sCaption + " | " + sFolder + " | " + sFilter;
        return s_sAnswer;
    };
    kalvex::detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                        const QString &sFilter, QString *, QFileDialog::Options) {
        s_aAsked << sCaption + " | " + sFolder + " | " + sFilter;
        return s_sAnswer;
    };
    cPalette.addC(Named(QStringLiteral("a"), 0, Qt::red));
    cPalette.addC(Named(QStringLiteral("b"), 0, Qt::green));
    s_sAnswer = Path("mine");
    cPalette.findChild<QPushButton *>(QStringLiteral("save"))->click();
    // The chooser answered "mine" without a suffix, and the file still has to appear as
    // "mine.xml".
    EXPECT_TRUE(QFileInfo::exists(Path("mine.xml")));
    s_sAnswer = Path("mine.xml");
    cPalette.findChild<QPushButton *>(QStringLiteral("load"))->click();
    // The two colours already in the window plus the same two read back from the file.
    EXPECT_EQ(cPalette.swatches()->colours().size(), 4);
    ASSERT_EQ(s_aAsked.size(), 2);
    EXPECT_TRUE(s_aAsked[0].startsWith(QStringLiteral("Save Swatches File | "))) << s_aAsked[0].toStdString();
    // The start path depends on the machine, so only the proposed file name and the filter are
    // compared.
    EXPECT_TRUE(s_aAsked[0].endsWith(QStringLiteral("swatches.xml | XML files (*.xml *.XML)")));
    EXPECT_EQ(s_aAsked[1], QStringLiteral("Load Swatches File |  | XML files (*.xml *.XML)"));
    // Deleting acts on the selected swatch, so one has to be selected before the button can bring
    // the count from 4 to 3.
    emit cPalette.swatches()->labels()[0]->leftButtonClicked();
    cPalette.findChild<QPushButton *>(QStringLiteral("delete"))->click();
    EXPECT_EQ(cPalette.swatches()->colours().size(), 3);
    kalvex::detail::s_cFileDialogShows = cSaved;

    // The classic chooser's "Add to Palette" feeds the window.
    ColourPicker cChooser;
    QObject::connect(&cChooser, &ColourPicker::newC, &cPalette, &Palette::addC);
    emit cChooser.newC(Named(QStringLiteral("Moss"), 1, QColor(40, 200, 60)));
    ASSERT_EQ(cPalette.swatches()->colours().size(), 4);
    // A colour that arrives through the signal is appended after the existing ones.
    EXPECT_EQ(cPalette.swatches()->colours().last()->name, QLatin1String("Moss"));
}

} // namespace
