// Counts the program's allocations through operator new, so that a test can
// tell that a piece of code allocates nothing.
#pragma once

long AllocationCount();
