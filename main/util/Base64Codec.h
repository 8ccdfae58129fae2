#pragma once

// Base64 of RFC 4648 (basic alphabet, "=" padding), one line without breaks. Decoding
// skips line breaks, other control characters 7 to 13 and spaces. A codec lives on the
// caller's stack for one call and keeps its results in its own buffers.

#include <cstddef>

class CBase64Codec {
public:
    CBase64Codec() = default;
    virtual ~CBase64Codec();
    CBase64Codec(const CBase64Codec&) = delete;
    CBase64Codec& operator=(const CBase64Codec&) = delete;

    // count 0 reads up to the first zero byte; null bytes encode nothing.
    virtual void Encode(const unsigned char* bytes, int count);
    virtual void EncodeBuffer(const unsigned char* bytes, int count);
    // count 0 reads up to the first zero byte; returns the number of decoded bytes.
    virtual int Decode(const char* text, int count);
    virtual int DecodeBuffer(const char* text, int count);
    // The decoded bytes, followed by zero bytes.
    virtual const unsigned char* GetPlainData() const;
    // The encoded text, zero-terminated.
    virtual const char* GetBase64Text() const;

    int GetPlainRoom() const { return m_plainRoom; }
    int GetTextRoom() const { return m_textRoom; }
    int GetPlainCount() const { return m_plainCount; }
    int GetTextCount() const { return m_textCount; }

protected:
    struct Group {
        unsigned char values[4] = {0, 0, 0, 0};
        int count = 0;
    };

    virtual void ReserveText(int size);
    virtual void ReservePlain(int size);
    virtual void LoadText(const char* text, int count);
    virtual void LoadPlain(const unsigned char* bytes, int count);
    virtual void EncodeGroup(const Group& group, char* output);
    virtual void DecodeGroup(const Group& group, unsigned char* output);
    virtual void SplitGroup(const Group& group, unsigned char values[4]);
    virtual void JoinGroup(const unsigned char values[4], unsigned char bytes[3]);
    virtual bool IsSkipped(char ch);

private:
    static void Reserve(unsigned char*& buffer, int& room, int& count, int size);

    unsigned char* m_plain = nullptr;
    unsigned char* m_text = nullptr;
    int m_plainRoom = 0;
    int m_textRoom = 0;
    int m_plainCount = 0;
    int m_textCount = 0;
};
