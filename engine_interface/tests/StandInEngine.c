/* A stand-in engine library: a few entry points, each export in one of the spellings an
   engine may use (plain, decorated, upper case, decorated upper case). */
__declspec(dllexport) int krvsDoIndexJob(void) { return 1; }
__declspec(dllexport) int _krvsVersion(void) { return 2; }
__declspec(dllexport) int KRVSDOINIT(void) { return 3; }
__declspec(dllexport) int _KRVSF_FREE(void) { return 4; }
