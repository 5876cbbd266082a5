#pragma once
// The browser helper's one-time logging start-up: the first site of a process reads the options
// and, when EnableLogging is set, opens "Korvane_HitlumeBHO.log" in the temporary folder (or, when
// that fails, in the low-integrity temporary folder) and writes the banner.

// Runs the start-up once per process; a thread that arrives while another runs it waits for it.
void StartBhoLoggingOnce();

// The folder the log is first tried in (null or empty: the temporary folder); for tests.
void SetBhoLogFolderForTesting(const char* folder);
// Lets the next StartBhoLoggingOnce run the start-up again; for tests.
void ResetBhoLoggingForTesting();
