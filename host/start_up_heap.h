#pragma once

namespace corvane::host {

// How the C library lays out the heap, from the first thing main does.
//
// Start-up first touches some twenty megabytes: the window's picture, the
// QML engine, the first frame's pictures. Touched a 4-KB page at a time,
// every page is a fault of its own, and on a virtual machine a fault costs
// several microseconds: together they were about a sixth of the time to the
// first frame. So, with glibc (elsewhere nothing changes):
//  - the heap grows ahead by 24 MB in one piece that the kernel may back
//    with huge pages, so one fault maps 2 MB; it keeps up to that much free
//    at its top;
//  - blocks of up to 32 MB come from the heap rather than each from a fresh
//    mapping. This stays after start-up, as glibc's own sliding threshold
//    would have it once a large block is freed: with every large block mapped
//    afresh, the connected ring's frames cost twice the CPU;
//  - every thread allocates from the one heap, the QML loader thread too.
//
// Call before any thread starts.
void prepareHeapForStartUp();

} // namespace corvane::host
