#pragma once
// Pipes for the file layer's stream cases: one whose write end a thread fills with bytes and
// closes, one whose read end a thread drains.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <thread>

struct VxFedPipe
{
    explicit VxFedPipe(std::string pBytes) : mBytes(std::move(pBytes))
    {
        EXPECT_EQ(pipe(mEnds), 0);
        mFeeder = std::thread([this] {
            for (size_t lDone = 0; lDone < mBytes.size();) {
                const ssize_t lPut = write(mEnds[1], mBytes.data() + lDone, mBytes.size() - lDone);
                if (lPut <= 0)
                    break;
                lDone += size_t(lPut);
            }
            close(mEnds[1]);
        });
    }
    ~VxFedPipe() { mFeeder.join(); }
    VxFedPipe(const VxFedPipe &) = delete;
    VxFedPipe &operator=(const VxFedPipe &) = delete;
    int readEnd() const { return mEnds[0]; }

    std::string mBytes;
    int mEnds[2];
    std::thread mFeeder;
};

struct VxDrainedPipe
{
    VxDrainedPipe()
    {
        EXPECT_EQ(pipe(mEnds), 0);
        mDrainer = std::thread([this] {
            char lPiece[256];
            for (ssize_t lGot; (lGot = read(mEnds[0], lPiece, sizeof lPiece)) > 0;)
                mBytes.append(lPiece, size_t(lGot));
            close(mEnds[0]);
        });
    }
    VxDrainedPipe(const VxDrainedPipe &) = delete;
    VxDrainedPipe &operator=(const VxDrainedPipe &) = delete;
    /// Everything written, once the write end is closed.
    std::string wait()
    {
        mDrainer.join();
        return mBytes;
    }
    int writeEnd() const { return mEnds[1]; }

    int mEnds[2];
    std::string mBytes;
    std::thread mDrainer;
};
