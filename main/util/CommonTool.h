#pragma once

// The utility object of the main program, built on the caller's stack (or kept as a
// window's member for repeated web requests): program folder and file helpers, the text
// encodings shared by the web callers (OEM and ANSI are code page 936), the portal
// request cipher and the HTTP client. The skin-drawing members live in their own file.

#include "CString.h"
#include "CTime.h"
#include "WinTypes.h"

#include <functional>
#include <memory>
#include <string>

class CHttpGetWorker;

// The result of an asynchronous GET (the body, "Offline" or "Error"), reported on the
// worker thread.
using HttpResultCallback = std::function<void(const CString& result)>;

class CCommonTool {
public:
    CCommonTool();
    virtual ~CCommonTool();
    CCommonTool(const CCommonTool&) = delete;
    CCommonTool& operator=(const CCommonTool&) = delete;

    // The program folder without a trailing separator; with the flag every backslash is
    // doubled. The first call of an object fixes the text that later calls return.
    CString GetAppPath(BOOL doubleBackslashes = FALSE);
    // "%d.%d.%d.%d" of our own executables (null: the running program); "" for other
    // files, which carry no version.
    static CString GetFileVersion(const char16_t* path = nullptr);
    // Makes the file writable for its owner; nothing when it does not exist.
    static void ClearReadOnly(const CString& path);
    // Seconds from 1970-01-01 00:00:00 to the local wall-clock fields, no time-zone shift.
    static unsigned TimeToUnixSeconds(const CTime& time);
    // "%d-%d-%d %d:%d:%d" without zero padding.
    static CString UnixSecondsToText(unsigned seconds);
    // A new random GUID as text, with "-" and the suffix (cut to 10 characters) when one
    // is given; "" when no random bytes could be had.
    static CString NewGuidText(const CString& suffix = CString());
    // TRUE when every character is an ASCII letter or digit (also for "").
    static BOOL IsAlnumText(const char16_t* text);
    // The characters after key (searched after anchor) up to the next double quote.
    static CString ExtractQuotedValue(const CString& text, const CString& anchor,
                                      const CString& key);

    // The OEM bytes of the text, without a terminator, into the caller's zeroed buffer;
    // never more than bufferSize bytes.
    static void WideToOem(const char16_t* text, char* buffer, int bufferSize);
    static std::string WideToOem(const CString& text);
    // Number of OEM bytes of the text.
    static int OemLength(const char16_t* text);
    // "" when the text cannot be converted.
    static std::string WideToUtf8(const CString& text);
    // Zero-terminated ANSI bytes to wide text.
    static CString AnsiToWide(const char* bytes);
    // Letters and digits stay, a space becomes "+", every other byte "%XX".
    static std::string UrlEncodeBytes(const std::string& bytes);
    static CString UrlEncodeA(const std::string& bytes);
    // The OEM bytes of the text, URL-encoded.
    static CString UrlEncodeW(const CString& text);
    // Base64 text to bytes, read up to the first zero byte in the ANSI code page.
    static CString Base64DecodeToText(const char16_t* text, int length);

    // The portal request cipher: AES-128-CBC with PKCS#7 padding over the OEM bytes of
    // the text, Base64 and, with the flag, URL-encoded. "" when the key or the IV has more
    // than 16 characters. Nothing of the texts or keys is logged.
    static CString EncryptToBase64(const CString& plain, const CString& key, const CString& iv,
                                   BOOL urlEncode);
    // Plain Base64 in; "" for a key or IV that is too long, too short an input, or a bad
    // padding.
    static CString DecryptFromBase64(const CString& cipher, const CString& key, const CString& iv);

    // GET with a wait of at most timeout ms for connecting and for each pause; the body,
    // "Offline" or "Error" (also for a status other than 2xx or an empty body). Runs on a
    // worker thread of this object; one at a time.
    CString HttpPostAndResponeAsync(const CString& url, BOOL ansi, DWORD timeout);
    // The same without blocking: the callback gets the result on the worker thread.
    // FALSE while an earlier one still runs.
    BOOL StartHttpGetAsync(const CString& url, BOOL ansi, DWORD timeout,
                           HttpResultCallback callback);
    // Sets the stop flag and waits for the worker; its callback then reports "Error".
    void StopHttpGetAsync();
    // Synchronous GET with the time-outs of the settings; the body, "Offline" or "Error".
    static CString HttpPostAndRespone(const CString& url, BOOL ansi);
    // Writes the body into the file only when the whole body arrived with status 200;
    // otherwise the file is left as it was.
    static BOOL DownloadToFile(const CString& url, const CString& localPath);
    // POST of the body bytes to https://server:port/object; TRUE with the body (UTF-8)
    // for status 200, else FALSE and the response untouched.
    static BOOL HttpsPost(const CString& server, int port, const CString& object, const char* body,
                          int bodyLength, CString& response);
    // The same over http to the server (which may name a port as "host:port"); the
    // reply's lines are joined without their line ends.
    static BOOL HttpPost(const CString& server, const CString& object, const char* body,
                         int bodyLength, CString& response);

    // The URL as it may be logged: scheme, host and path, without user, query or
    // fragment, since queries carry enciphered requests and account data.
    static CString LoggableUrl(const CString& url);

private:
    std::unique_ptr<CHttpGetWorker> m_asyncGet;
    CString m_strAppPath;
};
