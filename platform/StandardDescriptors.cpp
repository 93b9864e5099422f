#include "platform/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <initializer_list>

void occupyClosedStandardDescriptors() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is the closed one, as the ones below it are open.
        const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened != descriptor && opened >= 0) ::close(opened);
    }
}
