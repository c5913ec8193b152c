#pragma once
/// \file ProcessorFeatures.h
/// The vector instruction sets of the processor, for code that picks a kernel by them.
/// Thread-safety: any thread.

/// Whether the processor has SSE3.
bool hasSSE3();
/// Whether the processor has SSE4.1.
bool hasSSE41();
/// Whether the processor has SSE4.2.
bool hasSSE42();
/// Whether the processor reports AVX (the instruction set bit only).
bool hasAVX256();
