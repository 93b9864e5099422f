#pragma once

// Whether standard error goes to a terminal, where a progress bar that redraws its line can be
// seen, rather than to a file or a pipe, which would keep every redraw.
bool standardErrorIsTerminal();
