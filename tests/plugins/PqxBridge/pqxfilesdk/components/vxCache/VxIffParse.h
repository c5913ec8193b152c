#pragma once
// The listing iff_fixtures.py prints for a file: one line per group start, chunk (with its
// data in hex) and group end. The including file's target defines PQX_IFF_FIXTURES.
#include <cstdio>
#include <string>

inline std::string VxIffParse(const std::string &pPath)
{
    const std::string lCommand = std::string("python3 '") + PQX_IFF_FIXTURES + "' parse '" + pPath + "'";
    FILE *lPipe = popen(lCommand.c_str(), "r");
    std::string lOutput;
    char lPiece[4096];
    for (size_t lGot; lPipe && (lGot = std::fread(lPiece, 1, sizeof lPiece, lPipe)) > 0;)
        lOutput.append(lPiece, lGot);
    if (lPipe)
        pclose(lPipe);
    return lOutput;
}
