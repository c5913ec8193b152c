# Writes the header that holds the build identifier: "YYYYMMDDhhmm-NNNNNN", the date and
# time (UTC) of this run and the six-digit build number given as BUILD_NUMBER.
# Usage: cmake -DOUTPUT=<header> -DBUILD_NUMBER=<six digits> -P WriteBuildIdentifier.cmake
string(TIMESTAMP KALVEX_BUILD_TIME "%Y%m%d%H%M" UTC)
file(WRITE "${OUTPUT}" "#define KALVEX_BUILD_IDENTIFIER \"${KALVEX_BUILD_TIME}-${BUILD_NUMBER}\"\n")
