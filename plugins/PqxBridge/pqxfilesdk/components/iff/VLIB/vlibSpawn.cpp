#include "iff/VLIB/vlibSpawn.h"

#include "iff/VLIB/vlibLastError.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace pqxsdk_2012_0 {

namespace {

bool VlibNeedsShell(const std::string &pCommand)
{
    return pCommand.find_first_of("<>|") != std::string::npos || strncasecmp(pCommand.c_str(), "more", 4) == 0 ||
           strncasecmp(pCommand.c_str(), "dir", 3) == 0;
}

pid_t VlibRefused()
{
    vlibLastError = 40;
    return -1;
}

} // namespace

pid_t vlibSpawn(const char *pCommand, int pInput, int pOutput)
{
    if (!pCommand)
        return VlibRefused();
    const std::string lCommand = pCommand;
    const bool lShell = VlibNeedsShell(lCommand);
    // The command line the interpreter form would get, "/c " and the command, must fit.
    if ((lShell ? 3 : 0) + lCommand.size() + 1 > 512)
        return VlibRefused();
    std::vector<std::string> lWords;
    if (lShell) {
        lWords = {"sh", "-c", lCommand};
    } else {
        for (size_t lAt = lCommand.find_first_not_of(' '); lAt != std::string::npos;
             lAt = lCommand.find_first_not_of(' ', lAt)) {
            const size_t lEnd = lCommand.find(' ', lAt);
            lWords.push_back(lCommand.substr(lAt, lEnd - lAt));
            lAt = lEnd;
        }
    }
    if (lWords.empty())
        return VlibRefused();
    std::vector<char *> lArguments;
    for (std::string &lWord : lWords)
        lArguments.push_back(lWord.data());
    lArguments.push_back(nullptr);

    posix_spawn_file_actions_t lActions;
    posix_spawn_file_actions_init(&lActions);
    if (pInput != STDIN_FILENO)
        posix_spawn_file_actions_adddup2(&lActions, pInput, STDIN_FILENO);
    if (pOutput != STDOUT_FILENO)
        posix_spawn_file_actions_adddup2(&lActions, pOutput, STDOUT_FILENO);
    pid_t lChild = -1;
    const char *lProgram = lShell ? "/bin/sh" : lArguments[0];
    const int lResult = lShell ? posix_spawn(&lChild, lProgram, &lActions, nullptr, lArguments.data(), environ)
                               : posix_spawnp(&lChild, lProgram, &lActions, nullptr, lArguments.data(), environ);
    posix_spawn_file_actions_destroy(&lActions);
    if (lResult != 0)
        return VlibRefused();
    return lChild;
}

int vlibRunCommand(const char *pCommand)
{
    const pid_t lChild = vlibSpawn(pCommand, STDIN_FILENO, STDOUT_FILENO);
    if (lChild == -1)
        return -1;
    int lStatus = 0;
    pid_t lWaited;
    while ((lWaited = waitpid(lChild, &lStatus, 0)) == -1 && errno == EINTR) {
    }
    return lWaited == lChild ? 0 : -1;
}

} // namespace pqxsdk_2012_0
