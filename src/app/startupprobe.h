#pragma once

class QWidget;

// For the start-up benchmark (bench/bench_startup): with ORVAK_STARTUP_REPORT
// set to a file name, the program writes to that file, as "key value" lines,
// the milliseconds from the start of its process until the main window has
// painted ("painted-ms") and, a few seconds later with nothing to do, its
// resident memory ("idle-rss-kb"), then ends. Without the variable nothing
// happens.
void installStartupProbe(QWidget *mainWindow);
