#pragma once

// Gives the file open on to every extended attribute of the file open on from that this process
// can read (the access list among them: system.posix_acl_access), and removes from it those that
// from has not (an access list it inherited from its directory's default one, say), so that the
// new file grants exactly the access the old one did. A value it holds already is left as it
// is. Throws std::system_error naming the attribute that could not be carried: a save must
// fail rather than widen or narrow who may read the passwords.
void CarryExtendedAttributes(int from, int to);
