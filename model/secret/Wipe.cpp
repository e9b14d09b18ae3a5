#include "Wipe.h"

#include <string.h>

void Wipe(std::string& text) noexcept
{
    // Up to the capacity, which never allocates: a string that shrank keeps old bytes there.
    text.resize(text.capacity());
    explicit_bzero(text.data(), text.size());
    text.clear();
}
