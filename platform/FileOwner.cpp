/*
 * Works on the open descriptor, so a rename meanwhile cannot redirect the change.
 */
#include "platform/FileOwner.h"

#include <unistd.h>

bool setFileOwner(int descriptor, unsigned owner, unsigned group) {
    return ::fchown(descriptor, uid_t(owner), gid_t(group)) == 0;
}
