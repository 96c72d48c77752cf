// Finds the version resource in arbitrary bytes taken as a PE file and decodes it.
#include "VersionBufferCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TMemoryBytes bytes({data, size});
    ExerciseResource(bytes, FindPeVersionResource(bytes));
    return 0;
}
