// Finds the version section in arbitrary bytes taken as an ELF file and decodes it.
#include "VersionBufferCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TMemoryBytes bytes({data, size});
    ExerciseResource(bytes, FindElfVersionSection(bytes));
    return 0;
}
