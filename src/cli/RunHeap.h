#pragma once

#include <sys/resource.h>

// Sets malloc up for one short run that fills tens of megabytes once and then ends: a large block
// freed is kept for the next one instead of being given back and faulted in afresh, and the heap
// takes its room in one step that the kernel may back with huge pages. Faulting a statement's
// lists in 4 KiB at a time cost a sixth of a `records` run. Call it first in main. Under a tight
// limit on the address space or the data segment (ulimit -v, ulimit -d), or when the step cannot
// be had, malloc keeps its own defaults: a 64 MB step could be more than the whole run may use.
void PrepareHeapForOneRun();

// Whether limits of these values leave room for the heap's steps many times over.
bool HeapStepsFit(rlim_t addressSpace, rlim_t dataSegment);
