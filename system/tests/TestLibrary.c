/* A small library for the DynamicLib tests. TestLibrary.def exports each function under one
   name form only, so a lookup that finds a function found it under that name. */
int PlainValue(void) { return 1; }
int UnderscoreValue(void) { return 2; }
int UpperUnderscoreValue(void) { return 3; }
int UpperValue(void) { return 4; }
