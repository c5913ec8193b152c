#include "iff/VLIB/vlibPipeWorker.h"

#include "core/memory/KPqxMemory.h"
#include "iff/VLIB/vlibEnvironment.h"
#include "iff/VLIB/vlibFileStream.h"
#include "iff/VLIB/vlibLastError.h"
#include "iff/VLIB/vlibSpawn.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pqxsdk_2012_0 {

struct VlibPipeWorker
{
    std::thread thread;
};

namespace {

constexpr size_t kVlibPipePiece = 512;

void VlibFeed(VlibFile *pFile, int pDescriptor)
{
    uint8_t lPiece[kVlibPipePiece];
    for (int64_t lGot; (lGot = vlibRead(pFile, lPiece, kVlibPipePiece)) > 0;) {
        for (int64_t lDone = 0; lDone < lGot;) {
            const ssize_t lPut = write(pDescriptor, lPiece + lDone, size_t(lGot - lDone));
            if (lPut < 0 && errno == EINTR)
                continue;
            if (lPut <= 0) {
                lGot = 0;
                break;
            }
            lDone += lPut;
        }
        if (lGot == 0)
            break;
    }
}

void VlibCollect(VlibFile *pFile, int pDescriptor)
{
    uint8_t lPiece[kVlibPipePiece];
    for (;;) {
        const ssize_t lGot = read(pDescriptor, lPiece, sizeof lPiece);
        if (lGot < 0 && errno == EINTR)
            continue;
        if (lGot <= 0 || vlibWrite(pFile, lPiece, lGot) < lGot)
            break;
    }
}

void VlibWorkerBody(VlibFile *pFile, int pDescriptor, bool pFeed)
{
    // A program that ends early must not end this process through the signal of its pipe.
    sigset_t lPipeSignal;
    sigemptyset(&lPipeSignal);
    sigaddset(&lPipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &lPipeSignal, nullptr);
    if (pFeed)
        VlibFeed(pFile, pDescriptor);
    else
        VlibCollect(pFile, pDescriptor);
    close(pDescriptor);
    vlibClose(pFile);
}

int VlibModeOfPipe(const char *pMode)
{
    return !pMode ? 0 : pMode[0] == 'r' ? 1 : pMode[0] == 'w' ? 2 : 0;
}

VlibFile *VlibPipeFailed(VlibFile *pFile, int pErrno, std::initializer_list<int> pDescriptors)
{
    for (int lDescriptor : pDescriptors)
        if (lDescriptor >= 0)
            close(lDescriptor);
    if (pFile)
        vlibClose(pFile);
    vlibSetSystemError(pErrno ? pErrno : EIO);
    return nullptr;
}

} // namespace

VlibPipeWorker *vlibStartPipeWorker(VlibFile *pFile, int pDescriptor, bool pFeed)
{
    auto *lWorker = new (std::nothrow) VlibPipeWorker;
    if (!lWorker)
        return nullptr;
    try {
        lWorker->thread = std::thread(VlibWorkerBody, pFile, pDescriptor, pFeed);
    } catch (...) {
        delete lWorker;
        return nullptr;
    }
    return lWorker;
}

void vlibEndPipeWorker(VlibFile *pFile)
{
    if (!pFile->pipeWorker)
        return;
    if (pFile->pipeWorker->thread.joinable())
        pFile->pipeWorker->thread.join();
    delete pFile->pipeWorker;
    pFile->pipeWorker = nullptr;
}

VlibFile *vlibOpenPipe(const char *pCommand, const char *pMode, VlibFile *pFile, bool pAttach)
{
    const int lMode = VlibModeOfPipe(pMode);
    if (!pCommand || !lMode) {
        if (pFile)
            vlibClose(pFile);
        vlibLastError = VlibErrorBadArgument;
        return nullptr;
    }
    const bool lReading = lMode == 1;
    int lPipe[2];
    if (pipe2(lPipe, O_CLOEXEC) != 0)
        return VlibPipeFailed(pFile, errno, {});
    const int lLayerEnd = lReading ? lPipe[0] : lPipe[1];
    const int lChildEnd = lReading ? lPipe[1] : lPipe[0];
    int lOther = lReading ? STDIN_FILENO : STDOUT_FILENO;
    int lWorkerEnd = -1;
    VlibFile *lAttached = pAttach ? pFile : nullptr;
    if (pFile && !lAttached)
        vlibClose(pFile);
    const uint32_t lAttachedFlags = lAttached ? vlibFileFlags(lAttached) : 0;
    const bool lThread = lAttached && ((lAttachedFlags & (VlibFileMemory | VlibFileStream)) || lAttached->targetStream);
    if (lThread) {
        int lSecond[2];
        if (pipe2(lSecond, O_CLOEXEC) != 0)
            return VlibPipeFailed(lAttached, errno, {lPipe[0], lPipe[1]});
        lOther = lReading ? lSecond[0] : lSecond[1];
        lWorkerEnd = lReading ? lSecond[1] : lSecond[0];
    } else if (lAttached) {
        // The program works on the file's own descriptor, from the file's position.
        if (!vlibWriteOut(lAttached) || std::fflush(lAttached->stream) != 0)
            return VlibPipeFailed(lAttached, errno, {lPipe[0], lPipe[1]});
        lOther = fileno(lAttached->stream);
        lseek(lOther, off_t(lAttached->position), SEEK_SET);
    }
    const std::string lName = lAttached && lAttached->name ? lAttached->name : pCommand;
    vlibChildHook(1);
    const pid_t lChild = lReading ? vlibSpawn(pCommand, lOther, lChildEnd) : vlibSpawn(pCommand, lChildEnd, lOther);
    const int lSpawnErrno = errno;
    close(lChildEnd);
    if (lThread)
        close(lOther);
    if (lChild == -1)
        return VlibPipeFailed(lAttached, lSpawnErrno, {lLayerEnd, lWorkerEnd});
    VlibPipeWorker *lWorker = nullptr;
    if (lThread && !(lWorker = vlibStartPipeWorker(lAttached, lWorkerEnd, lReading)))
        return VlibPipeFailed(lAttached, EAGAIN, {lLayerEnd, lWorkerEnd});
    if (lAttached && !lThread)
        vlibClose(lAttached);
    VlibFile *lFile = vlibOpenDescriptor(lLayerEnd, pMode);
    if (!lFile) {
        const int32_t lError = vlibLastError;
        int lStatus = 0;
        if (lWorker) {
            lWorker->thread.join();
            delete lWorker;
        }
        waitpid(lChild, &lStatus, 0);
        vlibLastError = lError;
        return nullptr;
    }
    lFile->child = lChild;
    lFile->pipeWorker = lWorker;
    KPqxMemFree(lFile->name);
    lFile->name = KPqxStrDup(lName.c_str());
    return lFile;
}

} // namespace pqxsdk_2012_0
