#pragma once

// The bases and the match index are built from large buffers that live
// briefly. Kept on the heap instead of mapped and unmapped each time, their
// pages are reused by the next build rather than faulted in afresh, which on
// a virtual machine costs more than the build itself. Called first thing in
// main by the programs that load bases. False where the C library offers no
// such setting, or refused it.
bool keepFreedHeapPages();
