/*
 * Scans every byte and returns false at the first byte that is neither a digit nor a dot.
 */
#include "AddressCheck.h"

bool IsNumericAddress(const std::string& text)
{
    for (char c : text)
        if (c != '.' && (c < '0' || c > '9'))
            return false;
    return true;
}
