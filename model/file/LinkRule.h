#pragma once

#include <sys/stat.h>

// The kernel's rule for links in sticky directories, applied to every link in every directory,
// and narrowed: a link is followed when it belongs to the user running the program, or to root
// in a directory of root's. Anybody else's link could lead this user's (or root's) rights to a
// file its owner may not write, and root saving in a user's directory must not follow that
// user's link to a file only root may write.
bool MayFollow(const struct stat& link, const struct stat& directory);
