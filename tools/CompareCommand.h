// qv-report compare: what got better and what got worse from one report to the next.
#pragma once

// Runs `qv-report compare`; argv[0] is "compare". Returns the exit code.
int RunCompare(int argc, char **argv);
