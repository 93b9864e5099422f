#pragma once

// Gives the open file at descriptor the owner and group given. A user may give a file only to
// himself and to a group of his; the superuser to anyone. False when that is refused.
bool setFileOwner(int descriptor, unsigned owner, unsigned group);
