/* A stand-in engine library with the version entry only: it fills the fields the setup engine
   reads (minor, major, build, bits, platform, processor at 0 to 20, revision at 52). */
#include <string.h>

__declspec(dllexport) int krvsVersionEx(void* record)
{
    const int fields[6] = {2601, 7, 1234, 64, 1, 2};
    const int revision = 5;
    memcpy(record, fields, sizeof fields);
    memcpy((char*)record + 52, &revision, sizeof revision);
    return 0;
}
