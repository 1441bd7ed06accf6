#pragma once

namespace corvane::host {

// How the C library lays out the heap while the window comes up.
//
// Start-up first touches some twenty megabytes: the window's picture, the
// QML engine, the first frame's pictures. Touched a 4-KB page at a time,
// every page is a fault of its own, and on a virtual machine a fault costs
// several microseconds: together they were a fifth of the time to the first
// frame. So while starting (with glibc; elsewhere both do nothing):
//  - the heap grows ahead in one piece that the kernel may back with huge
//    pages, so one fault maps 2 MB;
//  - blocks of up to 32 MB come from that heap, where they would each have
//    been a fresh mapping;
//  - every thread allocates from the one heap, the QML loader thread too.
//
// Call prepareHeapForStartUp first thing in main, before any thread starts.
void prepareHeapForStartUp();

// Once the first frame is shown: large blocks get their own mappings again
// and the heap gives back what it does not use, as glibc does by default.
// The threads keep the one heap.
void settleHeapAfterStartUp();

} // namespace corvane::host
