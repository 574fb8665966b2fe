/*
 * Gives every caller one function-local lock, whose construction the language makes thread-safe.
 */
#include "TFixCriticalSection.h"

TFixCriticalSection &TFixCriticalSection::modulo()
{
    static TFixCriticalSection lock;
    return lock;
}
