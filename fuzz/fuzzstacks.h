#pragma once

// For a target whose inputs go through Qt's or the C++ library's compiled
// code. The sanitizer keeps the call stack of every allocation and release,
// each distinct one for good. Its quick way of finding a stack follows frame
// pointers, which that code does not keep, so past its first frame the walk
// reads whatever the stack holds there, the inputs' own bytes among it: every
// new input then leaves stacks never seen before, and the process grows
// without end. Finding the stack through the unwind tables instead gives the
// true stacks, whose number the code fixes. Included once, by the target's
// only source file.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
