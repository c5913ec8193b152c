#pragma once
/// \file KPqxReadTextLine.h
/// One line of a C file, with its end of line.

#include <cstdio>

namespace pqxsdk_2012_0 {

/// Reads characters into the buffer until it holds size - 1 of them, a line feed or a carriage
/// return has been stored (a carriage return followed by a line feed stores both when there is
/// room; a lone carriage return ends the line and the next character stays unread) or the file
/// ends; ends the text with a zero byte. Answers the buffer, or null when the file ended before
/// any character was read, and for a size of 0 or less. Holds the file's lock while reading.
char *ReadTextLine(char *pBuffer, int pSize, FILE *pFile);

} // namespace pqxsdk_2012_0
