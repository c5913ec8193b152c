// The palette widget: the default palette, the selector row, new palettes through the file
// chooser (answered here), and its files: the text palette written and read back byte for
// byte, and colour-swatch (".aco") files built here with QDataStream.
#include "gui/brushes/colour/QorvtPaletteWidget.h"

#include "gui/brushes/colour/QorvtColorWell.h"
#include "gui/brushes/colour/QorvtLoadSaveWidget.h"
#include "objectmodel/KernelFileDialogs.h"

#include "GuiApplication.h"
#include "support/LogCapture.h"

#include <QtCore/QDataStream>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtWidgets/QComboBox>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

/// Answers the kernel's choosers with a fixed file name and records what they were asked.
struct AnsweringChoosers
{
    // One question to a chooser. m_bConfirm is true when the options leave Qt's question before
    // overwriting switched on; for the save chooser it also needs a place to return the selected
    // filter.
    struct Asked
    {
        QString m_sCaption, m_sStart, m_sFilter;
        bool m_bConfirm;
    };
    // The global table is copied before it is changed, and the destructor puts it back. The
    // records are static and are emptied here, but the answer is not: it stays from an earlier
    // test until it is set again.
    AnsweringChoosers() : m_cSaved(kalvex::detail::s_cFileDialogShows)
    {
        auto &c = kalvex::detail::s_cFileDialogShows;
        c.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sStart, const QString &sFilter, QString *,
                           QFileDialog::Options eOptions) {
            s_aAsked.push_back({sCaption, sStart, sFilter, !eOptions.testFlag(QFileDialog::DontConfirmOverwrite)});
            return s_sAnswer;
        };
        c.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sStart, const QString &sFilter,
                           QString *pSelected, QFileDialog::Options eOptions) {
            s_aAsked.push_back({sCaption, sStart, sFilter, pSelected && !eOptions.testFlag(QFileDialog::DontConfirmOverwrite)});
            return s_sAnswer;
        };
        s_aAsked.clear();
    }
    ~AnsweringChoosers() { kalvex::detail::s_cFileDialogShows = m_cSaved; }

    static inline QString s_sAnswer;
    static inline std::vector<Asked> s_aAsked;
    kalvex::detail::FileDialogShows m_cSaved;
};

// The order of members carries meaning. The application comes first because the widget needs it,
// and destruction runs backwards, so the widget goes before its folder is deleted and before the
// real choosers return.
struct Palettes
{
    bool m_bApplication = (kalvex::test::GuiApplication(), true);
    AnsweringChoosers m_cChoosers;
    QTemporaryDir m_cFolder;
    QorvtPaletteWidget m_cWidget;

    // Builds a path only; it creates no file.
    QString File(const QString &sName) const { return m_cFolder.filePath(sName); }
    QorvtLoadSaveWidget &Row() { return *m_cWidget.loadSaveWidget(); }
    QorvtColorWell &Well() { return *m_cWidget.well(); }
    // Sets the answer first, because load() asks the chooser before it returns.
    void Load(const QString &sFile)
    {
        AnsweringChoosers::s_sAnswer = sFile;
        m_cWidget.load();
    }
    // An empty name plays a cancel: the question is recorded and nothing is written.
    void Save(const QString &sFile)
    {
        AnsweringChoosers::s_sAnswer = sFile;
        m_cWidget.saveCurrent();
    }
};

// The bytes are read without text translation, so a carriage return would show up in the lines.
// Splitting "a\nb\n" gives "a", "b" and an empty rest, which is dropped. A file that cannot be
// opened fails the checks and yields an empty list.
QStringList Lines(const QString &sFile)
{
    QFile cFile(sFile);
    EXPECT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QByteArray aBytes = cFile.readAll();
    EXPECT_TRUE(aBytes.endsWith('\n'));
    QStringList aLines = QString::fromLatin1(aBytes).split(QLatin1Char('\n'));
    aLines.removeLast();
    return aLines;
}

// Opening for writing empties an existing file, so the same name can serve case after case. The
// destructor closes the file, so its bytes are on disk when the caller loads it.
void Write(const QString &sFile, const QByteArray &aBytes)
{
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write(aBytes);
}

QColor Rgb(const QorvtColor &c)
{
    return c.toQColor();
}

// The tolerance of 0.002 is about half of one 8-bit step (1 / 255 = 0.0039), which leaves room for
// rounding in colour conversions. Alpha is held to a much tighter limit.
void ExpectColour(const QorvtColor &c, float r, float g, float b, float a, const QString &sWhat)
{
    EXPECT_NEAR(c.r, r, 2e-3f) << sWhat.toStdString();
    EXPECT_NEAR(c.g, g, 2e-3f) << sWhat.toStdString();
    EXPECT_NEAR(c.b, b, 2e-3f) << sWhat.toStdString();
    EXPECT_NEAR(c.a, a, 1e-6f) << sWhat.toStdString();
}

// A palette has 256 entries, and those a file does not fill are white. With iFirst = 256 there is
// nothing left to check.
void ExpectWhiteFrom(const QorvtPaletteData &cPalette, int iFirst)
{
    for (int i = iFirst; i < 256; ++i)
        ExpectColour(cPalette.colours[i], 1, 1, 1, 1, QStringLiteral("entry %1 white").arg(i));
}

} // namespace

TEST(QorvtPaletteWidget, DefaultPaletteAndSelector)
{
    Palettes p;
    const QorvtPaletteData &d = p.m_cWidget.palette(0);
    ExpectColour(d.colours[0], 0, 0, 0, 1, "0");
    // The greys rise by 1 / 64 = 0.015625, so entry 62 is 62 / 64 = 0.96875. Entry 63 is full
    // white and not 63 / 64.
    ExpectColour(d.colours[1], 0.015625f, 0.015625f, 0.015625f, 1, "1");
    ExpectColour(d.colours[62], 0.96875f, 0.96875f, 0.96875f, 1, "62");
    ExpectColour(d.colours[63], 1, 1, 1, 1, "63");
    for (int i : {64, 65, 255})
        ExpectColour(d.colours[i], 1, 0, 0, 1, QString::number(i));
    float h, s, v, a;
    d.colours[254].get(QorvtColor::HSV, &h, &s, &v, &a);
    // 354.375 is 360 less 5.625, a sixty-fourth of the circle. The hues end one step short of a
    // full turn, and entry 255 is red again.
    EXPECT_NEAR(h, 354.375f, 1e-3f);

    QComboBox &cSelector = *p.Row().selector();
    ASSERT_EQ(cSelector.count(), 2);
    EXPECT_EQ(cSelector.itemText(0), QStringLiteral("Default"));
    EXPECT_EQ(p.Row().currentIndex(), 0);
    EXPECT_EQ(p.Row().currentPath(), QString());
    EXPECT_EQ(cSelector.itemText(1), QStringLiteral("New..."));
    // The "New..." item carries no data.
    EXPECT_FALSE(cSelector.itemData(1).isValid());

    // A new palette goes in before "New...", which stays last, and becomes the current item.
    p.Row().addPalette(QStringLiteral("mine"), QStringLiteral("/a/Mine.pal"));
    EXPECT_EQ(cSelector.itemText(1), QStringLiteral("mine"));
    EXPECT_EQ(p.Row().currentIndex(), 1);
    EXPECT_EQ(p.Row().currentPath(), QStringLiteral("/a/Mine.pal"));
    EXPECT_EQ(p.Row().indexOfPath(QStringLiteral("/a/Mine.pal")), 1);
    // Paths are compared with regard to case, and -1 means not found.
    EXPECT_EQ(p.Row().indexOfPath(QStringLiteral("/a/mine.pal")), -1);
    QSignalSpy cChange(&p.Row(), &QorvtLoadSaveWidget::changePaletteTo);
    // activated is raised even when the user chooses the item that is already current, and the row
    // must pass that on as well.
    emit cSelector.activated(1);
    EXPECT_EQ(cChange.count(), 1) << "the current item again";

    // A selected cell reports its colour; newColor only arms the right click.
    QSignalSpy cColour(&p.m_cWidget, &QorvtPaletteWidget::colorChanged);
    p.m_cWidget.newColor(QorvtColor(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(cColour.count(), 0);
    EXPECT_EQ(Rgb(p.Well().assignColor), QColor(Qt::blue));
    // Row 4, column 1 in rows of 16 is entry 4 * 16 + 1 = 65, one of the red ones.
    p.Well().setSelected(4, 1);
    ASSERT_EQ(cColour.count(), 1);
    EXPECT_EQ(Rgb(qvariant_cast<QorvtColor>(cColour.at(0).at(0))), Rgb(d.colours[65]));
}

TEST(QorvtPaletteWidget, NewPalettesAskForAName)
{
    Palettes p;
    // Cancelled: the selector stays on "New...", the well on the previous palette.
    AnsweringChoosers::s_sAnswer.clear();
    // With only the default palette, index 1 is "New...". Setting the index does not open the
    // chooser; the single recorded question comes from changePaletteTo below.
    p.Row().setCurrentIndex(1);
    p.m_cWidget.changePaletteTo(1);
    EXPECT_EQ(p.m_cWidget.paletteCount(), 1);
    EXPECT_EQ(p.Row().currentIndex(), 1);
    // Cell (4, 0) is entry 64: red in the default palette and white in a new one. It therefore
    // tells which palette the well shows, here and after the accepted name below.
    EXPECT_EQ(Rgb(p.Well().cellColor(4, 0)), QColor(Qt::red));
    ASSERT_EQ(AnsweringChoosers::s_aAsked.size(), 1u);
    EXPECT_EQ(AnsweringChoosers::s_aAsked[0].m_sCaption, QStringLiteral("New Palette name"));
    p.Save(p.File("header.pal"));
    EXPECT_EQ(Lines(p.File("header.pal")), (QStringList{"Tavrin Palette", "1", "256"}));

    AnsweringChoosers::s_sAnswer = p.File("Fresh.pal");
    p.m_cWidget.changePaletteTo(1);
    ASSERT_EQ(p.m_cWidget.paletteCount(), 2);
    // The item shows the file name without folder and suffix, while the row keeps the absolute
    // path.
    EXPECT_EQ(p.Row().selector()->itemText(1), QStringLiteral("Fresh"));
    EXPECT_EQ(p.Row().currentPath(), QFileInfo(p.File("Fresh.pal")).absoluteFilePath());
    EXPECT_EQ(Rgb(p.Well().cellColor(4, 0)), QColor(Qt::white));
    EXPECT_FALSE(QFile::exists(p.File("Fresh.pal"))) << "nothing written before a save";
}

TEST(QorvtPaletteFiles, SavingTheDefaultPaletteAndAnEditedCell)
{
    Palettes p;
    p.Save(p.File("default.pal"));
    ASSERT_EQ(AnsweringChoosers::s_aAsked.size(), 1u);
    EXPECT_EQ(AnsweringChoosers::s_aAsked[0].m_sCaption, QStringLiteral("Save Palette"));
    EXPECT_TRUE(AnsweringChoosers::s_aAsked[0].m_bConfirm) << "replacing a file is confirmed";
    const QStringList aLines = Lines(p.File("default.pal"));
    ASSERT_EQ(aLines.size(), 259);
    EXPECT_EQ(aLines.mid(0, 3), (QStringList{"Tavrin Palette", "1", "256"}));
    EXPECT_EQ(aLines[3], QStringLiteral("0 0 0 0 1"));
    // A line is a leading 0, then red, green, blue and alpha.
    EXPECT_EQ(aLines[4], QStringLiteral("0 0.015625 0.015625 0.015625 1"));
    EXPECT_EQ(aLines[3 + 63], QStringLiteral("0 1 1 1 1"));

    // A right click after newColor stores the colour; the save writes it.
    p.m_cWidget.newColor(QorvtColor(0.25f, 0.5f, 0.75f, 1.f));
    p.m_cWidget.resize(300, 300);
    QImage cImage(p.m_cWidget.size(), QImage::Format_ARGB32);
    // The widget is not shown in this test. Rendering it once carries out the pending resize and
    // layout, so the cell size read next is the one the click will meet.
    p.m_cWidget.render(&cImage);
    const QSize cCell = p.Well().cellSize();
    // Aims at the middle of the cell in row 15, column 15: 15 * 16 + 15 = 255, the last entry and
    // so the last line of the file. With cells 16 wide, x would be 15 * 16 + 8 = 248.
    QTest::mouseClick(&p.Well(), Qt::RightButton, Qt::NoModifier,
                      QPoint(15 * cCell.width() + cCell.width() / 2, 15 * cCell.height() + cCell.height() / 2));
    p.Save(p.File("edited.pal"));
    // 0.25, 0.5 and 0.75 are exact in binary, so they are written without rounding digits.
    EXPECT_EQ(Lines(p.File("edited.pal")).last(), QStringLiteral("0 0.25 0.5 0.75 1"));

    // A file that cannot be written is reported, not passed over.
    kalvex::test::LogCapture cLog;
    // Saving does not create missing folders, so this path cannot be opened. The log is captured
    // from just before, which keeps earlier messages out of the check.
    p.Save(p.File("no/such/folder/x.pal"));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Save Palette"))) << cLog.Text().toStdString();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("could not be written")));
}

TEST(QorvtPaletteFiles, TextPalettesAreRead)
{
    Palettes p;
    struct Case
    {
        const char *pWhat;
        QByteArray aText;
        bool bLoaded;
        int iRead; ///< entries read, the rest white
    };
    QByteArray aTen = "Tavrin Palette\n1\n10\n";
    for (int i = 0; i < 10; ++i)
        aTen += "0 0.5 0.25 0 1\n";
    // The count is larger than both the lines present and a palette. The file still loads: reading
    // stops after 256 entries, so the missing lines do not matter.
    QByteArray aMany = "Tavrin Palette\n1\n1000\n";
    for (int i = 0; i < 300; ++i)
        aMany += "0 0.5 0.25 0 1\n";
    // One line too few for the stated count. The file is refused whole, with no partly filled
    // palette.
    QByteArray aShort = "Tavrin Palette\n1\n256\n";
    for (int i = 0; i < 255; ++i)
        aShort += "0 0.5 0.25 0 1\n";
    // Entries are split at white space, not at lines, so one may run over a line end. The first
    // line must match exactly: a blank after it is enough to refuse the file. 1e40 is a valid
    // double but exceeds the largest float, about 3.4e38.
    std::vector<Case> aCases = {
        {"count 10", aTen, true, 10},
        {"count 1000", aMany, true, 256},
        {"255 lines of 256", aShort, false, 0},
        {"any white space", "Tavrin Palette\n1\n2\n0\t0.5  0.25\n0 1 0 0.5 0.25 0 1\n", true, 2},
        {"count not a number", "Tavrin Palette\n1\nmany\n0 0.5 0.25 0 1\n", false, 0},
        {"count -1", "Tavrin Palette\n1\n-1\n0 0.5 0.25 0 1\n", false, 0},
        {"count 0", "Tavrin Palette\n1\n0\n0 0.5 0.25 0 1\n", false, 0},
        {"count 1e9", "Tavrin Palette\n1\n1e9\n0 0.5 0.25 0 1\n", false, 0},
        {"a value NaN", "Tavrin Palette\n1\n1\n0 nan 0.25 0 1\n", false, 0},
        {"a value infinite", "Tavrin Palette\n1\n1\n0 0.5 inf 0 1\n", false, 0},
        {"a value too large for a float", "Tavrin Palette\n1\n1\n0 0.5 1e40 0 1\n", false, 0},
        {"other first line", "Tavrin Palette \n1\n1\n0 0.5 0.25 0 1\n", false, 0},
    };
    // Every file cut short inside its entries is damaged; only the final line feed may go.
    for (qsizetype iCut = 1; iCut < 5 * 15; ++iCut)
        aCases.push_back({"ten entries cut short", aTen.chopped(iCut), false, 0});
    // The last value needs white space after it, as a bare "1" at the end of the file could be the
    // start of a longer number. The blank in place of the line feed is enough.
    aCases.push_back({"ten entries without the last line feed", aTen.chopped(1) + ' ', true, 10});
    for (const Case &c : aCases)
    {
        const QString sFile = p.File(QStringLiteral("case.pal"));
        Write(sFile, c.aText);
        const int iBefore = p.m_cWidget.paletteCount();
        // Index -1 adds a palette. Called directly, this adds one for each good case, though the
        // path is the same throughout.
        EXPECT_EQ(p.m_cWidget.loadTextPalette(sFile, -1), c.bLoaded) << c.pWhat << ": " << c.aText.size() << " bytes";
        if (!c.bLoaded)
        {
            EXPECT_EQ(p.m_cWidget.paletteCount(), iBefore) << c.pWhat;
            continue;
        }
        const QorvtPaletteData &d = p.m_cWidget.palette(p.m_cWidget.paletteCount() - 1);
        EXPECT_EQ(d.name, sFile);
        // The leading 0 of each line is not part of the colour: "0 0.5 0.25 0 1" is red 0.5, green
        // 0.25, blue 0, alpha 1.
        for (int i = 0; i < c.iRead; ++i)
            ExpectColour(d.colours[i], 0.5f, 0.25f, 0.f, 1.f, QStringLiteral("%1, entry %2").arg(c.pWhat).arg(i));
        ExpectWhiteFrom(d, c.iRead);
    }

    // Values are kept unclamped; the same file through "Load..." again replaces its palette.
    const QString sFile = p.File("Mine.pal");
    Write(sFile, "Tavrin Palette\n1\n1\n0 1.5 -0.25 0 1\n");
    p.Load(sFile);
    const int iCount = p.m_cWidget.paletteCount();
    EXPECT_EQ(p.Row().selector()->itemText(iCount - 1), QStringLiteral("Mine"));
    // Both values are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(p.m_cWidget.palette(iCount - 1).colours[0].r, 1.5f);
    EXPECT_EQ(p.m_cWidget.palette(iCount - 1).colours[0].g, -0.25f);
    EXPECT_EQ(AnsweringChoosers::s_aAsked.back().m_sFilter, QStringLiteral("Palette file (*);;Adobe Palette (*.aco)"));
    EXPECT_EQ(AnsweringChoosers::s_aAsked.back().m_sCaption, QStringLiteral("Load Palette"));
    Write(sFile, "Tavrin Palette\n1\n1\n0 0 1 0 1\n");
    // The default palette is made current first, so the load has to select the replaced palette
    // again itself.
    p.Row().setCurrentIndex(0);
    p.Load(sFile);
    EXPECT_EQ(p.m_cWidget.paletteCount(), iCount) << "no second item";
    EXPECT_EQ(p.Row().currentIndex(), iCount - 1);
    EXPECT_EQ(Rgb(p.Well().cellColor(0, 0)), QColor(Qt::green));
}

namespace {

/// A colour-swatch file: version, count, then records (with names in version 2).
struct AcoRecord
{
    // Five 16-bit words, 10 bytes in a file. A negative component is stored in two's complement:
    // -3000 becomes 62536.
    quint16 iSpace;
    quint16 w[4];
};

// QDataStream writes the high byte first by default, the byte order of these files. A record takes
// 10 bytes in version 1 and 10 + 4 + 7 * 2 = 28 in version 2, where the name's length counts its
// closing zero. iCount is passed apart from the records, so a test can make the two disagree.
QByteArray Aco(quint16 iVersion, quint16 iCount, const std::vector<AcoRecord> &aRecords)
{
    QByteArray aBytes;
    QDataStream cStream(&aBytes, QIODevice::WriteOnly);
    cStream << iVersion << iCount;
    for (const AcoRecord &r : aRecords)
    {
        cStream << r.iSpace << r.w[0] << r.w[1] << r.w[2] << r.w[3];
        if (iVersion == 2)
        {
            const QString sName = QStringLiteral("Swatch");
            cStream << quint32(sName.size() + 1);
            for (QChar c : sName)
                cStream << quint16(c.unicode());
            cStream << quint16(0);
        }
    }
    return aBytes;
}

} // namespace

TEST(QorvtPaletteFiles, SwatchFilesAreDecoded)
{
    Palettes p;
    // RGB words run from 0 to 65535 for 0 to 1. CMYK is inverted, with 65535 for no ink, so the
    // single 0 is full magenta. Lightness and grey ink run to 10000: 10000 is L 100, and 2500
    // leaves 1 - 0.25 = 0.75. A record in an unknown space becomes white and keeps its place, so
    // later records do not move up.
    const std::vector<AcoRecord> aRecords = {
        {0, {65535, 32768, 0, 0}},      // RGB
        {1, {16384, 65535, 65535, 0}},  // HSB: a quarter turn, 90 degrees
        {2, {65535, 0, 65535, 65535}},  // CMYK: full magenta only
        {7, {10000, 0, 0, 0}},          // Lab white
        {8, {2500, 0, 0, 0}},           // grey, 25 % ink
        {3, {1, 2, 3, 4}},              // unknown space
        {7, {5000, quint16(qint16(8000)), quint16(qint16(-3000)), 0}},
    };
    struct Expected
    {
        float r, g, b;
    };
    // One entry fewer than there are records: the last Lab colour is checked by limits further
    // down, not by exact values.
    const Expected aExpected[] = {{1, 32768.f / 65535.f, 0}, {0.5f, 1, 0}, {1, 0, 1}, {1, 1, 1}, {0.75f, 0.75f, 0.75f},
                                  {1, 1, 1}};
    // Both versions must give the same colours, which shows that the names in version 2 are
    // stepped over correctly; a wrong length would spoil the records after the first.
    for (quint16 iVersion : {quint16(1), quint16(2)})
    {
        const QString sFile = p.File(QStringLiteral("v%1.aco").arg(iVersion));
        Write(sFile, Aco(iVersion, quint16(aRecords.size()), aRecords));
        ASSERT_TRUE(p.m_cWidget.loadAcoPalette(sFile, -1));
        const QorvtPaletteData &d = p.m_cWidget.palette(p.m_cWidget.paletteCount() - 1);
        for (std::size_t i = 0; i < std::size(aExpected); ++i)
            ExpectColour(d.colours[i], aExpected[i].r, aExpected[i].g, aExpected[i].b, 1,
                         QStringLiteral("version %1 record %2").arg(iVersion).arg(i));
        // L 50, a 80, b −30: a strong pink-magenta, each component kept in 0..1.
        const QorvtColor &cLab = d.colours[6];
        EXPECT_GT(cLab.r, 0.7f);
        EXPECT_LT(cLab.g, 0.1f);
        EXPECT_GT(cLab.b, 0.5f);
        ExpectWhiteFrom(d, int(aRecords.size()));
    }

    // A version-1 section followed by its version-2 section: the first is read.
    const std::vector<AcoRecord> aRed = {{0, {65535, 0, 0, 0}}};
    const std::vector<AcoRecord> aBlue = {{0, {0, 0, 65535, 0}}};
    // The two sections hold different colours, so the result tells which one was read. White from
    // entry 1 on shows that the second is not appended either.
    Write(p.File("both.aco"), Aco(1, 1, aRed) + Aco(2, 1, aBlue));
    ASSERT_TRUE(p.m_cWidget.loadAcoPalette(p.File("both.aco"), -1));
    ExpectColour(p.m_cWidget.palette(p.m_cWidget.paletteCount() - 1).colours[0], 1, 0, 0, 1, "version 1 first");
    ExpectWhiteFrom(p.m_cWidget.palette(p.m_cWidget.paletteCount() - 1), 1);

    // A count above 256 reads 256.
    Write(p.File("many.aco"), Aco(1, 300, std::vector<AcoRecord>(300, aRed[0])));
    // Entry 255 is the last one a palette has; the other 44 records are left unread.
    ASSERT_TRUE(p.m_cWidget.loadAcoPalette(p.File("many.aco"), -1));
    ExpectColour(p.m_cWidget.palette(p.m_cWidget.paletteCount() - 1).colours[255], 1, 0, 0, 1, "record 255");

    // A file that cannot be read whole is refused and adds no palette: every cut of a file of
    // three records in each version, no records, a name longer than the file.
    std::vector<std::pair<QString, QByteArray>> aDamaged = {
        {QStringLiteral("one byte"), QByteArray("\x00", 1)},
        {QStringLiteral("count 0"), Aco(1, 0, {})},
    };
    for (quint16 iVersion : {quint16(1), quint16(2)})
    {
        const QByteArray aThree = Aco(iVersion, 3, std::vector<AcoRecord>(3, aRed[0]));
        // The cuts stop while at least 5 bytes remain, so the 4-byte header stays whole and the
        // damage falls in the records. In version 1 the file has 34 bytes, and cuts of 1 to 29
        // leave 33 down to 5.
        for (qsizetype iCut = 1; iCut < aThree.size() - 4; ++iCut)
            aDamaged.push_back({QStringLiteral("version %1 cut by %2").arg(iVersion).arg(iCut), aThree.chopped(iCut)});
    }
    QByteArray aLongName = Aco(2, 1, aRed);
    // 4 bytes of header and 10 of record come before the name's length, which is replaced at
    // offset 14. The reader has to refuse a length the file cannot hold.
    aLongName.replace(4 + 10, 4, QByteArray("\xff\xff\xff\xff", 4));
    aDamaged.push_back({QStringLiteral("name length 0xFFFFFFFF"), aLongName});
    for (const auto &[sWhat, aBytes] : aDamaged)
    {
        Write(p.File("damaged.aco"), aBytes);
        const int iBefore = p.m_cWidget.paletteCount();
        EXPECT_FALSE(p.m_cWidget.loadAcoPalette(p.File("damaged.aco"), -1)) << sWhat.toStdString();
        EXPECT_EQ(p.m_cWidget.paletteCount(), iBefore) << sWhat.toStdString();
    }

    // With a swatch palette current, Save proposes a text palette beside it.
    p.Load(p.File("both.aco"));
    // The empty answer cancels the save, but the chooser has already recorded the proposed start
    // by then.
    p.Save(QString());
    // The proposal keeps the folder and the base name and changes .aco to .pal. The canonical path
    // is needed because the temporary folder may be reached through a symbolic link.
    EXPECT_EQ(AnsweringChoosers::s_aAsked.back().m_sStart, QDir(p.m_cFolder.path()).canonicalPath() + "/both.pal");
}
