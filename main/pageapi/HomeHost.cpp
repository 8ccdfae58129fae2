/*
 * Hands open requests to the router, which must pass them on through OpenFunction, since Open
 * would call it again.
 */
#include "HomeHost.h"

void CHomeHost::Open(int nSource, const CString& strName, int nReserved) {
    if (m_router) {
        m_router(nSource, strName, nReserved);
    } else {
        OpenFunction(nSource, strName, nReserved);
    }
}
