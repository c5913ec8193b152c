// Scene files with the application's 3D view: the thumbnail cut from its frame and its
// settings record carried by the scene body.
#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/XStream.h"
#include "render/sceneview/SceneViewFixture.h"
#include "scene/SceneFileTestSupport.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

TEST(SceneFileView, TheThumbnailIsTheCentreOfTheViewsFrame)
{
    KALVEX_REQUIRE_VIEW();
    // 4 : 3 as the common 800 × 600, small enough for any test screen.
    ViewFixture f(480, 360);
    f.AddSquare(3, 1.0f);
    const QImage cShown = f.Paint();
    ASSERT_EQ(cShown.size(), QSize(480, 360));
    QImage cThumbnail;
    f.m_cScene.m_pScene->MakeThumbnail(cThumbnail, 128);
    ASSERT_EQ(cThumbnail.size(), QSize(128, 128));
    // The square: the frame scaled to height 128 with its centred 128 columns kept.
    const QImage cExpected = cShown.scaled(128, 128, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                                 .copy((cShown.scaled(128, 128, Qt::KeepAspectRatioByExpanding).width() - 128) / 2, 0, 128, 128);
    // Row by row the two agree (the background runs from light at the top to dark at the bottom):
    // the rows came upright, scaled and cut like the frame.
    const auto RowMean = [](const QImage &cImage, int y) {
        int iSum = 0;
        for (int x = 0; x < cImage.width(); ++x)
            iSum += qGray(cImage.pixel(x, y));
        return iSum / cImage.width();
    };
    int iLargest = 0;
    for (int y = 0; y < 128; ++y)
        iLargest = std::max(iLargest, std::abs(RowMean(cThumbnail, y) - RowMean(cExpected, y)));
    EXPECT_LE(iLargest, 24) << "a row off by one at the horizon line is allowed";
    EXPECT_GT(RowMean(cThumbnail, 2), RowMean(cThumbnail, 125) + 40) << "light at the top, dark at the bottom";
}

// A view that has not painted since the scene changed (a script playing, a view not yet
// shown) still gives the thumbnail a finished frame, not an empty one.
TEST(SceneFileView, TheThumbnailIsAFinishedFrameAlsoBeforeTheViewPainted)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f(480, 360);
    f.AddSquare(3, 1.0f);
    QImage cThumbnail;
    f.m_cScene.m_pScene->MakeThumbnail(cThumbnail, 128);
    ASSERT_EQ(cThumbnail.size(), QSize(128, 128));
    const QImage cShown = f.Paint().scaled(128, 128, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // The square lies in the middle of the frame, the background around it.
    const QRgb iCentre = cThumbnail.pixel(64, 64);
    EXPECT_NEAR(qGray(iCentre), qGray(cShown.pixel(cShown.width() / 2, 64)), 24);
    EXPECT_NE(qGray(iCentre), qGray(cThumbnail.pixel(2, 2)));
}

TEST(SceneFileView, ASavedSceneCarriesAJpegOfTheViewAndTheViewsSettings)
{
    KALVEX_REQUIRE_VIEW();
    ViewFixture f(320, 240);
    // Levels read from a scene file put their data into the preferences' temporary folder.
    ASSERT_TRUE(QDir().mkpath(Kernel()->Preferences()->temppath.Value()));
    f.AddSquare(2, 1.0f);
    f.Paint();
    ViewSettingsRecord cSettings = f.m_pView->SettingsRecord();
    cSettings.m_bShowGrid = false;
    cSettings.m_bShowCube = true;
    f.m_pView->ApplySettingsRecord(cSettings);
    const QString sFirst = f.m_cScene.m_cTemp.filePath(QStringLiteral("view.kvx"));
    ASSERT_TRUE(f.m_cScene.m_pScene->Save(sFirst));

    const QByteArray aBytes = FileBytes(sFirst);
    const int64_t iThumbnail = ValueAt<int64_t>(aBytes, 12);
    const int32_t iLength = ValueAt<int32_t>(aBytes, iThumbnail);
    ASSERT_GT(iLength, 0);
    EXPECT_EQ(aBytes.mid(iThumbnail + 4, 2), QByteArray("\xFF\xD8", 2));
    EXPECT_EQ(QImage::fromData(aBytes.mid(iThumbnail + 4, iLength), "JPG").size(), QSize(128, 128));

    // Reading the body hands the stored settings to the view.
    cSettings.m_bShowGrid = true;
    cSettings.m_bShowCube = false;
    f.m_pView->ApplySettingsRecord(cSettings);
    XScene *pRead = nullptr;
    {
        XStream cStream;
        cStream.Open(sFirst, false);
        ASSERT_TRUE(cStream.ReadContents());
        pRead = dynamic_cast<XScene *>(cStream.ReadPointer());
        cStream.Close();
    }
    ASSERT_NE(pRead, nullptr);
    EXPECT_FALSE(f.m_pView->SettingsRecord().m_bShowGrid);
    EXPECT_TRUE(f.m_pView->SettingsRecord().m_bShowCube);

    // Saved again, the read scene gives the same file after the thumbnail block.
    const QString sSecond = f.m_cScene.m_cTemp.filePath(QStringLiteral("again.kvx"));
    ASSERT_TRUE(pRead->SaveFile(sSecond, true, QString()));
    delete pRead;
    const QByteArray aAgain = FileBytes(sSecond);
    const int64_t iAgain = ValueAt<int64_t>(aAgain, 12);
    EXPECT_EQ(iAgain, iThumbnail);
    EXPECT_EQ(QImage::fromData(aAgain.mid(iAgain + 4, ValueAt<int32_t>(aAgain, iAgain)), "JPG").size(), QSize(128, 128));
    EXPECT_EQ(aAgain.mid(iAgain + 4 + ValueAt<int32_t>(aAgain, iAgain), 64), aBytes.mid(iThumbnail + 4 + iLength, 64))
        << "the scene's own fields follow alike";
}
