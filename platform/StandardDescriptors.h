#pragma once

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that was closed, in the mode
// that makes every use of it fail. Otherwise the first file the program opened would take that
// number, and output meant for the terminal would go into it; this way a write to a closed
// standard output still fails and can be reported.
void occupyClosedStandardDescriptors();
