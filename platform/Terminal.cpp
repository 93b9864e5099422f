/*
 * Asks isatty about standard error; a closed descriptor counts as no terminal.
 */
#include "platform/Terminal.h"

#include <unistd.h>

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}
