/*
 * Trims the glibc heap, then handles the calling thread's pending Qt events.
 */
#include "LiberaMemoria.h"

#include <QCoreApplication>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void LiberaMemoria()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QCoreApplication::processEvents();
}
