// This test program's own non-throwing array new, which can be made to fail
// for one size of request, as it would when the memory runs out.
#pragma once
#include <cstddef>

// Makes every new (std::nothrow) T[n] of exactly bytes bytes return null
// until disarmed with 0.
void FailNothrowArraysOf(std::size_t bytes);
// How many requests were refused since the last arming.
int RefusedNothrowArrays();
