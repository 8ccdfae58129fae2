#include "AesCipher.h"

#include <cstring>

CAesCipher::CAesCipher() {
    std::memset(m_iv, 0, sizeof(m_iv));
}

CAesCipher::~CAesCipher() {
    std::memset(m_iv, 0, sizeof(m_iv));
}

void CAesCipher::SetKey(const unsigned char* key, int keyLength, const unsigned char iv[16]) {
    m_encryptor.SetKeyWithIV(key, static_cast<std::size_t>(keyLength), iv, kBlockSize);
    m_decryptor.SetKeyWithIV(key, static_cast<std::size_t>(keyLength), iv, kBlockSize);
    std::memcpy(m_iv, iv, sizeof(m_iv));
    m_keyed = true;
}

int CAesCipher::CipherLength(int count) {
    return count - count % kBlockSize + kBlockSize;
}

int CAesCipher::Encrypt(const unsigned char* plain, int count, unsigned char* output) {
    if (!m_keyed || count < 0) {
        return 0;
    }
    m_encryptor.Resynchronize(m_iv, kBlockSize);
    const int rest = count % kBlockSize;
    const int whole = count - rest;
    if (whole > 0) {
        m_encryptor.ProcessData(output, plain, static_cast<std::size_t>(whole));
    }
    unsigned char last[kBlockSize];
    const auto padding = static_cast<unsigned char>(kBlockSize - rest);
    if (rest > 0) {
        std::memcpy(last, plain + whole, static_cast<std::size_t>(rest));
    }
    std::memset(last + rest, padding, padding);
    m_encryptor.ProcessData(output + whole, last, kBlockSize);
    std::memset(last, 0, sizeof(last));
    return whole + kBlockSize;
}

int CAesCipher::Decrypt(const unsigned char* cipher, int count, unsigned char* output) {
    count -= count % kBlockSize;
    if (!m_keyed || count < kBlockSize) {
        return 0;
    }
    m_decryptor.Resynchronize(m_iv, kBlockSize);
    const int head = count - kBlockSize;
    if (head > 0) {
        m_decryptor.ProcessData(output, cipher, static_cast<std::size_t>(head));
    }
    unsigned char last[kBlockSize];
    m_decryptor.ProcessData(last, cipher + head, kBlockSize);
    // PKCS#7: 1 to 16 bytes, each holding the count.
    const int padding = last[kBlockSize - 1];
    bool valid = padding >= 1 && padding <= kBlockSize;
    for (int i = 0; valid && i < padding; ++i) {
        valid = last[kBlockSize - 1 - i] == padding;
    }
    if (!valid) {
        std::memset(last, 0, sizeof(last));
        if (head > 0) {
            std::memset(output, 0, static_cast<std::size_t>(head));
        }
        return -1;
    }
    std::memcpy(output + head, last, static_cast<std::size_t>(kBlockSize - padding));
    std::memset(last, 0, sizeof(last));
    return head + kBlockSize - padding;
}
