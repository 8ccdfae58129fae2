#pragma once

// The utility object of the main program, built on the caller's stack (or kept as a
// window's member for repeated web requests): program folder and file helpers, the text
// encodings shared by the web callers (OEM and ANSI are code page 936), the portal
// request cipher and the HTTP client. The skin-drawing and window members work on Qt types
// and are built in lumaro_utilui; this header only names those types.

#include "CString.h"
#include "CTime.h"
#include "WinTypes.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class CHttpGetWorker;
class QImage;
class QPainter;
class QRect;
class QSize;
class QWidget;

// Flags of CCommonTool::AnimateWindowDyn.
constexpr DWORD AW_HIDE = 0x00010000;
constexpr DWORD AW_ACTIVATE = 0x00020000;
constexpr DWORD AW_BLEND = 0x00080000;

// The result of an asynchronous GET (the body, "Offline" or "Error"), reported on the
// worker thread.
using HttpResultCallback = std::function<void(const CString& result)>;
// Progress of a download: the bytes written so far and the Content-Length (-1 when the
// server sent none). Called on the downloading thread after each piece.
using DownloadProgressCallback = std::function<void(long long received, long long total)>;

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

    // Skin pictures (lumaro_utilui). A bitmap is a QImage, a null image no bitmap; images
    // handed out belong to the caller. Rectangles are (left, top, width, height), so the
    // right edge is left + width.
    // Any picture format, found from the content; null when the file is no picture.
    static QImage LoadImageAsBitmap(const CString& path);
    static QSize GetBitmapSize(const QImage& bitmap);
    // The whole bitmap stretched into dest; key pixels left out, the rest at alpha / 255.
    static void DrawBitmapAlpha(QPainter& dc, const QImage& bitmap, const QRect& dest, COLORREF key,
                                int alpha);
    // Left and right caps of capWidth, the middle stretched; each piece as DrawBitmapAlpha.
    static void DrawBitmapHorz3Alpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                     COLORREF key, int alpha, int capWidth);
    // Top and bottom caps of capHeight, the middle stretched.
    static void DrawBitmapVert3Alpha(QPainter& dc, const QImage& bitmap, const QRect& dest,
                                     COLORREF key, int alpha, int capHeight);
    // A nine-slice frame, plain copies: corners 1:1, edges stretched. Without fillCentre the
    // whole middle band of the picture is stretched from x = -1 to the right edge + 1 and
    // down to 5 pixels above the bottom, over the side edges. Always TRUE.
    static BOOL DrawBitmapNineGrid(const QImage& bitmap, QPainter& dc, const QRect& dest,
                                   int leftWidth, int topHeight, int rightWidth, int bottomHeight,
                                   BOOL fillCentre);
    // The whole bitmap stretched into the rectangle, a plain copy.
    static void DrawBitmapStretched(QPainter& dc, int x, int y, int width, int height,
                                    const QImage& bitmap);
    // The source rectangle stretched into the destination, a plain copy.
    static void DrawBitmapPart(QPainter& dc, int x, int y, int width, int height,
                               const QImage& bitmap, int xSrc, int ySrc, int widthSrc,
                               int heightSrc);
    // 128 bands from start towards end (the end colour itself is not reached); with the
    // flag the bands are horizontal stripes from the top.
    static void FillGradient(QPainter& dc, BOOL vertical, const QRect& rect, COLORREF start,
                             COLORREF end);
    // Per channel: alpha / 256 of the foreground plus the rest of the background.
    static COLORREF BlendColor(COLORREF back, COLORREF fore, int alpha);
    // Cuts every key-coloured pixel of the four corner squares (cornerSize, 36 when 0 or
    // less) of the skin picture out of the window's shape. Nothing without a window or
    // picture.
    static void SetWindowRegionFromCorners(QWidget* window, const QImage& skin, COLORREF key,
                                           int cornerSize);
    // A page under a title band: the band picture drawn in three slices across the window's
    // top titleHeight pixels, its key-coloured top corners cut out of the window's shape;
    // the bottom stays square. Nothing without a window, a size or a picture.
    static void CutTitleBandCorners(QWidget* window, const QImage& title, int titleHeight,
                                    COLORREF key);
    // The parent's own drawing (its children left out) under the child; null without a
    // child or parent.
    static QImage CaptureParentBack(QWidget* child);
    // The same, taken from a picture of the whole parent through CopyDCRect.
    static QImage CaptureParentBackDC(QWidget* child);
    // The parent under a rectangle of the child's coordinates, read 2 pixels lower.
    static QImage CaptureParentBackRect(QWidget* child, const QRect& rect);
    // A copy of the rectangle of what the painter paints on (an image, pixmap or widget);
    // null for an empty rectangle.
    static QImage CopyDCRect(QPainter& dc, const QRect& rect);
    // Shows (or with AW_HIDE hides) the window, fading with AW_BLEND over durationMs. The
    // fade runs on the event loop; FALSE without a window.
    static BOOL AnimateWindowDyn(QWidget* window, DWORD durationMs, DWORD flags);
    // Opens the page with the desktop's browser; TRUE when it could be handed over.
    static BOOL OpenUrl(const CString& url);

    // The system's name (the os-release PRETTY_NAME, else the kernel's name) and a detail
    // line "<kernel> <release> (Build <machine>)\n"; FALSE when uname fails.
    static BOOL GetOsName(CString& name, CString& detail);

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
    // The same, given up with "Error" soon after the flag is set.
    static CString HttpPostAndRespone(const CString& url, BOOL ansi, const std::atomic<bool>* stop);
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
    // The same to a whole URL, over the scheme it names (http or https).
    static BOOL HttpPostUrl(const CString& url, const char* body, int bodyLength,
                            CString& response);

    // GET with the time-outs of the settings: the body whatever the status, decoded as
    // UTF-8 (ANSI with the flag); "Error" when no reply could be read.
    static CString HttpGetText(const CString& url, BOOL ansi);
    // Creates or empties the file and writes the body of a status-200 reply into it. FALSE
    // for any other status (the file stays empty), a failed read or write, a time-out of
    // the settings, a stop, or a body shorter or longer than its Content-Length.
    static BOOL DownloadWithProgress(const CString& url, const CString& localPath,
                                     const DownloadProgressCallback& progress,
                                     const std::atomic<bool>* stop = nullptr);
    // The main program's file in the installation folder (else in the program folder):
    // upgrade.ini [MainApp] Program, empty meaning "LumaroMain"; a name ending in ".exe" is
    // also looked up without it.
    static CString GetMainProgramFile();
    // The file version the main program carries as four dotted numbers; "" when the file
    // is missing or carries none.
    static CString GetMainProgramVersion();

    // The URL as it may be logged: scheme, host and path, without user, query or
    // fragment, since queries carry enciphered requests and account data.
    static CString LoggableUrl(const CString& url);

private:
    std::unique_ptr<CHttpGetWorker> m_asyncGet;
    CString m_strAppPath;
};
