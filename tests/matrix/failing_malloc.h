// Test helper for programs linked with -Wl,--wrap=malloc: every malloc call
// of the linked modules passes through here and can be made to fail.
#ifndef TESTS_MATRIX_FAILING_MALLOC_H
#define TESTS_MATRIX_FAILING_MALLOC_H

#include <stddef.h>

extern "C" void *__real_malloc(size_t size);

// Negative: never fail; otherwise the number of calls that still succeed.
static int allocations_before_failure = -1;
static int allocation_calls = 0;

extern "C" void *__wrap_malloc(size_t size)
{
   allocation_calls++;
   if (allocations_before_failure == 0) return NULL;
   if (allocations_before_failure > 0) allocations_before_failure--;
   return __real_malloc(size);
}

// Within its lifetime the first `succeeding` allocations work and the rest fail.
struct FailingMalloc {
   explicit FailingMalloc(int succeeding)
   {
      allocations_before_failure = succeeding;
      allocation_calls = 0;
   }
   ~FailingMalloc() { allocations_before_failure = -1; }
   int calls() const { return allocation_calls; }
};

#endif
