#pragma once

// The bases and the match index are built from large buffers that live
// briefly. Kept on the heap instead of mapped and unmapped each time, their
// pages are reused by the next build rather than faulted in afresh, which on
// a virtual machine costs more than the build itself. The heap is also asked
// for large pages: a report's document and the index are tens of megabytes
// of small blocks, and faulting them in 4 KB at a time cost more than
// parsing the report and judging it together. Threads share the one heap,
// so a worker thread's analysis is kept and paged the same way. Called
// first thing in main by the programs that load bases. False where the C
// library offers no such setting, or refused it.
bool keepFreedHeapPages();
