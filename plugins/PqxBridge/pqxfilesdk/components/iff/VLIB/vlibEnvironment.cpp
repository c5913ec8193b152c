/*
 * Answers where support files and project folders lie and how often an empty read is repeated, and
 * sleeps for the file layer. The GRAPH and PROJ folders are read from the environment on first
 * request and kept as copies in process-wide pointers, where null means not read yet. Setting a
 * folder changes both the kept copy and the environment; forgetting frees the copies alone. A
 * pointer handed out by vlibProjectFolders therefore lives only until that folder is next set or
 * forgotten.
 */
#include "iff/VLIB/vlibEnvironment.h"

#include "core/memory/KPqxMemory.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace pqxsdk_2012_0 {

namespace {

char *gVlibGraphFolder = nullptr;
char *gVlibProjFolder = nullptr;
char *gVlibGraphEnvEntry = nullptr;
char *gVlibProjEnvEntry = nullptr;
int32_t gVlibReadRetryCount = 0;

std::string VlibVariable(const char *pName)
{
    const char *lValue = std::getenv(pName);
    return lValue ? lValue : "";
}

char *VlibFolderFromEnvironment(const char *pName)
{
    const char *lValue = std::getenv(pName);
    // Only an unset variable becomes "."; one that is set but empty is kept as an empty text.
    return KPqxStrDup(lValue ? lValue : ".");
}

/// Keeps the folder and its "NAME=folder" entry, and puts the variable into the environment.
void VlibSetFolder(const char *pVariable, const char *pFolder, char *&pKept, char *&pEntry)
{
    KPqxMemFree(pKept);
    KPqxMemFree(pEntry);
    pKept = KPqxStrDup(pFolder);
    pEntry = KPqxStrDup((std::string(pVariable) + "=" + pFolder).c_str());
    setenv(pVariable, pFolder, 1);
}

} // namespace

void vlibSearchList(char *pBuffer, const char *pName)
{
    if (!pBuffer)
        return;
    const std::string lName = pName ? pName : "";
    const std::string lHome = VlibVariable("HOME"), lVlib = VlibVariable("VLIB"), lNesko = VlibVariable("NESKO");
    const std::string lGraph = vlibProjectFolders(nullptr);
    // An unset variable leaves its prefix empty: without HOME, the second entry for "x" is
    // "/.vlib/x".
    const std::string lList = ". " + lHome + "/.vlib/" + lName + " " + lHome + "/.nesko/" + lName + " " + lGraph +
                              "/vlib/" + lName + " " + lGraph + "/nesko/" + lName + " " + lVlib + "/" + lName + " " +
                              lNesko + "/" + lName + " /usr/lib/vlib/" + lName + " /usr/lib/nesko/" + lName +
                              " /usr/local/nesko/lib/" + lName + " /usr/local/qox/lib/" + lName;
    // One byte of the 512 is reserved for the terminator, so a list of 600 characters keeps its
    // first 511 and can end inside a path.
    const size_t lLength = std::min<size_t>(lList.size(), 511);
    std::memcpy(pBuffer, lList.data(), lLength);
    pBuffer[lLength] = '\0';
}

const char *vlibProjectFolders(const char **pProj)
{
    if (!gVlibGraphFolder)
        gVlibGraphFolder = VlibFolderFromEnvironment("GRAPH");
    if (pProj) {
        if (!gVlibProjFolder)
            gVlibProjFolder = VlibFolderFromEnvironment("PROJ");
        *pProj = gVlibProjFolder;
    }
    return gVlibGraphFolder;
}

void vlibSetProjectFolders(const char *pGraph, const char *pProj)
{
    if (pGraph)
        VlibSetFolder("GRAPH", pGraph, gVlibGraphFolder, gVlibGraphEnvEntry);
    if (pProj)
        VlibSetFolder("PROJ", pProj, gVlibProjFolder, gVlibProjEnvEntry);
}

void vlibForgetProjectFolders()
{
    // The environment is left alone, so a folder given to vlibSetProjectFolders earlier comes back
    // on the next request.
    for (char **lText : {&gVlibGraphFolder, &gVlibProjFolder, &gVlibGraphEnvEntry, &gVlibProjEnvEntry}) {
        KPqxMemFree(*lText);
        *lText = nullptr;
    }
}

void vlibSetReadRetries(int32_t pCount)
{
    gVlibReadRetryCount = pCount < 0 ? 0 : pCount;
}

int32_t vlibReadRetries()
{
    return gVlibReadRetryCount;
}

int32_t vlibSleep(int32_t pMilliseconds)
{
    if (pMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(pMilliseconds));
    return pMilliseconds;
}

void vlibChildHook(int32_t) {}

} // namespace pqxsdk_2012_0
