#pragma once

// AES-128 in CBC mode with a 16-byte IV; the PKCS#7 padding is done here, not by the
// library. One object per cipher call.

#include <cryptopp/aes.h>
#include <cryptopp/modes.h>

class CAesCipher {
public:
    static constexpr int kBlockSize = 16;

    CAesCipher();
    ~CAesCipher();
    CAesCipher(const CAesCipher&) = delete;
    CAesCipher& operator=(const CAesCipher&) = delete;

    // Keys the encryptor and the decryptor and keeps a copy of the 16 IV bytes.
    void SetKey(const unsigned char* key, int keyLength, const unsigned char iv[16]);

    // The room for the padded cipher text of n bytes: n - n % 16 + 16.
    static int CipherLength(int count);
    // Every message starts from the kept IV. Returns CipherLength(count).
    int Encrypt(const unsigned char* plain, int count, unsigned char* output);
    static int PlainLength(int count) { return count; }
    // Returns the plain byte count; 0 when fewer than 16 bytes are given; -1 when the
    // padding of the last block is not PKCS#7 (nothing usable was written).
    int Decrypt(const unsigned char* cipher, int count, unsigned char* output);

private:
    CryptoPP::CBC_Mode<CryptoPP::AES>::Encryption m_encryptor;
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption m_decryptor;
    unsigned char m_iv[kBlockSize];
    bool m_keyed = false;
};
