#pragma once

#include <cstddef>

// Asks the kernel to back a large block of memory with huge pages where it can. A statement's
// bytes and the arrays cut from them are written once, front to back; faulting them in one
// 4 KiB page at a time costs more than the writing (reading a 25 MB file into fresh memory
// takes four times as long). Blocks under a few megabytes, and kernels without the feature,
// are left as they are: the advice changes no contents, only how the memory is mapped.
void AdviseHugePages(const void* block, std::size_t bytes);
