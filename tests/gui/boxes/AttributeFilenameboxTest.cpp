/*
 * Checks the two rows that edit file names: a plain one whose button browses for a file, and a
 * texture one whose button opens a menu to make, import or export a texture. Recording choosers
 * and picking menus stand in for the dialogs, so a test sets the answer or the menu path first,
 * clicks, and then reads the recorded calls. An empty answer means that the user cancelled. A
 * chosen file also sets the attribute's folder, where the next chooser starts. Export looks for
 * the material's texture by the attribute's name, so the owner has to be a live material.
 */
#include "AttributeFilename.h"
#include "AttributeFilenamebox.h"
#include "AttributeTextureFilenamebox.h"
#include "Error.h"
#include "Image.h"
#include "Kernel.h"
#include "Material.h"
#include "TexturePool.h"
#include "app/RecordingBoxes.h"
#include "foundation/Interactivity.h"

#include "IconFolder.h"
#include "gui/boxes/BoxFixture.h"
#include "gui/boxes/FileChoosers.h"

#include <QtCore/QDir>
#include <QtTest/QTest>

#include <memory>

using namespace kalvex;
using kalvex::test::BoxScope;
using kalvex::test::PickingMenus;
using kalvex::test::RecordingChoosers;
using kalvex::test::RowOf;

namespace {

// A texture channel of a name that records its saves and can fail.
class RecordingPool : public TexturePool
{
public:
    explicit RecordingPool(const QString &sName) : m_sName(sName) {}
    QString Name() override { return m_sName; }
    void Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bFlag) override
    {
        if (m_bThrow)
            throw new Error(QStringLiteral("disk full"), Error::ecGeneral, "RecordingPool::Save", __FILE__, __LINE__);
        m_aSaves.push_back(sFileName + '|' + sFormat + '|' + (pMaterial ? "material" : "none") + '|' +
                           (bFlag ? "true" : "false"));
    }
    QString m_sName;
    bool m_bThrow = false;
    std::vector<QString> m_aSaves;
};

// A material with the channels "color" and "bump", and texture attributes named like them
// and one more.
class TwoTextureMaterial : public Material
{
public:
    unsigned TextureCount() const override { return 2; }
    TexturePool *Texture(unsigned iIndex) const override
    {
        // The method is const but has to return a pool that can be written to, hence the casts. An
        // index other than 0 gives the bump pool, which is enough with a TextureCount() of 2.
        return iIndex == 0 ? const_cast<RecordingPool *>(&m_cColor) : const_cast<RecordingPool *>(&m_cBump);
    }
    RecordingPool m_cColor{QStringLiteral("color")};
    RecordingPool m_cBump{QStringLiteral("bump")};
    AttributeTextureFilename m_sColor{this, QStringLiteral("color"), false};
    AttributeTextureFilename m_sBump{this, QStringLiteral("bump"), false};
    AttributeTextureFilename m_sGloss{this, QStringLiteral("gloss"), false};
};

// A node that owns a texture attribute but is no material.
struct PlainOwner : public virtual Node
{
    // Named like a channel of TwoTextureMaterial on purpose: a matching name must not be enough
    // for an export when the owner is no material.
    AttributeTextureFilename m_sTexture{this, QStringLiteral("color"), true};
};

QString ImageExtensions()
{
    // The kernel creates the image by its class and the caller owns it. Asking an Image for its
    // extensions keeps the expected filter in step with the supported formats, with no list to
    // maintain here.
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Image::StaticClass()));
    return dynamic_cast<Image &>(*pNode).SupportedExtensions(false, false, false, true, QStringLiteral(" "));
}

QString TopEntries(const PickingMenus &cMenus)
{
    QStringList aTexts;
    for (const QString &sText : cMenus.m_aTopTexts)
        aTexts << sText;
    return aTexts.join('|');
}

} // namespace

TEST(AttributeFilenamebox, AButtonAfterTheTextThatChoosesTheFile)
{
    BoxScope s;
    AttributeFilename cOpen(&s.m_cOwner, QStringLiteral("image"), true);
    auto pBox = RowOf<AttributeFilenamebox>(cOpen);
    ASSERT_NE(pBox, nullptr);
    // A plain file name must not get the texture row with its menu.
    EXPECT_EQ(dynamic_cast<AttributeTextureFilenamebox *>(pBox.get()), nullptr);
    QPushButton &cButton = *pBox->Button();
    EXPECT_EQ(cButton.text(), QStringLiteral("..."));
    EXPECT_FALSE(cButton.isDefault());
    EXPECT_FALSE(cButton.autoDefault());
    pBox->resize(300, 20);
    pBox->show();
    // The children get their positions when the row is laid out, so x() is compared after the
    // window has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pBox.get()));
    EXPECT_GT(cButton.x(), pBox->LineEdit()->x());
}

TEST(AttributeFilenamebox, BrowseOpensOrSavesAndRemembersTheFolder)
{
    struct Case
    {
        bool m_bMustExist;
        bool m_bSave;
    };
    // A file that must exist is chosen with an open dialog; one that may be new is chosen with a
    // save dialog.
    for (const Case &c : {Case{true, false}, Case{false, true}})
    {
        SCOPED_TRACE(c.m_bMustExist ? "must exist" : "may be new");
        BoxScope s;
        RecordingChoosers cChoosers;
        AttributeFilename cFile(&s.m_cOwner, QStringLiteral("file"), c.m_bMustExist);
        cFile.SetFilter(QStringLiteral("Images (*.png *.tif)"));
        auto pBox = RowOf<AttributeFilenamebox>(cFile);
        ASSERT_NE(pBox, nullptr);

        // Cancelled: nothing changes.
        QTest::mouseClick(pBox->Button(), Qt::LeftButton);
        ASSERT_EQ(cChoosers.m_aCalls.size(), 1u);
        EXPECT_EQ(cChoosers.m_aCalls[0].m_bSave, c.m_bSave);
        EXPECT_EQ(cChoosers.m_aCalls[0].m_sCaption, QString());
        // The attribute has no folder yet, so browsing starts in the current directory.
        EXPECT_EQ(cChoosers.m_aCalls[0].m_sFolder, QStringLiteral("."));
        EXPECT_EQ(cChoosers.m_aCalls[0].m_sFilter, QStringLiteral("Images (*.png *.tif)"));
        // The option stays off, so the save dialog asks before it accepts an existing file.
        EXPECT_FALSE(cChoosers.m_aCalls[0].m_eOptions.testFlag(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(cFile.Value(), QString());
        EXPECT_EQ(cFile.Folder(), QString());
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 0);

        // Chosen: the value, shown in full, and the folder of the next browse.
        cChoosers.m_sAnswer = QStringLiteral("/data/scans/head.png");
        QTest::mouseClick(pBox->Button(), Qt::LeftButton);
        EXPECT_EQ(cFile.Value(), QStringLiteral("/data/scans/head.png"));
        EXPECT_EQ(pBox->LineEdit()->text(), QStringLiteral("/data/scans/head.png"));
        EXPECT_EQ(cFile.Folder(), QStringLiteral("/data/scans"));
        EXPECT_EQ(s.m_cOwner.m_iValueEvents, 1);
        // Cancelling again shows that the third chooser starts in the remembered folder and that
        // the chosen value survives.
        cChoosers.m_sAnswer.clear();
        QTest::mouseClick(pBox->Button(), Qt::LeftButton);
        ASSERT_EQ(cChoosers.m_aCalls.size(), 3u);
        EXPECT_EQ(cChoosers.m_aCalls[2].m_sFolder, QStringLiteral("/data/scans"));
        EXPECT_EQ(cFile.Value(), QStringLiteral("/data/scans/head.png"));
    }
}

TEST(AttributeFilenamebox, ARelativeChoiceGivesAnAbsoluteFolderAndALostOwnerNoDialog)
{
    BoxScope s;
    RecordingChoosers cChoosers;
    auto pOwner = std::make_unique<PlainOwner>();
    AttributeFilenamebox cBox(nullptr, 100, &pOwner->m_sTexture);
    cChoosers.m_sAnswer = QStringLiteral("maps/skin.png");
    cBox.OnBrowse();
    // The folder is made absolute, so it stays right if the current directory changes:
    // "maps/skin.png" gives the current directory followed by "/maps".
    EXPECT_EQ(pOwner->m_sTexture.Folder(), QDir::current().absoluteFilePath(QStringLiteral("maps")));
    // This destroys the attribute together with its owner, while the row still exists. The row has
    // to notice that before it uses the attribute, so the number of calls stays at 1 even though
    // an answer is still set.
    pOwner.reset();
    cBox.OnBrowse();
    EXPECT_EQ(cChoosers.m_aCalls.size(), 1u);
}

TEST(AttributeTextureFilenamebox, AMenuButtonForNewImportAndExport)
{
    BoxScope s;
    test::IconFolder cIcons;
    // The icon has to be in the folder before the row is made, since the button shows an icon in
    // place of a text.
    cIcons.Add(QStringLiteral("triClose.png"), Qt::black);
    RecordingChoosers cChoosers;
    PickingMenus cMenus;
    TwoTextureMaterial cMaterial;
    auto pBox = RowOf<AttributeTextureFilenamebox>(cMaterial.m_sColor);
    ASSERT_NE(pBox, nullptr);
    QPushButton &cButton = *pBox->Button();
    EXPECT_EQ(cButton.text(), QString());
    EXPECT_FALSE(cButton.icon().isNull());
    EXPECT_FALSE(cButton.isDefault());
    EXPECT_FALSE(cButton.autoDefault());

    // Closing the menu does nothing; every entry names itself in its what's-this text.
    cMenus.m_fInspect = [](QMenu &cMenu) {
        const QList<QAction *> aTop = cMenu.actions();
        // The entries are indexed below, so a wrong count has to stop the inspection here; inside
        // the lambda the ASSERT leaves just the lambda.
        ASSERT_EQ(aTop.size(), 3);
        ASSERT_NE(aTop[0]->menu(), nullptr);
        QStringList aSizes, aCodes;
        for (QAction *pSize : aTop[0]->menu()->actions())
        {
            aSizes << pSize->text();
            aCodes << pSize->whatsThis();
        }
        EXPECT_EQ(aSizes.join('|'), QStringLiteral("256x256|512x512|1024x1024|2048x2048|4096x4096"));
        // These codes are what ends up in the attribute, while the texts are what the user reads.
        EXPECT_EQ(aCodes.join('|'), QStringLiteral("<256>|<512>|<1024>|<2048>|<4096>"));
        EXPECT_EQ(aTop[1]->whatsThis(), QStringLiteral("Import"));
        EXPECT_EQ(aTop[2]->whatsThis(), QStringLiteral("Export"));
        EXPECT_TRUE(aTop[2]->isEnabled());
    };
    // No path is set yet, so the menu is inspected and closed with nothing picked.
    QTest::mouseClick(&cButton, Qt::LeftButton);
    EXPECT_EQ(TopEntries(cMenus), QStringLiteral("New|Import|Export"));
    EXPECT_EQ(cMaterial.m_sColor.Value(), QString());
    EXPECT_TRUE(cChoosers.m_aCalls.empty());

    cMenus.m_fInspect = [](QMenu &) {};
    // The path names the entries by their text, and the value then comes from the what's-this
    // code: "1024x1024" stores "<1024>".
    cMenus.m_aPath = {QStringLiteral("New"), QStringLiteral("1024x1024")};
    QTest::mouseClick(&cButton, Qt::LeftButton);
    EXPECT_EQ(cMaterial.m_sColor.Value(), QStringLiteral("<1024>"));
    EXPECT_EQ(pBox->LineEdit()->text(), QStringLiteral("<1024>"));

    cMenus.m_aPath = {QStringLiteral("Import")};
    cChoosers.m_sAnswer = QStringLiteral("/data/color.png");
    QTest::mouseClick(&cButton, Qt::LeftButton);
    ASSERT_EQ(cChoosers.m_aCalls.size(), 1u);
    EXPECT_EQ(cChoosers.m_aCalls[0].m_sFilter, QString()) << "browses with the attribute's own filter";
    EXPECT_EQ(cMaterial.m_sColor.Value(), QStringLiteral("/data/color.png"));
    // Import just sets the file name; it must not save the material's texture.
    EXPECT_TRUE(cMaterial.m_cColor.m_aSaves.empty());
}

TEST(AttributeTextureFilenamebox, ExportSavesTheTextureOfTheAttributesName)
{
    BoxScope s;
    RecordingChoosers cChoosers;
    PickingMenus cMenus;
    cMenus.m_aPath = {QStringLiteral("Export")};
    TwoTextureMaterial cMaterial;
    auto pBump = RowOf<AttributeTextureFilenamebox>(cMaterial.m_sBump);
    ASSERT_NE(pBump, nullptr);

    // The chosen file goes through the whole chain: the pool saves to it, the attribute takes it
    // as its value, the line shows it, and "/out" becomes the folder.
    cChoosers.m_sAnswer = QStringLiteral("/out/bump.tif");
    QTest::mouseClick(pBump->Button(), Qt::LeftButton);
    ASSERT_EQ(cChoosers.m_aCalls.size(), 1u);
    EXPECT_TRUE(cChoosers.m_aCalls[0].m_bSave);
    EXPECT_EQ(cChoosers.m_aCalls[0].m_sCaption, QString());
    EXPECT_EQ(cChoosers.m_aCalls[0].m_sFolder, QStringLiteral("."));
    EXPECT_EQ(cChoosers.m_aCalls[0].m_sFilter, QStringLiteral("All image files (%1)").arg(ImageExtensions()));
    EXPECT_FALSE(cChoosers.m_aCalls[0].m_eOptions.testFlag(QFileDialog::DontConfirmOverwrite));
    ASSERT_EQ(cMaterial.m_cBump.m_aSaves.size(), 1u);
    // The format between the two bars is empty, and no material is passed along.
    EXPECT_EQ(cMaterial.m_cBump.m_aSaves[0], QStringLiteral("/out/bump.tif||none|false"));
    EXPECT_TRUE(cMaterial.m_cColor.m_aSaves.empty()) << "no other texture is touched";
    EXPECT_EQ(cMaterial.m_sBump.Value(), QStringLiteral("/out/bump.tif"));
    EXPECT_EQ(pBump->LineEdit()->text(), QStringLiteral("/out/bump.tif"));
    EXPECT_EQ(cMaterial.m_sBump.Folder(), QStringLiteral("/out"));

    // Cancelled: nothing saved, nothing changed.
    cChoosers.m_sAnswer.clear();
    QTest::mouseClick(pBump->Button(), Qt::LeftButton);
    // The save chooser starts in the folder that the first export left behind.
    EXPECT_EQ(cChoosers.m_aCalls.back().m_sFolder, QStringLiteral("/out"));
    EXPECT_EQ(cMaterial.m_cBump.m_aSaves.size(), 1u);
    EXPECT_EQ(cMaterial.m_sBump.Value(), QStringLiteral("/out/bump.tif"));

    // No texture of that name: only the folder moves.
    auto pGloss = RowOf<AttributeTextureFilenamebox>(cMaterial.m_sGloss);
    cChoosers.m_sAnswer = QStringLiteral("/elsewhere/gloss.tif");
    pGloss->OnSave();
    EXPECT_EQ(cMaterial.m_sGloss.Value(), QString());
    EXPECT_EQ(cMaterial.m_sGloss.Folder(), QStringLiteral("/elsewhere"));
    // Still the one save of the bump map, so an unmatched name does not fall back to another
    // channel.
    EXPECT_EQ(cMaterial.m_cBump.m_aSaves.size() + cMaterial.m_cColor.m_aSaves.size(), 1u);
}

TEST(AttributeTextureFilenamebox, AFailedExportIsReportedAndKeepsTheValue)
{
    BoxScope s;
    RecordingChoosers cChoosers;
    TwoTextureMaterial cMaterial;
    // Set silently as the value that must survive: the attribute may take the new file name only
    // after the save has succeeded.
    cMaterial.m_sColor.SetValue(QStringLiteral("old.png"), Attribute::tfSilent);
    auto pBox = RowOf<AttributeTextureFilenamebox>(cMaterial.m_sColor);
    cMaterial.m_cColor.m_bThrow = true;
    cChoosers.m_sAnswer = QStringLiteral("/full/color.png");
    const bool bWasNonInteractive = detail::IsNonInteractive();
    // The error has to reach the recording presenter as it would reach a user, so the
    // non-interactive mode is off during the call. It is restored ahead of the ASSERT, which could
    // end the test early.
    detail::SetNonInteractive(false);
    test::RecordingBoxes cBoxes;
    pBox->OnSave();
    detail::SetNonInteractive(bWasNonInteractive);
    ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
    EXPECT_TRUE(cBoxes.m_aBoxes[0].m_sText.contains(QStringLiteral("Cannot export texture: ")))
        << cBoxes.m_aBoxes[0].m_sText.toStdString();
    // The cause thrown by the pool must be in the message, not just the general prefix.
    EXPECT_TRUE(cBoxes.m_aBoxes[0].m_sText.contains(QStringLiteral("disk full")));
    EXPECT_EQ(cMaterial.m_sColor.Value(), QStringLiteral("old.png"));
}

TEST(AttributeTextureFilenamebox, ExportNeedsALiveMaterial)
{
    BoxScope s;
    RecordingChoosers cChoosers;
    cChoosers.m_sAnswer = QStringLiteral("/out/x.png");
    PickingMenus cMenus;
    // Starts as true, so the check below passes only if the inspector ran and found the entry
    // disabled. Export is the third entry, at index 2.
    bool bExportEnabled = true;
    cMenus.m_fInspect = [&bExportEnabled](QMenu &cMenu) { bExportEnabled = cMenu.actions().at(2)->isEnabled(); };

    auto pOwner = std::make_unique<PlainOwner>();
    auto pBox = RowOf<AttributeTextureFilenamebox>(pOwner->m_sTexture);
    ASSERT_NE(pBox, nullptr);
    pBox->OnMenu();
    EXPECT_FALSE(bExportEnabled) << "an owner that is no material";
    // Called directly, past the disabled menu entry: OnSave() has to refuse by itself, before it
    // opens a chooser.
    pBox->OnSave();
    EXPECT_TRUE(cChoosers.m_aCalls.empty());
    EXPECT_EQ(pOwner->m_sTexture.Value(), QString());

    // A row whose owner is gone opens neither menu nor chooser.
    pOwner.reset();
    // Forgets the menu opened above, so that a non-null pointer afterwards could only come from a
    // new one. The path and the chooser's answer are both set, so nothing but the lost owner holds
    // the three calls back.
    cMenus.m_pLastMenu = nullptr;
    cMenus.m_aPath = {QStringLiteral("New"), QStringLiteral("256x256")};
    pBox->OnMenu();
    pBox->OnSave();
    pBox->OnBrowse();
    EXPECT_EQ(cMenus.m_pLastMenu, nullptr);
    EXPECT_TRUE(cChoosers.m_aCalls.empty());
}
