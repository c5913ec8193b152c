// Thumbnails: pictures created, loaded and deleted on a worker thread while the GUI thread
// creates and deletes nodes and logs. In a ThreadSanitizer build (KALVEX_TSAN) this is the
// race check of the node list, the class registry, the log and the conversion.
#include "image/QKvImage.h"

#include "ScriptedImage.h"

#include "support/LogCapture.h"

#include "Kernel.h"
#include "Node.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace kalvex;

TEST(QKvImageThreads, ThumbnailsLoadBesideNodeWorkOnTheGuiThread)
{
    test::Picture cPicture{64, 48, 3, Image::e32float, std::vector<unsigned char>(64 * 48 * 3 * 4, 0), false};
    for (size_t i = 0; i < cPicture.m_aTopRowFirst.size(); i += 4)
        cPicture.m_aTopRowFirst[i + 3] = 0x3F; // 0.5 and thereabouts
    test::ScriptedImage::Register(QStringLiteral("thumbnail"), cPicture);
    test::LogCapture cLog;

    constexpr int s_iThumbnails = 200;
    std::atomic<int> iShown{0};
    std::thread cScan([&] {
        for (int i = 0; i < s_iThumbnails; ++i)
        {
            auto pPicture = std::make_unique<QKvImage>();
            pPicture->load(QStringLiteral("thumbnail"));
            if (pPicture->m_pDisplay && pPicture->m_pDisplay->width() == 64)
                ++iShown;
        }
    });
    for (int i = 0; i < 2000; ++i)
    {
        std::vector<std::unique_ptr<Node>> aNodes;
        for (int k = 0; k < 5; ++k)
            aNodes.push_back(std::make_unique<Node>());
        if (i % 10 == 0)
            Kernel()->Log(QStringLiteral("gui %1\n").arg(i));
    }
    cScan.join();
    EXPECT_EQ(iShown.load(), s_iThumbnails);
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Image loaded size nx=64, ny=48, nc=3, dType=4\n")), s_iThumbnails);
}
