#pragma once

/**
    The scanner's crash handler, installed with juce::SystemStats::setApplicationCrashHandler:
    writes the crash report to the log at critical level and flushes it. On Linux JUCE passes the
    number of the signal that ended the process, and kills the process when the handler returns.

    A crash inside the report, or a second thread crashing meanwhile, writes no second report;
    a report that cannot be finished within two seconds (a lock held by the crashed code, say)
    ends the process all the same.
*/
void signalHandler (void* signalNumber);
