// The layer model: shape, reading and writing cells, flags, rows, name search and the drag
// payload.
#include "gui/layers/LayerItem.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "mesh/Layer3D.h"
#include "mesh/XLayer.h"

#include "GuiApplication.h"
#include "IconFolder.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include "Geometry.h"

#include <QtCore/QMimeData>
#include <QtCore/QTranslator>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Appends a row of the kind and name at the end of the parent's rows, as the panel does.
QModelIndex AddRow(LayerModel &cModel, const QModelIndex &cParent, LayerItemKind eKind, const QString &sName)
{
    // The row count before the insert is the new row's position. The returned index is a plain
    // one, good only until rows before it are added or removed.
    const int iRow = cModel.rowCount(cParent);
    EXPECT_TRUE(cModel.insertRow(iRow, cParent));
    const QModelIndex cRow = cModel.index(iRow, 0, cParent);
    cModel.setData(cRow, sName, Qt::DisplayRole);
    // A new row starts as a channel, so the kind has to be written for a layer, mask or geometry
    // row to behave as one.
    cModel.setData(cRow, int(eKind), Qt::UserRole);
    return cRow;
}

/// Channels "Color" and "Specular", two layers each, and one mask on the first layer.
void FillPaint(LayerModel &cModel)
{
    for (const QString &sChannel : {QStringLiteral("Color"), QStringLiteral("Specular")})
    {
        const QModelIndex cChannel = AddRow(cModel, QModelIndex(), KindChannel, sChannel);
        const QModelIndex cFirst = AddRow(cModel, cChannel, KindLayer, sChannel + QStringLiteral(" 1"));
        AddRow(cModel, cChannel, KindLayer, sChannel + QStringLiteral(" 2"));
        AddRow(cModel, cFirst, KindMask, QStringLiteral("Mask"));
        // This is column 4 of the first layer. The edit role stores the blend mode itself, which
        // is kept apart from the text shown for it.
        cModel.setData(cModel.index(0, 4, cChannel), QStringLiteral("Multiply"), Qt::EditRole);
    }
}

/// Three layers and the geometry row.
void FillSculpt(LayerModel &cModel)
{
    for (const QString &sName : {QStringLiteral("Crease"), QStringLiteral("Fold"), QStringLiteral("Pore")})
    {
        const QModelIndex cRow = AddRow(cModel, QModelIndex(), KindLayer, sName);
        cModel.setData(cRow.siblingAtColumn(4), 1);
    }
    AddRow(cModel, QModelIndex(), KindGeometry, QStringLiteral("Body"));
}

/// A model whose test may make an index without item.
class ProbeModel : public LayerModel
{
public:
    using LayerModel::LayerModel;
    // createIndex is protected, so a subclass is needed to call it. The result counts as valid to
    // Qt, as row, column and model are set, but it carries no item, which is the case the model
    // must catch itself.
    QModelIndex IndexWithoutItem(int iRow, int iColumn) const { return createIndex(iRow, iColumn, nullptr); }
};

/// Collects the model's debug output while it lives.
class DebugCapture
{
public:
    // The pointer is set before the handler is installed, as a message could arrive at once and
    // Handle uses the pointer unchecked. The destructor undoes the two in reverse order. One
    // capture may live at a time, because they share the static pointer.
    DebugCapture() { s_pCurrent = this, m_pPrevious = qInstallMessageHandler(&Handle); }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_pPrevious);
        s_pCurrent = nullptr;
    }
    QStringList m_aLines;

private:
    static void Handle(QtMsgType, const QMessageLogContext &, const QString &sText) { s_pCurrent->m_aLines << sText; }
    static inline DebugCapture *s_pCurrent = nullptr;
    QtMessageHandler m_pPrevious;
};

/// Records the context and disambiguation of each text it is asked for, and translates
/// nothing.
class RecordingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *pContext, const char *pText, const char *pDisambiguation, int) const override
    {
        // The three parts are put in by one call, so a %1 inside the recorded text stays as it is;
        // chained calls would replace it. With no disambiguation the entry ends in a bare bar, as
        // in "LayerModel|<br>Level %1|".
        m_aAsked << QStringLiteral("%1|%2|%3")
                        .arg(QLatin1String(pContext), QString::fromUtf8(pText), QString::fromUtf8(pDisambiguation));
        return QString();
    }
    mutable QStringList m_aAsked;
};

class LayerModelTest : public testing::Test
{
protected:
    // This body runs after the models are built, which works because they are not widgets. The
    // tests need the application later, for icons, pixmaps and translators.
    LayerModelTest() { GuiApplication(); }

    ServiceFixture m_cServices;
    // The paint model has 10 columns and the sculpt model 5. Column 4 is the blend mode in the
    // first and the locked level in the second.
    LayerModel m_cPaint{LayerModel::SystemPaint};
    LayerModel m_cSculpt{LayerModel::SystemSculpt};
};

} // namespace

TEST_F(LayerModelTest, TesterFindsNothingWhileRowsAreInsertedWrittenRemovedAndCleared)
{
    // Each tester follows its model's signals and checks parents, indexes and counts after
    // changes. Fatal mode ends the program at the first mistake, so the steps below need few
    // checks of their own. The testers are attached while the models are empty, to cover the first
    // insert as well.
    QAbstractItemModelTester cPaintTester(&m_cPaint, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester cSculptTester(&m_cSculpt, QAbstractItemModelTester::FailureReportingMode::Fatal);
    FillPaint(m_cPaint);
    FillSculpt(m_cSculpt);
    // Writes the same text to every column of the first layer in "Specular", so columns that hold
    // numbers have to convert it.
    for (int iColumn = 0; iColumn < m_cPaint.columnCount(); ++iColumn)
        m_cPaint.setData(m_cPaint.index(0, iColumn, m_cPaint.index(1, 0)), QStringLiteral("7"));
    EXPECT_TRUE(m_cPaint.removeRows(0, 1, m_cPaint.index(0, 0)));
    EXPECT_TRUE(m_cSculpt.removeRows(1, 2));
    m_cPaint.clear();
    m_cSculpt.clear();
    EXPECT_EQ(m_cPaint.rowCount(), 0);
    EXPECT_EQ(m_cSculpt.rowCount(), 0);
}

TEST_F(LayerModelTest, ShapeFollowsTheRowsAndChildrenHangUnderColumnZero)
{
    EXPECT_EQ(m_cPaint.rowCount(), 0);
    EXPECT_FALSE(m_cPaint.index(0, 0).isValid());
    // An empty model accepts an insert at row 0 only.
    EXPECT_FALSE(m_cPaint.insertRows(1, 1)) << "past the end of an empty model";
    FillPaint(m_cPaint);
    FillSculpt(m_cSculpt);
    const QModelIndex cChannel = m_cPaint.index(0, 0);
    const QModelIndex cLayer = m_cPaint.index(0, 0, cChannel);

    for (const QModelIndex &cParent : {QModelIndex(), cChannel, cLayer, m_cPaint.index(1, 3)})
    {
        EXPECT_EQ(m_cPaint.columnCount(cParent), 10);
        EXPECT_EQ(m_cSculpt.columnCount(cParent), 5);
    }
    EXPECT_EQ(m_cPaint.rowCount(), 2);
    EXPECT_EQ(m_cPaint.rowCount(cChannel), 2);
    EXPECT_EQ(m_cPaint.rowCount(cLayer), 1);
    EXPECT_EQ(m_cPaint.rowCount(m_cPaint.index(0, 3)), 0) << "children hang under column 0 only";
    EXPECT_EQ(m_cSculpt.rowCount(), 4);

    // These lie just outside the range: columns 10 and -1, rows 2 and -1, and column 5 in the
    // sculpt model. Row 1 under the first layer fails because that layer has a single mask.
    EXPECT_FALSE(m_cPaint.index(0, 10).isValid());
    EXPECT_FALSE(m_cPaint.index(0, -1).isValid());
    EXPECT_FALSE(m_cSculpt.index(0, 5).isValid());
    EXPECT_FALSE(m_cPaint.index(2, 0).isValid());
    EXPECT_FALSE(m_cPaint.index(-1, 0).isValid());
    EXPECT_FALSE(m_cPaint.index(1, 0, cLayer).isValid());
    EXPECT_FALSE(m_cPaint.index(0, 0, m_cPaint.index(0, 2)).isValid());
    EXPECT_TRUE(m_cSculpt.index(3, 4).isValid());

    EXPECT_FALSE(m_cPaint.parent(cChannel).isValid());
    EXPECT_FALSE(m_cPaint.parent(QModelIndex()).isValid());
    // From the inside out: the second channel, its first layer, and column 5 of that layer's mask.
    // The parent comes back in column 0, although the cell itself is in column 5.
    const QModelIndex cMask = m_cPaint.index(0, 5, m_cPaint.index(0, 0, m_cPaint.index(1, 0)));
    EXPECT_EQ(m_cPaint.parent(cMask), m_cPaint.index(0, 0, m_cPaint.index(1, 0)));
    EXPECT_EQ(m_cPaint.parent(m_cPaint.index(1, 7, cChannel)), cChannel);
    EXPECT_FALSE(m_cPaint.removeColumns(0, 1));
}

TEST_F(LayerModelTest, CellsReadByKindColumnAndRole)
{
    const QModelIndex cChannel = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
    const QModelIndex cLayer = AddRow(m_cPaint, cChannel, KindLayer, QStringLiteral("Base"));
    const QModelIndex cMask = AddRow(m_cPaint, cLayer, KindMask, QStringLiteral("Mask"));
    const QModelIndex cSculpt = AddRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Crease"));
    const QModelIndex cGeometry = AddRow(m_cSculpt, QModelIndex(), KindGeometry, QStringLiteral("Body"));
    // The channel gets the same values as the layer and the mask. Its invalid answers in the table
    // below therefore come from its kind and not from missing data.
    for (const QModelIndex &cRow : {cChannel, cLayer, cMask})
    {
        m_cPaint.setData(cRow.siblingAtColumn(1), true);
        m_cPaint.setData(cRow.siblingAtColumn(2), 1);
        m_cPaint.setData(cRow.siblingAtColumn(3), 37.5);
        m_cPaint.setData(cRow.siblingAtColumn(5), QStringLiteral("Diffuse"));
        m_cPaint.setData(cRow.siblingAtColumn(6), QStringLiteral("2048"));
        m_cPaint.setData(cRow.siblingAtColumn(7), 8);
        m_cPaint.setData(cRow.siblingAtColumn(8), QStringLiteral("RGBA"));
        m_cPaint.setData(cRow.siblingAtColumn(9), QStringLiteral("tif"));
    }
    // The layer gets a blend mode alone, the mask also a shown text. So the layer reads "Overlay"
    // in both roles, and the mask reads "Screen (shown)" even in the edit role.
    m_cPaint.setData(cLayer.siblingAtColumn(4), QStringLiteral("Overlay"), Qt::EditRole);
    m_cPaint.setData(cMask.siblingAtColumn(4), QStringLiteral("Screen"), Qt::EditRole);
    m_cPaint.setData(cMask.siblingAtColumn(4), QStringLiteral("Screen (shown)"), Qt::DisplayRole);
    m_cSculpt.setData(cSculpt.siblingAtColumn(3), 12.5);
    m_cSculpt.setData(cSculpt.siblingAtColumn(4), 2);
    // Written to a geometry row, yet the table expects no strength back for this kind.
    m_cSculpt.setData(cGeometry.siblingAtColumn(3), 50.0);

    // No level is written here, so this row gives the answer for a layer without a locked level.
    // Its strength of 100.0 checks that ".0" is dropped.
    const QModelIndex cUnleveled = AddRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Fold"));
    m_cSculpt.setData(cUnleveled.siblingAtColumn(3), 100.0);

    struct Case
    {
        QModelIndex m_cRow;
        int m_iColumn;
        int m_iRole;
        QVariant m_cExpected;
    };
    const int ed = Qt::EditRole, di = Qt::DisplayRole;
    const Case aCases[] = {
        // Strength shows with one decimal, without ".0"; a mask answers the float itself.
        {cUnleveled, 3, di, QStringLiteral("100")},
        {cLayer, 3, di, QStringLiteral("37.5")},
        {cSculpt, 3, di, QStringLiteral("12.5")},
        {cLayer, 3, ed, QVariant(37.5f)},
        {cMask, 3, di, QVariant(37.5f)},
        {cGeometry, 3, di, QVariant()},
        {cGeometry, 3, ed, QVariant()},
        // A channel answers its first three columns only.
        {cChannel, 0, di, QStringLiteral("Color")},
        {cChannel, 1, ed, true},
        {cChannel, 2, ed, 1},
        {cChannel, 3, ed, QVariant()},
        {cChannel, 9, di, QVariant()},
        // Sculpt column 4 is the locked level, invalid when none.
        {cSculpt, 4, ed, 2},
        {cUnleveled, 4, ed, QVariant()},
        // Paint column 4: the shown mode text, else the blend mode the panel wrote.
        {cLayer, 4, di, QStringLiteral("Overlay")},
        {cLayer, 4, ed, QStringLiteral("Overlay")},
        {cMask, 4, ed, QStringLiteral("Screen (shown)")},
        {cLayer, 5, ed, QStringLiteral("Diffuse")},
        {cLayer, 6, ed, QStringLiteral("2048")},
        {cLayer, 7, ed, 8},
        {cLayer, 8, ed, QStringLiteral("RGBA")},
        {cLayer, 9, ed, QStringLiteral("tif")},
        {cLayer, 1, ed, true},
        {cLayer, 2, ed, 1},
        // What's-this and accessible texts read like the edit role.
        {cLayer, 3, Qt::WhatsThisRole, QVariant(37.5f)},
        {cLayer, 0, Qt::AccessibleTextRole, QStringLiteral("Base")},
        {cSculpt, 4, Qt::AccessibleDescriptionRole, 2},
        // The kind in every column; the status tip and unlisted roles are invalid.
        {cMask, 7, Qt::UserRole, int(KindMask)},
        {cGeometry, 0, Qt::UserRole, int(KindGeometry)},
        {cChannel, 9, Qt::UserRole, int(KindChannel)},
        {cLayer, 0, Qt::StatusTipRole, QVariant()},
        {cLayer, 0, Qt::FontRole, QVariant()},
        {cLayer, 0, Qt::TextAlignmentRole, QVariant()},
        {cLayer, 0, Qt::CheckStateRole, QVariant()},
        {cLayer, 0, Qt::UserRole + 1, QVariant()},
    };
    for (const Case &c : aCases)
    {
        const QVariant cValue = c.m_cRow.model()->data(c.m_cRow.siblingAtColumn(c.m_iColumn), c.m_iRole);
        const QString sWhere = QStringLiteral("%1 column %2 role %3")
                                   .arg(c.m_cRow.data().toString())
                                   .arg(c.m_iColumn)
                                   .arg(c.m_iRole);
        EXPECT_EQ(cValue, c.m_cExpected) << sWhere.toStdString();
        // QVariant equality converts between number types, so a double 37.5 would pass for the
        // float 37.5. Comparing the types as well tells them apart.
        EXPECT_EQ(cValue.metaType(), c.m_cExpected.metaType()) << sWhere.toStdString();
    }
    EXPECT_FALSE(m_cPaint.data(QModelIndex(), Qt::UserRole).isValid());
}

TEST_F(LayerModelTest, ToolTipsListSizeBitsFormatOrLevel)
{
    const QModelIndex cChannel = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
    // No bits are written for this row, so the 16 in its tip is the default. The size text "2048"
    // appears twice, as 2048x2048, from a single stored value.
    const QModelIndex cBase = AddRow(m_cPaint, cChannel, KindLayer, QStringLiteral("Base"));
    m_cPaint.setData(cBase.siblingAtColumn(6), QStringLiteral("2048"));
    m_cPaint.setData(cBase.siblingAtColumn(9), QStringLiteral("tif"));
    // For the format ptex the pixel size is left out of the tip, although 512 is stored.
    const QModelIndex cPtex = AddRow(m_cPaint, cChannel, KindLayer, QStringLiteral("Faces"));
    m_cPaint.setData(cPtex.siblingAtColumn(6), QStringLiteral("512"));
    m_cPaint.setData(cPtex.siblingAtColumn(7), 8);
    m_cPaint.setData(cPtex.siblingAtColumn(9), QStringLiteral("ptex"));
    // A mask without a file format in column 9 gets no "Save as" part.
    const QModelIndex cUnsaved = AddRow(m_cPaint, cBase, KindMask, QStringLiteral("Mask"));
    m_cPaint.setData(cUnsaved.siblingAtColumn(6), QStringLiteral("1024"));
    const QModelIndex cCrease = AddRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Crease"));
    m_cSculpt.setData(cCrease.siblingAtColumn(4), 2);
    const QModelIndex cFold = AddRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Fold"));
    const QModelIndex cBody = AddRow(m_cSculpt, QModelIndex(), KindGeometry, QStringLiteral("Body"));

    RecordingTranslator cTranslator;
    // Installed before the tips are read, since the model asks for its texts when a tip is
    // requested.
    QCoreApplication::installTranslator(&cTranslator);
    const struct
    {
        QModelIndex m_cRow;
        QVariant m_cTip;
    } aCases[] = {
        {cBase, QStringLiteral("Base<br>2048x2048 pixels<br>16 bits per channel<br>Save as: TIF")},
        {cPtex, QStringLiteral("Faces<br>8 bits per channel<br>Save as: PTEX")},
        {cUnsaved, QStringLiteral("Mask<br>1024x1024 pixels<br>16 bits per channel")},
        {cCrease, QStringLiteral("Crease<br>Level 2")},
        {cFold, QStringLiteral("Fold")},
        {cBody, QStringLiteral("Body")},
        {cChannel, QVariant()},
    };
    for (const auto &c : aCases)
        for (int iColumn : {0, 3, 4})
            EXPECT_EQ(c.m_cRow.siblingAtColumn(iColumn).data(Qt::ToolTipRole), c.m_cTip)
                << c.m_cRow.data().toString().toStdString() << " column " << iColumn;
    QCoreApplication::removeTranslator(&cTranslator);
    // The model passes a hint for translators with this text, so the entry has a third part. The
    // two below have none and end in the bar.
    EXPECT_TRUE(cTranslator.m_aAsked.contains(QStringLiteral("LayerModel|<br>Save as: %1|Please swap if necessary")));
    EXPECT_TRUE(cTranslator.m_aAsked.contains(QStringLiteral("LayerModel|<br>%1x%1 pixels|")));
    EXPECT_TRUE(cTranslator.m_aAsked.contains(QStringLiteral("LayerModel|<br>Level %1|")));
}

TEST_F(LayerModelTest, DecorationsComeFromTheIconFilesAndMissingFilesGiveNullPictures)
{
    IconFolder cIcons;
    // The colour of a loaded picture shows which file it came from. Red is used twice, for the
    // paint and the sculpt layer, which are never compared with each other.
    cIcons.Add(QStringLiteral("channel.png"), Qt::yellow);
    cIcons.Add(QStringLiteral("object_paintLayer.png"), Qt::red);
    cIcons.Add(QStringLiteral("object_sculptLayer.png"), Qt::red);
    cIcons.Add(QStringLiteral("object_sculptLayerDisabled.png"), Qt::blue);
    cIcons.Add(QStringLiteral("lockSmall.png"), Qt::black);
    cIcons.Add(QStringLiteral("soloVisibility.png"), Qt::magenta);
    cIcons.Add(QStringLiteral("visibilityOn.png"), Qt::green);
    cIcons.Add(QStringLiteral("visibilityOff.png"), Qt::gray);

    const QModelIndex cChannel = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
    m_cPaint.setData(cChannel, QStringLiteral("Icons/channel.png"), Qt::DecorationRole);
    const QModelIndex cLayer = AddRow(m_cPaint, cChannel, KindLayer, QStringLiteral("Base"));
    m_cPaint.setData(cLayer, QStringLiteral("Icons/object_paintLayer.png"), Qt::DecorationRole);
    // No layer link: the sculpt row is disabled and shows the disabled variant.
    const QModelIndex cSculpt = AddRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Crease"));
    // The stored path names the red picture, but the row has to show the blue one.
    m_cSculpt.setData(cSculpt, QStringLiteral("Icons/object_sculptLayer.png"), Qt::DecorationRole);
    const QModelIndex cMissing = AddRow(m_cPaint, cChannel, KindMask, QStringLiteral("Mask"));
    m_cPaint.setData(cMissing, QStringLiteral("Icons/none.png"), Qt::DecorationRole);

    // Accepts both forms the model returns, a pixmap or an icon. A null picture gives an invalid
    // colour, which the visibility table uses to mean no picture.
    const auto Colour = [](const QVariant &cValue) {
        const QPixmap cPixmap =
            cValue.metaType() == QMetaType::fromType<QIcon>() ? cValue.value<QIcon>().pixmap(8, 8) : cValue.value<QPixmap>();
        return cPixmap.isNull() ? QColor() : QColor(cPixmap.toImage().pixel(2, 2));
    };
    const QVariant cChannelIcon = cChannel.data(Qt::DecorationRole);
    EXPECT_EQ(cChannelIcon.metaType(), QMetaType::fromType<QPixmap>());
    EXPECT_EQ(Colour(cChannelIcon), QColor(Qt::yellow));
    const QVariant cLayerIcon = cLayer.data(Qt::DecorationRole);
    EXPECT_EQ(cLayerIcon.metaType(), QMetaType::fromType<QIcon>());
    EXPECT_EQ(Colour(cLayerIcon), QColor(Qt::red));
    EXPECT_EQ(Colour(cSculpt.data(Qt::DecorationRole)), QColor(Qt::blue));
    const QVariant cMissingIcon = cMissing.data(Qt::DecorationRole);
    // A missing file still yields an icon, only an empty one, so the type is the same as for a
    // file that exists.
    EXPECT_EQ(cMissingIcon.metaType(), QMetaType::fromType<QIcon>());
    EXPECT_TRUE(cMissingIcon.value<QIcon>().isNull());

    // The lock cell has a picture only while the row is locked.
    EXPECT_FALSE(cLayer.siblingAtColumn(1).data(Qt::DecorationRole).isValid()) << "unlocked";
    m_cPaint.setData(cLayer.siblingAtColumn(1), true);
    EXPECT_EQ(Colour(cLayer.siblingAtColumn(1).data(Qt::DecorationRole)), QColor(Qt::black));
    // 2 is solo, 1 is shown and 0 is hidden, each with its own picture. Values outside that range,
    // 3 and -1, give no picture at all.
    const struct
    {
        int m_iVisibility;
        QColor m_cColour;
    } aVisibility[] = {{2, Qt::magenta}, {1, Qt::green}, {0, Qt::gray}, {3, QColor()}, {-1, QColor()}};
    for (const auto &c : aVisibility)
    {
        m_cPaint.setData(cLayer.siblingAtColumn(2), c.m_iVisibility);
        const QVariant cValue = cLayer.siblingAtColumn(2).data(Qt::DecorationRole);
        EXPECT_EQ(cValue.isValid(), c.m_cColour.isValid()) << c.m_iVisibility;
        EXPECT_EQ(Colour(cValue), c.m_cColour) << c.m_iVisibility;
    }
    EXPECT_FALSE(cLayer.siblingAtColumn(3).data(Qt::DecorationRole).isValid());

    // Without the files every picture is null, and nothing fails.
    QDir::setCurrent(QDir::tempPath());
    // The paths are relative, so leaving the icon folder puts the files out of reach. Pictures
    // loaded before must not come back, so the model has to look for the file on each request.
    EXPECT_TRUE(cChannel.data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_TRUE(cLayer.siblingAtColumn(1).data(Qt::DecorationRole).value<QPixmap>().isNull());
    EXPECT_TRUE(cSculpt.data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(LayerModelTest, WritesByRoleAndColumn)
{
    const QModelIndex cChannel = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
    const QModelIndex cLayer = AddRow(m_cPaint, cChannel, KindLayer, QStringLiteral("Base"));
    const QModelIndex cSculpt = AddRow(m_cSculpt, QModelIndex(), KindLayer, QStringLiteral("Crease"));

    struct Case
    {
        const char *m_pWhat;
        QModelIndex m_cCell;
        // Some values are given in another type and read back converted: level "3" as 3, size 4096
        // as "4096", bits "32" as 32 and locked 1 as true.
        QVariant m_cValue;
        int m_iRole;
        bool m_bAccepted;
        int m_iReadRole; ///< the role the written value reads back under
        QVariant m_cRead;
    };
    // Column 4 keeps two texts. "Multiply", written as blend mode, reads back in the display role
    // at first. Once "Multiplizieren" is written as shown text it wins, and a later "Screen" under
    // the edit role does not show.
    const int di = Qt::DisplayRole, ed = Qt::EditRole, de = Qt::DecorationRole;
    // The cases share cells and run in order. The strength 62.25 written early is read again after
    // the stray decoration, the refused tool tip finds the name "Top" still there, and the refused
    // user role finds the mask kind. Moving a case can change what later ones read.
    const Case aCases[] = {
        {"name", cLayer, QStringLiteral("Top"), ed, true, di, QStringLiteral("Top")},
        {"locked", cLayer.siblingAtColumn(1), 1, di, true, ed, true},
        {"visibility", cLayer.siblingAtColumn(2), 2, ed, true, ed, 2},
        {"strength as float", cLayer.siblingAtColumn(3), 62.25, ed, true, ed, QVariant(62.25f)},
        {"sculpt level", cSculpt.siblingAtColumn(4), QStringLiteral("3"), di, true, ed, 3},
        {"blend mode, edit role", cLayer.siblingAtColumn(4), QStringLiteral("Multiply"), ed, true, di,
         QStringLiteral("Multiply")},
        {"mode text, display role", cLayer.siblingAtColumn(4), QStringLiteral("Multiplizieren"), di, true, ed,
         QStringLiteral("Multiplizieren")},
        {"blend mode kept apart", cLayer.siblingAtColumn(4), QStringLiteral("Screen"), ed, true, ed,
         QStringLiteral("Multiplizieren")},
        {"render as", cLayer.siblingAtColumn(5), QStringLiteral("Diffuse"), ed, true, ed, QStringLiteral("Diffuse")},
        {"size", cLayer.siblingAtColumn(6), 4096, ed, true, ed, QStringLiteral("4096")},
        {"bits", cLayer.siblingAtColumn(7), QStringLiteral("32"), ed, true, ed, 32},
        {"format", cLayer.siblingAtColumn(8), QStringLiteral("RGB"), ed, true, ed, QStringLiteral("RGB")},
        {"path", cLayer.siblingAtColumn(9), QStringLiteral("png"), ed, true, ed, QStringLiteral("png")},
        // A channel is never soloed, but the write is still answered.
        {"channel solo", cChannel.siblingAtColumn(2), 2, ed, true, ed, 0},
        {"channel shown", cChannel.siblingAtColumn(2), 1, di, true, ed, 1},
        {"decoration in column 0", cLayer, QStringLiteral("Icons/a.png"), de, true, -1, QVariant()},
        {"decoration elsewhere changes nothing", cLayer.siblingAtColumn(3), QStringLiteral("x"), de, true, ed,
         QVariant(62.25f)},
        {"kind in any column", cLayer.siblingAtColumn(8), int(KindMask), Qt::UserRole, true, Qt::UserRole,
         int(KindMask)},
        {"tool tip refused", cLayer, QStringLiteral("tip"), Qt::ToolTipRole, false, di, QStringLiteral("Top")},
        {"check state refused", cLayer, Qt::Checked, Qt::CheckStateRole, false, -1, QVariant()},
        {"user role + 1 refused", cLayer, 1, Qt::UserRole + 1, false, Qt::UserRole, int(KindMask)},
    };
    for (const Case &c : aCases)
    {
        // An index gives its model as const only, so the cast is needed to write through it.
        auto *pModel = const_cast<QAbstractItemModel *>(c.m_cCell.model());
        QSignalSpy cChanges(pModel, &QAbstractItemModel::dataChanged);
        EXPECT_EQ(pModel->setData(c.m_cCell, c.m_cValue, c.m_iRole), c.m_bAccepted) << c.m_pWhat;
        // An accepted write sends exactly one signal, even when the value does not take effect, as
        // for a channel set to solo. A refused one sends none.
        EXPECT_EQ(cChanges.count(), c.m_bAccepted ? 1 : 0) << c.m_pWhat;
        if (c.m_bAccepted && !cChanges.isEmpty())
        {
            EXPECT_EQ(cChanges[0][0].value<QModelIndex>(), c.m_cCell) << c.m_pWhat;
            EXPECT_EQ(cChanges[0][1].value<QModelIndex>(), c.m_cCell) << c.m_pWhat;
        }
        // A read role of -1 marks cases with nothing to read back.
        if (c.m_iReadRole >= 0)
        {
            EXPECT_EQ(c.m_cCell.data(c.m_iReadRole), c.m_cRead) << c.m_pWhat;
        }
    }

    // An index without item: a debug line and a refusal.
    ProbeModel cProbe(LayerModel::SystemPaint);
    // Row 0 must exist, so that the index is in range and the missing item is the only thing wrong
    // with it.
    AddRow(cProbe, QModelIndex(), KindChannel, QStringLiteral("Color"));
    QSignalSpy cProbeChanges(&cProbe, &QAbstractItemModel::dataChanged);
    DebugCapture cDebug;
    EXPECT_FALSE(cProbe.setData(cProbe.IndexWithoutItem(0, 0), QStringLiteral("x")));
    EXPECT_EQ(cDebug.m_aLines, QStringList{QStringLiteral("error setting data: item is null")});
    EXPECT_FALSE(cProbe.data(cProbe.IndexWithoutItem(0, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(m_cPaint.setData(QModelIndex(), QStringLiteral("x")));
    EXPECT_EQ(cProbeChanges.count(), 0);
}

TEST_F(LayerModelTest, FlagsFollowKindColumnAndTheLockedLevel)
{
    const std::unique_ptr<XSubdivisionLevel> pActive = MakeLevel(Grid(1, 1));
    // The second level exists only to differ from the active one; a layer locked to it cannot be
    // used for now.
    const std::unique_ptr<XSubdivisionLevel> pOther = MakeLevel(Grid(2, 1));
    Geometry cGeometry;
    cGeometry.m_pActiveLevel.SetValue(pActive.get(), Attribute::tfSilent);
    Layer3D cUnlocked, cOnActive, cOnOther;
    cOnActive.m_pLock.SetValue(pActive.get(), Attribute::tfSilent);
    cOnOther.m_pLock.SetValue(pOther.get(), Attribute::tfSilent);
    XLayer cPlain;
    m_cServices.m_cInterface.SetActiveGeometry(&cGeometry);

    const auto SculptRow = [this](const QString &sName, Layer *pLayer) {
        const QModelIndex cRow = AddRow(m_cSculpt, QModelIndex(), KindLayer, sName);
        m_cSculpt.setLayer(cRow, pLayer);
        return cRow;
    };
    const QModelIndex cUnlockedRow = SculptRow(QStringLiteral("unlocked"), &cUnlocked);
    const QModelIndex cOnActiveRow = SculptRow(QStringLiteral("on active"), &cOnActive);
    const QModelIndex cOnOtherRow = SculptRow(QStringLiteral("on other"), &cOnOther);
    const QModelIndex cPlainRow = SculptRow(QStringLiteral("plain"), &cPlain);
    const QModelIndex cNoLayerRow = SculptRow(QStringLiteral("no layer"), nullptr);
    const QModelIndex cGeometryRow = AddRow(m_cSculpt, QModelIndex(), KindGeometry, QStringLiteral("Body"));
    const QModelIndex cChannel = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
    const QModelIndex cPaintLayer = AddRow(m_cPaint, cChannel, KindLayer, QStringLiteral("Base"));
    const QModelIndex cMask = AddRow(m_cPaint, cPaintLayer, KindMask, QStringLiteral("Mask"));

    using F = Qt::ItemFlag;
    const Qt::ItemFlags eUsable = Qt::ItemFlags(F::ItemIsSelectable) | F::ItemIsEnabled;
    const Qt::ItemFlags eMovable = Qt::ItemFlags(F::ItemIsEditable) | F::ItemIsDropEnabled;
    // A sculpt layer is enabled if its link is a Layer3D that is unlocked or locked to the active
    // level. The others stay selectable and editable but lose ItemIsEnabled. Dragging starts from
    // column 0. A geometry row takes no drops, and its column 3 cannot be edited.
    const struct
    {
        QModelIndex m_cRow;
        int m_iColumn;
        Qt::ItemFlags m_eFlags;
    } aCases[] = {
        {cUnlockedRow, 0, eUsable | eMovable | F::ItemIsDragEnabled},
        {cUnlockedRow, 3, eUsable | eMovable},
        {cOnActiveRow, 0, eUsable | eMovable | F::ItemIsDragEnabled},
        {cOnOtherRow, 0, Qt::ItemFlags(F::ItemIsSelectable) | eMovable | F::ItemIsDragEnabled},
        {cOnOtherRow, 4, Qt::ItemFlags(F::ItemIsSelectable) | eMovable},
        {cPlainRow, 0, Qt::ItemFlags(F::ItemIsSelectable) | eMovable | F::ItemIsDragEnabled},
        {cNoLayerRow, 0, Qt::ItemFlags(F::ItemIsSelectable) | eMovable | F::ItemIsDragEnabled},
        {cGeometryRow, 0, eUsable | F::ItemIsEditable},
        {cGeometryRow, 3, eUsable},
        {cGeometryRow, 4, eUsable | F::ItemIsEditable},
        {cChannel, 0, eUsable},
        {cChannel, 2, eUsable},
        {cPaintLayer, 0, eUsable | eMovable | F::ItemIsDragEnabled},
        {cPaintLayer, 9, eUsable | eMovable},
        {cMask, 0, eUsable | eMovable | F::ItemIsDragEnabled},
        {cMask, 3, eUsable | eMovable},
    };
    for (const auto &c : aCases)
        EXPECT_EQ(c.m_cRow.model()->flags(c.m_cRow.siblingAtColumn(c.m_iColumn)), c.m_eFlags)
            << c.m_cRow.data().toString().toStdString() << " column " << c.m_iColumn;
    EXPECT_EQ(m_cPaint.flags(QModelIndex()), Qt::NoItemFlags);

    // Without an active geometry no sculpt layer row can be used.
    m_cServices.m_cInterface.SetActiveGeometry(nullptr);
    // With no active geometry even the unlocked layer loses its enabled state, while the geometry
    // row keeps it. Setting null also means the service no longer points to cGeometry when the
    // test ends.
    EXPECT_FALSE(m_cSculpt.flags(cUnlockedRow).testFlag(Qt::ItemIsEnabled));
    EXPECT_FALSE(m_cSculpt.flags(cOnActiveRow).testFlag(Qt::ItemIsEnabled));
    EXPECT_TRUE(m_cSculpt.flags(cGeometryRow).testFlag(Qt::ItemIsEnabled));
}

TEST_F(LayerModelTest, RowsOutOfRangeAreRefusedAndRemovalDetachesOnlyTheRemovedRows)
{
    // Watches the signal sent before a removal, so it would also catch a removal that was begun on
    // an empty model.
    QSignalSpy cEmptyRemovals(&m_cPaint, &QAbstractItemModel::rowsAboutToBeRemoved);
    EXPECT_FALSE(m_cPaint.removeRows(0, 1)) << "no root yet";
    m_cPaint.clear();
    EXPECT_EQ(cEmptyRemovals.count(), 0) << "clearing an empty model";

    Layer3D aLayers[4];
    Layer3D cChildLayer;
    const QModelIndex cChannel = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
    // Row, name and layer carry the same number, which makes it easy to see after a removal which
    // rows are left.
    for (int i = 0; i < 4; ++i)
        m_cPaint.setLayer(AddRow(m_cPaint, cChannel, KindLayer, QString::number(i)), &aLayers[i]);
    // Row 2 gets a child, so its later removal takes a subtree with it.
    m_cPaint.setLayer(AddRow(m_cPaint, m_cPaint.index(2, 0, cChannel), KindMask, QStringLiteral("mask")),
                      &cChildLayer);

    QSignalSpy cInserts(&m_cPaint, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy cRemovals(&m_cPaint, &QAbstractItemModel::rowsAboutToBeRemoved);
    // There are four rows. Inserting at 4 would append, so 5 is the first refused position.
    // Removing two from row 3 would reach 3 + 2 = 5, past the end. A count of zero and a negative
    // row are refused too.
    const struct
    {
        bool m_bInsert;
        int m_iRow;
        int m_iCount;
    } aRefused[] = {
        {true, -1, 1}, {true, 0, 0}, {true, 5, 1}, {false, -1, 1}, {false, 0, 0}, {false, 3, 2}, {false, 4, 1},
    };
    for (const auto &c : aRefused)
    {
        const bool bDone = c.m_bInsert ? m_cPaint.insertRows(c.m_iRow, c.m_iCount, cChannel)
                                       : m_cPaint.removeRows(c.m_iRow, c.m_iCount, cChannel);
        EXPECT_FALSE(bDone) << (c.m_bInsert ? "insert " : "remove ") << c.m_iRow << ", " << c.m_iCount;
    }
    // A refused call must not even send the starting signal, because attached views would then
    // wait for an end that never comes.
    EXPECT_EQ(cInserts.count(), 0);
    EXPECT_EQ(cRemovals.count(), 0);
    EXPECT_EQ(m_cPaint.rowCount(cChannel), 4);

    ASSERT_TRUE(m_cPaint.removeRows(2, 1, cChannel));
    ASSERT_EQ(cRemovals.count(), 1);
    EXPECT_EQ(cRemovals[0][1].toInt(), 2);
    EXPECT_EQ(cRemovals[0][2].toInt(), 2);
    ASSERT_EQ(m_cPaint.rowCount(cChannel), 3);
    EXPECT_EQ(m_cPaint.layer(m_cPaint.index(0, 0, cChannel)), &aLayers[0]);
    EXPECT_EQ(m_cPaint.layer(m_cPaint.index(1, 0, cChannel)), &aLayers[1]);
    EXPECT_EQ(m_cPaint.layer(m_cPaint.index(2, 0, cChannel)), &aLayers[3]);
    EXPECT_EQ(m_cPaint.index(2, 0, cChannel).data().toString(), QStringLiteral("3"));

    // Inserting between rows, then clearing everything in one notification.
    ASSERT_TRUE(m_cPaint.insertRows(1, 2, cChannel));
    EXPECT_EQ(m_cPaint.rowCount(cChannel), 5);
    // Two new rows at position 1 push layer 1 from row 1 to row 3.
    EXPECT_EQ(m_cPaint.layer(m_cPaint.index(3, 0, cChannel)), &aLayers[1]);
    EXPECT_EQ(m_cPaint.index(1, 0, cChannel).data(Qt::UserRole).toInt(), int(KindChannel)) << "default kind";
    m_cPaint.clear();
    EXPECT_EQ(m_cPaint.rowCount(), 0);
    // One signal comes from removeRows and one from clear, which reports all top rows together.
    EXPECT_EQ(cRemovals.count(), 2);
}

TEST_F(LayerModelTest, LinksAndChannelsBelongToValidIndexesOnly)
{
    Layer3D cLayer;
    const QModelIndex cChannel = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Color"));
    // A made-up address: the test only compares this pointer, and nothing may read through it. It
    // is set back to null at the end.
    auto *pPool = reinterpret_cast<TexturePool *>(quintptr(0x1000));
    m_cPaint.setChannel(cChannel, pPool);
    // Set through column 4 and read through column 0: the links belong to the row, not to the
    // cell.
    m_cPaint.setLayer(cChannel.siblingAtColumn(4), &cLayer);
    EXPECT_EQ(m_cPaint.channel(cChannel.siblingAtColumn(2)), pPool);
    EXPECT_EQ(m_cPaint.layer(cChannel), &cLayer);
    // Writing through an invalid index is ignored, and reading through one gives null.
    m_cPaint.setChannel(QModelIndex(), pPool);
    m_cPaint.setLayer(QModelIndex(), &cLayer);
    EXPECT_EQ(m_cPaint.channel(QModelIndex()), nullptr);
    EXPECT_EQ(m_cPaint.layer(QModelIndex()), nullptr);
    {
        // The link follows the layer: it reads null once the layer is gone.
        Layer3D cShortLived;
        m_cPaint.setLayer(cChannel, &cShortLived);
    }
    EXPECT_EQ(m_cPaint.layer(cChannel), nullptr);
    m_cPaint.setChannel(cChannel, nullptr);
}

TEST_F(LayerModelTest, LayerNamesAreFoundDepthFirstOnRowsWithALayer)
{
    Layer3D cDetail, cMask;
    const QModelIndex cBase = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Base"));
    const QModelIndex cDetailRow = AddRow(m_cPaint, cBase, KindLayer, QStringLiteral("Detail"));
    m_cPaint.setLayer(cDetailRow, &cDetail);
    const QModelIndex cMaskRow = AddRow(m_cPaint, cDetailRow, KindMask, QStringLiteral("Pores"));
    const QModelIndex cOther = AddRow(m_cPaint, QModelIndex(), KindChannel, QStringLiteral("Other"));
    AddRow(m_cPaint, cOther, KindLayer, QStringLiteral("Scratches"));

    // "Base" has no layer, so its name does not count, but the search still goes on to its
    // children and finds "Detail" there.
    EXPECT_FALSE(m_cPaint.hasLayerNamed(QStringLiteral("base"), QModelIndex())) << "a row without layer";
    EXPECT_TRUE(m_cPaint.hasLayerNamed(QStringLiteral("DETAIL"), QModelIndex()));
    // The second argument limits the search to the rows below that index; an invalid one means the
    // whole model.
    EXPECT_TRUE(m_cPaint.hasLayerNamed(QStringLiteral("detail"), cBase));
    EXPECT_FALSE(m_cPaint.hasLayerNamed(QStringLiteral("detail"), cOther));
    EXPECT_FALSE(m_cPaint.hasLayerNamed(QStringLiteral("pores"), QModelIndex()));
    EXPECT_FALSE(m_cPaint.hasLayerNamed(QStringLiteral("scratches"), QModelIndex()));
    // The same search for "pores" failed above; the link alone makes the row count.
    m_cPaint.setLayer(cMaskRow, &cMask);
    EXPECT_TRUE(m_cPaint.hasLayerNamed(QStringLiteral("pores"), QModelIndex()));
    EXPECT_TRUE(m_cPaint.hasLayerNamed(QStringLiteral("pores"), cDetailRow));
    // Case is ignored, but the whole name must match.
    EXPECT_FALSE(m_cPaint.hasLayerNamed(QStringLiteral("pore"), QModelIndex()));
}

TEST_F(LayerModelTest, DraggedRowsBecomeThePayloadWithTheirSubtrees)
{
    ProbeModel cModel(LayerModel::SystemPaint);
    const QModelIndex cChannel = AddRow(cModel, QModelIndex(), KindChannel, QStringLiteral("Color"));
    const QModelIndex cFirst = AddRow(cModel, cChannel, KindLayer, QStringLiteral("First"));
    AddRow(cModel, cFirst, KindMask, QStringLiteral("Mask"));
    const QModelIndex cSecond = AddRow(cModel, cChannel, KindLayer, QStringLiteral("Second"));

    EXPECT_EQ(cModel.mimeTypes(), QStringList{QStringLiteral("application/x-orvantis-layer")});
    EXPECT_EQ(cModel.supportedDragActions(), Qt::MoveAction);
    EXPECT_EQ(cModel.supportedDropActions(), Qt::MoveAction);

    // The middle index has no item and is skipped. The caller owns the returned object.
    const std::unique_ptr<QMimeData> pData(cModel.mimeData({cFirst, cModel.IndexWithoutItem(0, 0), cSecond}));
    ASSERT_TRUE(pData);
    EXPECT_EQ(pData->formats(), QStringList{QStringLiteral("application/x-orvantis-layer")});
    // "First" brings its mask along as a nested element though the mask was not in the list, and
    // "Second" follows beside it. The payload holds the kinds, 1 for the layers and 2 for the
    // mask, but neither names nor the channel above.
    EXPECT_EQ(pData->data(QStringLiteral("application/x-orvantis-layer")).toStdString(),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><KalvexLayerDrag><Item Type=\"1\"><Item "
                         "Type=\"2\"/></Item><Item Type=\"1\"/></KalvexLayerDrag>")
                  .toStdString());
    // An empty list still gives an object with an empty root element, where Qt's own mimeData
    // would return null.
    const std::unique_ptr<QMimeData> pNone(cModel.mimeData({}));
    EXPECT_EQ(pNone->data(QStringLiteral("application/x-orvantis-layer")).toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><KalvexLayerDrag/>");
}

TEST_F(LayerModelTest, CopiedItemHoldsValuesAndLinksButOwnsNothing)
{
    Layer3D cLayer;
    auto pOriginal = std::make_unique<LayerItem>();
    EXPECT_TRUE(QMetaType::fromName("LayerItem").isValid());
    pOriginal->name = QStringLiteral("Base");
    pOriginal->strength = 12.5f;
    pOriginal->level = 3;
    pOriginal->kind = KindLayer;
    pOriginal->decoration = QStringLiteral("Icons/a.png");
    pOriginal->layerLink.SetPointerValue(&cLayer, true);
    auto *pChild = new LayerItem;
    pChild->parent = pOriginal.get();
    pChild->name = QStringLiteral("Mask");
    pOriginal->children.append(pChild);
    {
        // Two copies are made, one inside the variant and one taken out of it, and both are
        // destroyed at the end of the block.
        const QVariant cCopy = QVariant::fromValue(*pOriginal);
        const LayerItem cRead = cCopy.value<LayerItem>();
        EXPECT_EQ(cRead.name, QStringLiteral("Base"));
        EXPECT_EQ(cRead.strength, 12.5f);
        EXPECT_EQ(cRead.level, 3);
        EXPECT_EQ(cRead.kind, int(KindLayer));
        EXPECT_EQ(cRead.decoration, QStringLiteral("Icons/a.png"));
        EXPECT_EQ(cRead.layerLink.Value(), &cLayer);
        // The copied list holds the same child pointer, not a copy of the child.
        EXPECT_EQ(cRead.children, QList<LayerItem *>{pChild});
        // Bits and visibility are not set above, so these are the defaults, 16 and 0.
        EXPECT_EQ(cRead.bits, 16);
        EXPECT_EQ(cRead.visibility, 0);
    }
    // The copies are gone and freed nothing of the original's rows.
    ASSERT_EQ(pOriginal->children.size(), 1);
    // If a copy had deleted the child, this would read freed memory.
    EXPECT_EQ(pOriginal->children[0]->name, QStringLiteral("Mask"));
    EXPECT_EQ(pOriginal->layerLink.Value(), &cLayer);
}
