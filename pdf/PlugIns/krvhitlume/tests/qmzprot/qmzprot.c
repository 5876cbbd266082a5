/* A stand-in for the family's local protocol library, loaded by the tests themselves. Its
   answer follows the URL's path:
     /qmz/CODE/SIZE   return code CODE, SIZE bytes of "0123456789" repeated
     /qmz/lie/SIZE    return code 200, writes what fits, but always reports the buffer size + SIZE
   Anything else gets 404 and no data. qmzCallCount tells how often qmzDoHttpGet was called. */
#include <stdlib.h>
#include <string.h>

static int callCount = 0;

static void fill(char* buffer, int count)
{
    for (int i = 0; i < count; ++i)
        buffer[i] = (char)('0' + i % 10);
}

int qmzDoHttpGet(const char* url, char* buffer, int bufferSize, int* dataSize, int* returnCode)
{
    ++callCount;
    *dataSize = 0;
    *returnCode = 404;
    const char* path = strstr(url, "/qmz/");
    if (!path)
        return 0;
    path += 5;
    if (strncmp(path, "lie/", 4) == 0) {
        fill(buffer, bufferSize);
        *dataSize = bufferSize + atoi(path + 4);
        *returnCode = 200;
        return 0;
    }
    const char* sizeText = strchr(path, '/');
    if (!sizeText)
        return 0;
    const int size = atoi(sizeText + 1);
    fill(buffer, size < bufferSize ? size : bufferSize);
    *dataSize = size;
    *returnCode = atoi(path);
    return 0;
}

int qmzCallCount(void)
{
    return callCount;
}
