#pragma once

// The process-wide store of skin pictures, keyed by the exact relative path text below
// the program folder ("\skin2\about_bk.bmp"): loaded on first use, kept until removed or
// released at exit. Windows never own what it hands out. UI thread only.

#include "CString.h"

#include <map>
#include <memory>

class CSkinImage;
class QImage;

class CSkinImageCache {
public:
    virtual ~CSkinImageCache();

    static CSkinImageCache* GetInstance();
    static void ReleaseInstance();

    // Null when the file failed to load.
    const QImage* GetBitmap(const CString& relativePath);
    // Never null: an unloadable file gives an empty image. Does not make the bitmap.
    CSkinImage* GetImage(const CString& relativePath);
    // 1 when the path was cached.
    int RemoveImage(const CString& relativePath);
    int RemoveAll();

private:
    CSkinImageCache();

    // Keys compare as exact text: "Skin2" and "skin2" make two entries.
    std::map<CString, std::unique_ptr<CSkinImage>> m_images;
    CString m_baseFolder;
};
