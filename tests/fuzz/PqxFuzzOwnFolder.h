// A working folder of the harness's own for the SDK's fuzz targets that read files relative to
// the current folder. The paths on the command line (corpus folders, input files, artifact and
// dictionary paths) are made absolute first, so that they still name what the caller meant.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzz {

/// The path made absolute against the current folder; as it is when it already is.
inline std::string PqxAbsolutePath(const std::string &pPath, const std::string &pFolder)
{
    if (pPath.empty() || pPath[0] == '/')
        return pPath;
    return pFolder + "/" + pPath;
}

/// Rewrites the arguments with absolute paths, artifacts going to the caller's folder unless
/// the caller names a place, then enters a new folder made from the template (ending in
/// "XXXXXX"). Aborts when the folder cannot be made or entered.
inline void PqxEnterOwnFolder(int *pArgc, char ***pArgv, const char *pTemplate)
{
    char lCurrent[PATH_MAX];
    if (!getcwd(lCurrent, sizeof lCurrent))
        std::abort();
    const std::string lFolder = lCurrent;
    // Kept for the whole run: libFuzzer reads the arguments after this returns.
    static std::vector<std::string> s_aArguments;
    static std::vector<char *> s_aPointers;
    bool lArtifacts = false;
    for (int i = 0; pArgc && pArgv && i < *pArgc; ++i) {
        std::string lArgument = (*pArgv)[i];
        if (i > 0 && !lArgument.empty() && lArgument[0] != '-') {
            lArgument = PqxAbsolutePath(lArgument, lFolder);
        } else if (i > 0) {
            for (const char *lFlag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict=", "-merge_control_file="}) {
                const size_t lLength = std::strlen(lFlag);
                if (lArgument.compare(0, lLength, lFlag) != 0)
                    continue;
                lArgument = lFlag + PqxAbsolutePath(lArgument.substr(lLength), lFolder);
                lArtifacts = lArtifacts || lFlag[1] == 'a' || lFlag[1] == 'e';
            }
        }
        s_aArguments.push_back(lArgument);
    }
    if (!lArtifacts && !s_aArguments.empty())
        s_aArguments.insert(s_aArguments.begin() + 1, "-artifact_prefix=" + lFolder + "/");
    for (std::string &lArgument : s_aArguments)
        s_aPointers.push_back(lArgument.data());
    s_aPointers.push_back(nullptr);
    if (pArgc && pArgv) {
        *pArgc = int(s_aArguments.size());
        *pArgv = s_aPointers.data();
    }
    std::vector<char> lNew(pTemplate, pTemplate + std::strlen(pTemplate) + 1);
    if (!mkdtemp(lNew.data()) || chdir(lNew.data()) != 0)
        std::abort();
}

} // namespace fuzz
