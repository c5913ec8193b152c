// The OpenMP waiting policy of every program of the project, fixed before the run time starts.
//
// By default the run time's idle workers spin for a long while at every barrier and join. On a
// machine in use some cores are always taken (a compiler, the viewport's software renderer
// drawing on every core): a worker the system holds back then stalls the whole team for a time
// slice, at each of the many parallel regions of one operation, and eight threads end up far
// slower than one. So every program lets idle workers sleep at once: OMP_WAIT_POLICY=passive,
// unless the user set OMP_WAIT_POLICY or GOMP_SPINCOUNT (or KMP_BLOCKTIME, read by the LLVM run
// time of the sanitizer builds) themselves, in which case their choice is kept. The variable
// stays in the environment, so the programs started from this one follow the same policy.
//
// libgomp reads these variables once, in its own constructor, which runs before every
// constructor and before main() of a program that links it. Only the functions of an
// executable's .preinit_array run earlier, but the C library's own start-up, which follows
// them, puts back the environment the process was started with. So the program starts itself
// again, once, with the variable added: at that point no constructor has run and no thread
// exists, and the process keeps its id, its open files and its arguments. Should that fail,
// the program goes on with the run time's default.
//
// A shared library cannot carry a .preinit_array, so this file is compiled into every
// executable that links KalvexCore (see the CMake list); the plug-ins run inside those programs.
#include <alloca.h>
#include <unistd.h>

#include <cstring>

namespace {

const char s_sWaitPolicy[] = "OMP_WAIT_POLICY=passive";

/// True if the environment sets a variable that decides how the run time's workers wait.
bool ChoosesWaiting(char **aEnvironment)
{
    static const char *const aNames[] = {"OMP_WAIT_POLICY=", "GOMP_SPINCOUNT=", "KMP_BLOCKTIME="};
    for (char **p = aEnvironment; *p; ++p)
        for (const char *sName : aNames)
            if (std::strncmp(*p, sName, std::strlen(sName)) == 0)
                return true;
    return false;
}

void ApplyOpenMPWaitPolicy(int, char **aArguments, char **aEnvironment)
{
    if (!aArguments || !aArguments[0] || !aEnvironment || ChoosesWaiting(aEnvironment))
        return;
    // No allocation this early: the new environment lives on the stack until the exec.
    size_t iCount = 0;
    while (aEnvironment[iCount])
        ++iCount;
    auto **aWithPolicy = static_cast<char **>(alloca((iCount + 2) * sizeof(char *)));
    std::memcpy(aWithPolicy, aEnvironment, iCount * sizeof(char *));
    aWithPolicy[iCount] = const_cast<char *>(s_sWaitPolicy);
    aWithPolicy[iCount + 1] = nullptr;
    ::execve("/proc/self/exe", aArguments, aWithPolicy);
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const s_pApplyOpenMPWaitPolicy)(int, char **, char **) =
    ApplyOpenMPWaitPolicy;

} // namespace
