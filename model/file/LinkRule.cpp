/*
 * Own links pass; root's pass only where root owns the directory.
 */
#include "LinkRule.h"

#include <unistd.h>

bool MayFollow(const struct stat& link, const struct stat& directory)
{
    if (link.st_uid == ::geteuid())
        return true;
    return link.st_uid == 0 && directory.st_uid == 0;
}
