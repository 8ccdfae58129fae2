#include "TBItemWorker.h"

CTBItemWorker::CTBItemWorker(Body body) : m_body(std::move(body)) {}

void CTBItemWorker::run() {
    if (m_body) {
        m_body(*this);
    }
}
