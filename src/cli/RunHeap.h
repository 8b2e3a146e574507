#pragma once

// Sets malloc up for one short run that fills tens of megabytes once and then ends: a large block
// freed is kept for the next one instead of being given back and faulted in afresh, and the heap
// takes its room in one step that the kernel may back with huge pages. Faulting a statement's
// lists in 4 KiB at a time cost a sixth of a `records` run. Call it first in main.
void PrepareHeapForOneRun();
