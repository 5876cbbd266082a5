/*
 * Replaces both held files, and reset closes any that were held before.
 */
#include "ZlibEngine.h"

void ZlibEngine::holdFiles(std::FILE* input, std::FILE* output)
{
    input_.reset(input);
    output_.reset(output);
}
