#pragma once
// The report of dropped hits. A hit file can hold tens of thousands of bad hits: the first few of
// each reason are reported one line each, then one count line per reason, so that the report
// stays short however many hits are dropped. Free of Windows calls.

#include "Types.h"

#include <vector>

// Receives one report line; user is handed back as it was given.
typedef void (*HitDataReport)(void* user, const char* line);

class DroppedHitReport {
public:
    // Lines of each reason reported one by one before they are only counted.
    static constexpr int kLinesPerReason = 5;
    // The longest detail text of a line; longer details are cut, ending in "...".
    static constexpr int kLongestDetail = 200;

    // report may be null: the hits are then only counted.
    DroppedHitReport(HitDataReport report, void* user) : report_(report), user_(user) {}
    DroppedHitReport(const DroppedHitReport&) = delete;
    DroppedHitReport& operator=(const DroppedHitReport&) = delete;

    // One dropped hit. reason is a fixed text that lives as long as the report ("bad len value").
    // The first kLinesPerReason hits of a reason give "Hit dropped, " reason ": " detail.
    void drop(const char* reason, const char* detail);
    // One line "Hits dropped, " reason ": " count per reason, in the order the reasons first came.
    void finish();

    int count(const char* reason) const;
    int total() const;

private:
    struct Reason {
        const char* text;
        int count;
    };

    HitDataReport report_;
    void* user_;
    std::vector<Reason> reasons_;
};
