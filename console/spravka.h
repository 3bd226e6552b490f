#pragma once
// The four traffic reports as the report window shows them: caption, client size at 96 pixels
// per inch, whether a vertical scroll bar is wanted, and the lines.
#include <string>
#include <vector>

namespace dnc {

struct ReportText {
    std::string caption;
    int width = 0;   // client width, px
    int height = 0;  // client height, px
    bool scrollBar = false;
    std::vector<std::string> lines;
};

// screenHeight is the first monitor's height: a report taller than it gets a scroll bar.
ReportText reportTrains(int screenHeight);       // "по составам" (Alt+F1)
ReportText reportMaintenance(int screenHeight);  // "о хоз. работе" (Alt+F4)
ReportText reportApproaches(int screenHeight);   // "по подходам" (Alt+F2)
ReportText reportCalendars(int screenHeight);    // "по графикам курсирования" (Alt+F3)
// The plan check of the calendar report: one warning box for each pair of listed trains of one
// thread formed on the same day (the first such day).
void checkCalendarPlan();

// Text helpers of the reports (lengths count characters, not bytes).
std::string padRight(const std::string& s, int n);
std::string firstChars(const std::string& s, int n);

}  // namespace dnc
