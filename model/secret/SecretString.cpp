#include "SecretString.h"

SecretString::~SecretString()
{
    // Up to the capacity, which never allocates: the bytes past the size were once in use too.
    resize(capacity());
    explicit_bzero(data(), size());
}
